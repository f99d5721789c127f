#!/usr/bin/env python3
"""Splits each target's sources into unity groups that cannot change meaning.

A unity group is compiled as one file, so whatever one source declares at
namespace scope, and every macro it leaves defined, becomes visible to the
sources after it. A clash is usually a compile error, but a helper of the
same name with other parameters can silently be chosen instead of the one
the later source meant. What a source leaks that way:

- names it keeps to itself (an anonymous namespace, a static), names it
  declares at namespace scope that none of the project's headers it
  includes declares (a helper declared in no header, an overload its header
  lacks, a type or variable of its own), and the names of its
  using-declarations and namespace aliases at namespace scope. Such a name
  matters only to a later source that names it: in its own text, or in a
  project header that the earlier source has not included already (a
  header both include is read before anything the earlier one declares).
  A member access (o.f) never finds such a name, nor does x::f unless x is
  its namespace (by name, by an alias, or bringing it in with a
  using-directive). Two sources share a group only when neither names
  anything of this kind of the other (a using-declaration or alias both
  have means the same in both).
- its using-directives at namespace scope: sources share a group only when
  they have the same ones.
- what no name shows. An operator (or a helper that library templates call
  by argument-dependent lookup, such as swap or begin) is picked by the
  types of an expression, and a macro still defined when a header is read
  (at an #include of the source itself, or at its end, before the next
  source's) changes what that header declares: NDEBUG before <cassert>.
  A source with such a declaration or macro shares no group.

Declarations of the project's headers are not counted: they are the
program's shared names, which any source may include.

  unity_groups.py [--ctags <program>] <list> <groups>
      <list> has one line per source: "<target>\\t<most per group>\\t<path>".
      <groups> gets "<target>\\t<group>\\t<path>" for each source that shares
      a group; a source left out is compiled on its own.

  unity_groups.py [--ctags <program>] --check <groups> <stamp> <regroup>
      Checks that the groups still hold after the sources changed. Writes
      <stamp> and its depfile <stamp>.d (every file read) when they do;
      otherwise names the clashes, touches <regroup> (which makes the next
      build group the sources again) and fails.

<program> is universal-ctags (its JSON output); without --ctags the first
of ctags-universal, universal-ctags and ctags on PATH.
"""
import collections
import json
import os
import re
import shutil
import subprocess
import sys

IDENTIFIER = re.compile(r"[A-Za-z_]\w*")
USING_DIRECTIVE = re.compile(r"^using\s+namespace\s+[\w:]+\s*;", re.M)
# Comments and literals, which name nothing (a literal may hold "//" or "/*").
COMMENT = re.compile(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|//[^\n]*|/\*.*?\*/', re.S)
INCLUDE_LINE = re.compile(r"^\s*#\s*include\b.*$", re.M)
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
DIRECTIVE = re.compile(r"^\s*#\s*(define|undef|include)\b\s*(\w*)", re.M)
USING_DECLARATION = re.compile(r"using\s+([\w:\s]+?)\s*;")
NAMESPACE_ALIAS = re.compile(r"\bnamespace\s+(\w+)\s*=\s*([\w:\s]+?)\s*;")
FRIEND = re.compile(r"\bfriend\s+[^;{}()]*?\b(operator\s*[^\s(]+|\w+)\s*(\([^;{}]*?\))"
                    r"\s*(?:const\s*)?(?:noexcept\s*)?[;{]")
QUALIFIER = re.compile(r"(?:\b(\w+)|>)\s*\Z")
NAME_USE = re.compile(r"(->|(?<!\.)\.(?!\.)|::)?\s*\b([A-Za-z_]\w*)(\s*<)?")
PARAMETER_TOKEN = re.compile(r"[A-Za-z_]\w*|::|\.\.\.|&&|\S")
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

CTAGS_NAMES = ("ctags-universal", "universal-ctags", "ctags")
ctags_program = None  # set by --ctags; else found on PATH when first needed

# Functions that the standard library, Qt and GoogleTest call on a user's
# type by argument-dependent lookup: a later source reaches them without
# naming them (std::sort swaps, a range-for begins and ends, a failed
# assertion prints).
ADL_HOOKS = {"swap", "iter_swap", "iter_move", "begin", "end", "size", "data", "empty", "get", "PrintTo", "qHash"}
TYPE_KINDS = {"class", "struct", "union", "enum", "typedef"}
FUNCTION_KINDS = {"function", "prototype"}
VARIABLE_KINDS = {"variable", "externvar"}
# Words that make up a parameter's type, never name the parameter.
BUILTIN_TYPES = {"bool", "char", "char8_t", "char16_t", "char32_t", "wchar_t", "short", "int", "long", "signed",
                 "unsigned", "float", "double", "void", "auto"}
QUALIFIERS = {"const", "volatile", "struct", "class", "enum", "union", "typename"}
# Macros of the test and benchmark libraries that ctags takes for functions:
# a test's class is named after it, unique in a program, and a benchmark's
# registration declares nothing a source names.
LIBRARY_MACROS = {"TEST", "TEST_F", "TEST_P", "TYPED_TEST", "TYPED_TEST_P", "INSTANTIATE_TEST_SUITE_P",
                  "BENCHMARK", "BENCHMARK_MAIN", "BENCHMARK_CAPTURE", "BENCHMARK_TEMPLATE"}


def ctags():
    global ctags_program
    if ctags_program is None:
        ctags_program = next((p for p in map(shutil.which, CTAGS_NAMES) if p), CTAGS_NAMES[-1])
    return ctags_program


def tags_of(paths):
    """Every tag of the files, by file, from universal-ctags: with function
    declarations, using-declarations and -directives, namespace aliases and
    extern variables, unsorted (ctags
    sorts with the sort program of PATH)."""
    tags = collections.defaultdict(list)
    for chunk in range(0, len(paths), 200):
        run = subprocess.run(
            [ctags(), "--language-force=c++", "--sort=no", "--kinds-c++=+pNxAU", "--fields=+SZ",
             "--fields-c++=+{properties}", "--output-format=json", "-o", "-"] + paths[chunk:chunk + 200],
            capture_output=True, text=True, check=True)
        for line in run.stdout.splitlines():
            tag = json.loads(line)
            if tag.get("_type") == "tag":
                tags[tag["path"]].append(tag)
    return tags


def at_namespace_scope(tag):
    """A declaration in a namespace, not in a class or a function (ctags
    takes the scope of a qualified definition, a::f, for a class: it
    defines what an earlier declaration introduced, so it is skipped)."""
    return tag.get("scopeKind", "namespace") == "namespace"


def file_local(tag):
    """A member of an anonymous namespace (or of a namespace inside one), or
    a static at namespace scope."""
    if any(part.startswith("__anon") for part in tag.get("scope", "").split("::")):
        return True
    return "static" in tag.get("properties", "")


def is_operator(name):
    return re.match(r"operator\W", name + " ") is not None


def parameter_type(parameter):
    """A parameter without its name and default value, spaced as tokens."""
    tokens = PARAMETER_TOKEN.findall(re.split(r"=(?!=)", parameter)[0])
    if len(tokens) > 1 and IDENTIFIER.fullmatch(tokens[-1]) and tokens[-1] not in BUILTIN_TYPES | QUALIFIERS \
            and tokens[-2] != "::" and tokens[-2] not in QUALIFIERS:
        tokens.pop()
    return " ".join(tokens)


def signature(text):
    """A parameter list as its types alone, so that a definition matches the
    declaration of its header."""
    parameters, depth, current = [], 0, ""
    for ch in (text or "()")[1:-1]:
        depth += (ch in "<([{") - (ch in ">)]}")
        if ch == "," and depth == 0:
            parameters.append(current)
            current = ""
        else:
            current += ch
    types = tuple(parameter_type(p) for p in parameters + [current])
    return () if types in ((), ("",), ("void",)) else types


def declarations(tags, text):
    """What a header declares: (scope, name, parameter types) of functions,
    (scope, name) of types and variables at namespace scope, ("friend",
    name, parameter types) of the functions its classes befriend, and
    ("macro", name) of its macros."""
    found = set()
    for tag in tags:
        key = (tag.get("scope", ""), tag["name"])
        if tag["kind"] == "macro":
            found.add(("macro", tag["name"]))
        elif not at_namespace_scope(tag):
            continue
        elif tag["kind"] in FUNCTION_KINDS:
            found.add(key + (signature(tag.get("signature")),))
        elif tag["kind"] in TYPE_KINDS | VARIABLE_KINDS:
            found.add(key)
    for name, parameters in FRIEND.findall(text):
        found.add(("friend", name.replace(" ", ""), signature(parameters)))
    return found


def declared_in(tag, declared):
    """Whether a function, type or variable of a source is one that a
    header declares, so that what the source adds is only its definition."""
    key = (tag.get("scope", ""), tag["name"])
    if tag["kind"] not in FUNCTION_KINDS:
        return key in declared
    parameters = signature(tag.get("signature"))
    return key + (parameters,) in declared or ("friend", tag["name"].replace(" ", ""), parameters) in declared


def namespace_of(tag):
    """The innermost named namespace a declaration lies in ("" for the
    global one); an anonymous namespace is part of the namespace around it."""
    named = [part for part in tag.get("scope", "").split("::") if part and not part.startswith("__anon")]
    return named[-1] if named else ""


def using_declaration(tag):
    """The name a using-declaration or a namespace alias (ctags names it
    by its target) brings in, and what it names (None when its line does
    not show it)."""
    if tag["kind"] == "alias":
        alias = NAMESPACE_ALIAS.search(tag.get("pattern", ""))
        return alias.group(1) if alias else tag["name"], tag["name"].lstrip(":")
    target = USING_DECLARATION.search(tag.get("pattern", ""))
    return tag["name"].split("::")[-1], target.group(1).replace(" ", "").lstrip(":") if target else None


class Leaks:
    """What a source's declarations and macros leak into the sources after
    it in a group:
    - names: the names that matter to a source naming them, each with the
      namespaces it lies in (namespace_of);
    - usings: the names of its using-declarations and namespace aliases,
      with what each names (a source that has the same one means the same
      by it);
    - alone: the reasons it shares no group (what no name shows)."""

    def __init__(self, tags, declared, text):
        self.names, self.usings, self.alone = {}, {}, live_macros(text)
        macros = {t["name"] for t in tags if t["kind"] == "macro"} | {n for k, n, *_ in declared if k == "macro"}
        own_enums = {}
        for tag in tags:
            name, kind, scope = tag["name"], tag["kind"], tag.get("scope", "")
            if not at_namespace_scope(tag) or name.startswith("__anon") or name == "main":
                continue
            if kind in ("name", "alias"):
                self.using(tag)
            elif kind in FUNCTION_KINDS and name not in macros | LIBRARY_MACROS:
                self.function(tag, declared)
            elif kind in TYPE_KINDS | VARIABLE_KINDS and (file_local(tag) or not declared_in(tag, declared)):
                self.add(name, tag)
                if kind == "enum" and "scopedenum" not in tag.get("properties", ""):
                    own_enums[f"{scope}::{name}" if scope else name] = tag
        for tag in tags:
            if tag["kind"] == "enumerator" and tag.get("scope") in own_enums:
                self.add(tag["name"], own_enums[tag["scope"]])

    def add(self, name, tag):
        self.names.setdefault(name, set()).add(namespace_of(tag))

    def using(self, tag):
        name, target = using_declaration(tag)
        if is_operator(name):
            self.alone.append(f"brings {name} into a namespace")
        else:
            self.usings[name] = (target, namespace_of(tag))

    def function(self, tag, declared):
        local = file_local(tag)
        if not local and declared_in(tag, declared):
            return
        name = tag["name"]
        # A function a library template calls by argument-dependent lookup
        # is reached that way only from a named namespace.
        if is_operator(name) or (not local and name in ADL_HOOKS):
            self.alone.append(f"declares {name}{tag.get('signature', '')}, which no header of it declares")
        else:
            self.add(name, tag)

    def named_by(self, other, source):
        """The names of this leak of `source` that `other`, after it in a
        group, names."""
        found = {n for n, namespaces in self.names.items() if other.reads(n, namespaces, source)}
        for name, (target, namespace) in self.usings.items():
            same = target is not None and other.leaks.usings.get(name, (None,))[0] == target
            if not same and other.reads(name, {namespace}, source):
                found.add(name)
        return found


def live_macros(text):
    """The reasons a source's macros leak: one still defined where the
    source includes a header, or at its end."""
    live, at_include = set(), set()
    for directive, name in DIRECTIVE.findall(text):
        if directive == "define":
            live.add(name)
        elif directive == "undef":
            live.discard(name)
        else:
            at_include |= live
    reasons = ["has " + ", ".join(sorted(at_include)) + " defined where it includes a header"] if at_include else []
    return reasons + (["leaves " + ", ".join(sorted(live)) + " defined"] if live else [])


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def without_comments(text):
    """The text without comments, with empty literals, each directive on
    one line."""
    return COMMENT.sub(lambda m: '""' if m.group(0)[0] in "\"'" else " ", re.sub(r"\\\n", " ", text))


def names_used(text):
    """The identifiers of a text, each with how it is looked up: "" where
    it stands (f, and ::f in the global namespace), x for x::f, "?" for
    t<...>::f, and no entry for a member (o.f, p->f), which no
    namespace-scope declaration can change."""
    found = set()
    text = INCLUDE_LINE.sub("", without_comments(text))
    for match in NAME_USE.finditer(text):
        before, name = match.group(1), match.group(2)
        if before in (".", "->"):
            if not match.group(3):  # o.f<...> is looked up outside o as well
                continue
        elif before == "::":
            qualifier = QUALIFIER.search(text, max(0, match.start(1) - 200), match.start(1))
            if qualifier:
                found.add((name, qualifier.group(1) or "?"))
                continue
        found.add((name, ""))
    return found


def project_headers(path, text):
    """The project's headers a file includes, found as the compiler does."""
    found = []
    for name in INCLUDE.findall(text):
        for base in (os.path.dirname(path), ROOT):
            candidate = os.path.normpath(os.path.join(base, name))
            if os.path.isfile(candidate):
                found.append(candidate)
                break
    return found


class Headers:
    """The project's headers, each read once: the headers each includes (all
    the way down), and which headers name each identifier. And what every
    file read says of namespaces (by their last names): the namespace each
    alias names, and those that a using-directive brings into another."""

    def __init__(self):
        self.closure = {}
        self.naming = collections.defaultdict(set)  # (name, how it is looked up): headers
        self.names = collections.defaultdict(set)  # name: how some header looks it up
        self.aliases = collections.defaultdict(set)
        self.brought_into = collections.defaultdict(set)

    def learn_namespaces(self, tags):
        for tag in tags:
            if tag["kind"] == "alias":
                self.aliases[using_declaration(tag)[0]].add(tag["name"].split("::")[-1])
            elif tag["kind"] == "using" and at_namespace_scope(tag):
                self.brought_into[namespace_of(tag)].add(tag["name"].split("::")[-1])

    def reach(self, how, namespace):
        """Whether x::name (x being `how`) may name a declaration of
        `namespace` (namespace_of)."""
        if not namespace:
            return False
        named = {how} | self.aliases.get(how, set())
        return "?" in named or namespace in named | set().union(*(self.brought_into[n] for n in named))

    def of(self, path):
        """The header with every project header it includes."""
        if path not in self.closure:
            self.closure[path] = {path}  # an include cycle ends here
            text = read(path)
            for use in names_used(text):
                self.naming[use].add(path)
                self.names[use[0]].add(use[1])
            closure = {path}
            for header in project_headers(path, text):
                closure |= self.of(header)
            self.closure[path] = closure
        return self.closure[path]


class Source:
    def __init__(self, path, headers):
        text = read(path)
        self.path = path
        self.text = without_comments(text)
        self.uses = collections.defaultdict(set)
        for name, how in names_used(text):
            self.uses[name].add(how)
        self.headers = headers
        self.files = {path}.union(*(headers.of(h) for h in project_headers(path, text)))
        self.directives = frozenset(USING_DIRECTIVE.findall(self.text))
        self.leaks = None  # known once every file's tags are read

    def reads(self, name, namespaces, after):
        """Whether the source names `name`, declared in `namespaces`, in
        text read after the source `after` in a group: its own, and its
        headers that `after` has not included already (the others were read
        before anything `after` declares)."""
        fresh = self.files - after.files
        for how in self.headers.names.get(name, set()) | self.uses.get(name, set()):
            reached = how == "" or any(self.headers.reach(how, namespace) for namespace in namespaces)
            if reached and (how in self.uses.get(name, ()) or self.headers.naming[(name, how)] & fresh):
                return True
        return False


def clashes(a, b):
    """What keeps two sources out of one group (empty when nothing does)."""
    def shown(path):
        return os.path.relpath(path, ROOT)

    found = [f"{shown(s.path)} shares no group: it {why}" for s in (a, b) for why in s.leaks.alone]
    found += [f"{shown(b.path)} names {name} of {shown(a.path)}" for name in sorted(a.leaks.named_by(b, a))]
    found += [f"{shown(a.path)} names {name} of {shown(b.path)}" for name in sorted(b.leaks.named_by(a, b))]
    if a.directives != b.directives:
        found.append(f"{shown(a.path)} and {shown(b.path)} use other namespaces")
    return found


def sources_of(paths):
    paths = sorted(set(paths))
    headers = Headers()
    sources = {p: Source(p, headers) for p in paths}
    header_paths = sorted(set().union(*(s.files for s in sources.values())) - set(paths))
    tags = tags_of(paths + header_paths)
    for file_tags in tags.values():
        headers.learn_namespaces(file_tags)
    declared = {h: declarations(tags.get(h, []), without_comments(read(h))) for h in header_paths}
    for s in sources.values():
        s.leaks = Leaks(tags.get(s.path, []), set().union(*(declared[h] for h in s.files - {s.path})), s.text)
    return sources


def groups_of(sources, most):
    groups = []
    for source in sources:
        if source.leaks.alone:
            continue
        for group in groups:
            if len(group) < most and not any(clashes(source, other) for other in group):
                group.append(source)
                break
        else:
            groups.append([source])
    return [g for g in groups if len(g) > 1]


def make_groups(list_file, groups_file):
    targets = collections.defaultdict(list)
    most = {}
    for line in read(list_file).splitlines():
        target, size, path = line.split("\t")
        targets[target].append(path)
        most[target] = int(size)
    sources = sources_of(p for ps in targets.values() for p in ps)
    with open(groups_file, "w", encoding="utf-8") as out:
        for target, paths in targets.items():
            members = [sources[p] for p in sorted(paths)]
            for number, group in enumerate(groups_of(members, most[target])):
                for source in group:
                    out.write(f"{target}\tunity{number}\t{source.path}\n")


def check_groups(groups_file, stamp, regroup):
    groups = collections.defaultdict(list)
    for line in read(groups_file).splitlines():
        target, group, path = line.split("\t")
        groups[(target, group)].append(path)
    sources = sources_of(p for ps in groups.values() for p in ps if os.path.isfile(p))
    problems = []
    for paths in groups.values():
        members = [sources[p] for p in paths if p in sources]
        for i, a in enumerate(members):
            for b in members[i + 1:]:
                problems += clashes(a, b)
    if problems:
        print("The unity groups no longer hold: " + "; ".join(sorted(set(problems)))
              + ". Build again: the sources are grouped anew.", file=sys.stderr)
        with open(regroup, "a", encoding="utf-8"):
            os.utime(regroup)
        return 1
    read_files = sorted(set().union(*(s.files for s in sources.values())))
    with open(stamp + ".d", "w", encoding="utf-8") as depfile:
        depfile.write(stamp.replace(" ", "\\ ") + ": "
                      + " ".join(f.replace(" ", "\\ ") for f in read_files) + "\n")
    with open(stamp, "w", encoding="utf-8"):
        pass
    return 0


def main(args):
    global ctags_program
    if args[:1] == ["--ctags"]:
        ctags_program, args = args[1], args[2:]
    try:
        if args[0] == "--check":
            return check_groups(*args[1:4])
        make_groups(args[0], args[1])
        return 0
    except (OSError, subprocess.CalledProcessError) as failure:
        print(f"unity_groups.py: the sources could not be read with {ctags()}: {failure}", file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
