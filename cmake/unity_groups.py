#!/usr/bin/env python3
"""Splits each target's sources into unity groups that cannot change meaning.

A unity group is compiled as one file, so whatever one source declares at
namespace scope, and every macro, pragma and using-directive it leaves in
force, reaches the sources after it. Rather than look for what may leak,
the script groups a source only when it can read everything at the
source's namespace scope as one of these kinds, each harmless:

- its #includes (at file scope, with none of its own macros defined), and
  macros it defines and undefines again before its next #include and its
  end; any other directive (#pragma but once, #undef of a macro it did not
  define, a condition around anything at namespace scope) keeps it alone;
- namespace blocks and aliases, static_assert, explicit instantiations,
  definitions of class members (x::f), and the test, benchmark and project
  macros known to declare nothing another source names (LIBRARY_MACROS,
  PROJECT_MACROS);
- named classes, enums, functions, variables, type aliases and
  using-declarations. Those its project headers declare are only defined
  here. The others (file-local ones, and helpers, overloads and types no
  header declares), enumerators included, are names another source of its
  group must not name: in its own text, or in a project header that the
  earlier source has not included already (a header both include is read
  before anything the earlier one declares). A member access (o.f) never
  finds such a name, nor does x::f unless x is its namespace (by name, by
  an alias, or bringing it in with a using-directive). A using-declaration
  or alias both sources have means the same in both. An operator, or a
  helper that library templates call by argument-dependent lookup (swap,
  begin), is picked by types, not by a name: it keeps its source alone;
- using-directives of a namespace the project declares, its own or those
  of the project headers it includes: a later source of the group must not
  use any name of that namespace outside it, in its own text (but for what
  follows its own same directive, or its #includes for a header's) or in
  the project headers the source with the directive has not included.

Anything else (a specialisation, a friend, an unnamed type, a structured
binding, extern "C", a macro called at namespace scope, text the script
cannot follow) keeps the source alone, and --check refuses a group holding
it. Declarations of the project's headers are not counted: they are the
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
# Comments and literals, which name nothing (a literal may hold "//" or "/*").
COMMENT = re.compile(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|//[^\n]*|/\*.*?\*/', re.S)
INCLUDE_LINE = re.compile(r"^\s*#\s*include\b.*$", re.M)
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
USING_DECLARATION = re.compile(r"using\s+([\w:\s]+?)\s*;")
NAMESPACE_ALIAS = re.compile(r"\bnamespace\s+(\w+)\s*=\s*([\w:\s]+?)\s*;")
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
# The project's macros that a source calls at namespace scope, each known
# to declare nothing another source could name: FV_IMPLEMENT_SERIAL defines
# members of the class it is given, FV_DESCRIBE_BOTH_WAYS instantiates a
# template for the source's type, FV_MODULE_VERSION_INFO names its array
# by __COUNTER__ (unique in the compiled file).
PROJECT_MACROS = {"FV_IMPLEMENT_SERIAL", "FV_DESCRIBE_BOTH_WAYS", "FV_MODULE_VERSION_INFO"}


# What a source holds at namespace scope, token by token. A source shares a
# group only when every construct there is one of the kinds below; anything
# else it holds, or anything these functions cannot follow, keeps it alone.
TOKEN = re.compile(r"""
    (?P<directive>^[ \t]*\#[^\n]*)
  | (?P<space>\s+)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<raw>(?:u8|[uUL])?R"(?P<delimiter>[^()\\\s"]{0,16})\(.*?\)(?P=delimiter)")
  | (?P<literal>(?:u8|[uUL])?"(?:\\.|[^"\\\n])*"|(?:u8|[uUL])?'(?:\\.|[^'\\\n])*')
  | (?P<number>\.?\d(?:[eEpP][+-]|[\w.]|'(?=\w))*)
  | (?P<word>[A-Za-z_]\w*)
  | (?P<punctuator>::|->|\.\.\.|\S)
""", re.S | re.M | re.X)
CLASS_KEYS = {"class", "struct", "union", "enum"}
CLOSING = {"(": ")", "[": "]", "{": "}"}
CONDITIONALS = {"if", "ifdef", "ifndef", "elif", "elifdef", "elifndef", "else", "endif"}
# Words that stand for a declaration the script cannot see through, or
# that make one of a kind it does not take.
FOREIGN_WORDS = {"_Pragma", "asm", "__asm__", "export", "module", "import", "concept"}


# A using-directive: the namespace it is in (its path, "{}" for an
# anonymous one), the namespace it names as written, and the number of the
# source's tokens before it; or, for one in a header, the header.
Directive = collections.namedtuple("Directive", "scope target start header", defaults=(None,))


def words_outside(tokens, namespace):
    """The words of a file that are not inside a block of `namespace` (by
    its last name) nor a member's, where a using-directive for it could
    change what they find; the words of its macros are counted wherever
    they stand."""
    found, blocks, position = set(), [], 0
    while position < len(tokens):
        kind, text = tokens[position]
        if kind == "directive":
            if not re.match(r"#\s*include\b", text):
                found.update(IDENTIFIER.findall(text))
        elif text == "namespace":
            names = []
            while position + 1 < len(tokens) and (tokens[position + 1][0] == "word" or tokens[position + 1][1] == "::"):
                position += 1
                names.append(tokens[position][1])
            inside = any(blocks[-1:])
            if not inside and namespace not in names:
                found.update(names)
            if position + 1 < len(tokens) and tokens[position + 1][1] == "{":
                position += 1
                blocks.append(inside or namespace in names)
        elif text == "{" and enumerators_follow(tokens, position):
            position = skip_enumerators(tokens, position + 1, found if not any(blocks[-1:]) else set())
            continue
        elif text == "{":
            blocks.append(any(blocks[-1:]))
        elif text == "}":
            if blocks:
                blocks.pop()
        elif kind == "word" and not any(blocks[-1:]) and not member(tokens, position):
            found.add(text)
        position += 1
    return found


def enumerators_follow(tokens, position):
    """Whether the { at `position` opens an enum's list."""
    back = position - 1
    while back > 0 and tokens[back][1] not in (";", "{", "}", "enum", "(", ")"):
        back -= 1
    return tokens[back][1] == "enum"


def skip_enumerators(tokens, position, found):
    """Past an enum's list that starts at `position`: the enumerators it
    declares look nothing up; the words of their values do."""
    depth, value = 0, False
    while position < len(tokens):
        kind, text = tokens[position]
        position += 1
        if text in ("(", "[", "{"):
            depth += 1
        elif text in (")", "]"):
            depth -= 1
        elif text == "}":
            if depth == 0:
                return position
            depth -= 1
        elif depth == 0 and text in (",", "="):
            value = text == "="
        elif kind == "word" and value and not member(tokens, position - 1):
            found.add(text)
    return position


def member(tokens, position):
    """Whether the word at `position` is looked up in a class or namespace
    alone: o.f, p->f, x::f (not ::f, which the global namespace's
    directives reach)."""
    before = tokens[position - 1][1] if position else ""
    qualifier = tokens[position - 2] if position > 1 else ("", "")
    return before in (".", "->") or before == "::" and (qualifier[0] == "word" or qualifier[1] == ">")


def directive_name(text):
    """include for #include <x>; empty for a lone #."""
    match = re.match(r"#\s*(\w*)", text)
    return match.group(1) if match else ""


class Unparsed(Exception):
    pass


def tokens_of(text):
    """The source's tokens as (kind, text); a directive is one token."""
    found, position = [], 0
    text = re.sub(r"\\\n", " ", text)
    while position < len(text):
        match = TOKEN.match(text, position)
        if match is None:
            raise Unparsed(f"has text the script cannot read at offset {position}")
        kind = match.lastgroup if match.lastgroup != "delimiter" else "raw"
        if kind not in ("space", "comment"):
            found.append((kind, match.group(0).strip()))
        position = match.end()
    return found


class Walk:
    """Reads a source's namespace scope. `problems` gets why the source
    cannot share a group; `types` the names of the types and enumerators it
    declares there, each with the innermost named namespace it lies in."""

    def __init__(self, text):
        self.problems, self.types, self.directives, self.after_includes = [], [], [], 0
        try:
            self.tokens = tokens_of(text)
            includes = [i for i, (kind, text) in enumerate(self.tokens) if directive_name(text) == "include"]
            self.after_includes = includes[-1] + 1 if includes else 0
            if ("word", "friend") in self.tokens:
                self.problem("declares a friend")
            self.macros()
            self.position, self.namespaces = 0, []
            self.scope(top=True)
        except (Unparsed, IndexError) as failure:
            self.problems.append(str(failure) if isinstance(failure, Unparsed) else "ends inside a block")

    # Directives ---------------------------------------------------------
    def macros(self):
        """Macros: each one the source defines is undefined again before
        its next #include and by its end; it undefines only its own."""
        live, depth = set(), 0
        for kind, text in self.tokens:
            if kind == "punctuator" and text in "{}":
                depth += 1 if text == "{" else -1
            if kind != "directive":
                continue
            directive, name = directive_name(text), (re.findall(r"\w+", text) + ["", ""])[1]
            if directive == "include":
                if live:
                    self.problems.append("has " + ", ".join(sorted(live)) + " defined where it includes a header")
                if depth:
                    self.problems.append("includes a header inside a block")
            elif directive == "define":
                live.add(name)
            elif directive == "undef" and name in live:
                live.discard(name)
            elif directive == "undef":
                self.problems.append(f"undefines {name}, which it did not define")
            elif directive == "pragma" and name == "once":
                continue
            elif directive not in CONDITIONALS:
                self.problems.append(f"has #{directive} {name}".rstrip())
        if live:
            self.problems.append("leaves " + ", ".join(sorted(live)) + " defined")

    # Tokens ---------------------------------------------------------------
    def peek(self, ahead=0):
        index = self.position + ahead
        return self.tokens[index] if index < len(self.tokens) else ("end", "")

    def take(self):
        token = self.peek()
        if token[0] == "end":
            raise Unparsed("ends inside a declaration")
        self.position += 1
        return token

    def skip_balanced(self):
        """Past a (...), [...] or {...} that starts here; a conditional
        directive inside a body hides nothing at namespace scope."""
        closing = []
        while True:
            kind, text = self.take()
            if kind == "punctuator" and text in CLOSING:
                closing.append(CLOSING[text])
            elif kind == "punctuator" and text in ")]}":
                if not closing or closing.pop() != text:
                    raise Unparsed("has brackets the script cannot match")
                if not closing:
                    return

    def skip_angles(self):
        """Past a template's <...> that starts here."""
        depth = 0
        while True:
            if self.peek() == ("punctuator", "("):
                self.skip_balanced()
                continue
            _, text = self.take()
            depth += (text == "<") - (text == ">")
            if depth == 0:
                return

    def problem(self, why):
        self.problems.append(why)

    # Namespace scope ------------------------------------------------------
    def scope(self, top=False):
        while True:
            kind, text = self.peek()
            if kind == "end":
                if not top:
                    raise Unparsed("ends inside a namespace")
                return
            if kind == "directive":
                self.position += 1
                if directive_name(text) in CONDITIONALS:
                    self.problem("compiles part of its namespace scope only under a condition")
            elif text == "}":
                if top:
                    raise Unparsed("closes a block it did not open")
                self.position += 1
                return
            elif text == ";":
                self.position += 1
            elif text == "namespace":
                self.namespace()
            elif text == "inline" and self.peek(1)[1] == "namespace":
                self.problem("has an inline namespace")
                self.position += 1
            else:
                self.declaration()

    def namespace(self):
        self.take()
        names = []
        while self.peek()[0] == "word" or self.peek()[1] == "::":
            kind, text = self.take()
            if kind == "word":
                names.append(text)
        if self.peek()[1] == "=":
            while self.take()[1] != ";":
                pass
            return
        if self.take()[1] != "{":
            raise Unparsed("has a namespace the script cannot read")
        self.namespaces.append(names)
        self.scope()
        self.namespaces.pop()

    def innermost(self):
        named = [name for names in self.namespaces for name in names]
        return named[-1] if named else ""

    def declaration(self):
        """One declaration or definition at namespace scope, up to its ';'
        or the end of its body."""
        head = []  # the declaration's tokens outside brackets
        templated = False
        while True:
            kind, text = self.peek()
            if kind == "end":
                raise Unparsed("ends inside a declaration")
            if kind == "directive":
                self.position += 1
                if directive_name(text) in CONDITIONALS:
                    self.problem("compiles part of a declaration only under a condition")
                continue
            if text == ";":
                self.position += 1
                break
            if templated and text in ("=", "(", "{") and head and head[-1][1] == ">" \
                    and not {t for _, t in head} & {"operator", "=", "()"}:
                self.problem("specialises a template")  # a variable's name<...> =
            if text == "template" and not head:
                self.take()
                if self.peek()[1] != "<":
                    continue  # an explicit instantiation: of a template declared before, naming nothing new
                if self.peek(1)[1] == ">":
                    self.problem("specialises a template")
                else:
                    self.skip_angles()
                    templated = True
                continue
            if text == "using" and not head:
                self.using()
                return
            if kind == "word" and text in FOREIGN_WORDS:
                self.problem(f"has {text} at namespace scope")
            if text == "extern" and (self.peek(1)[0] == "literal" or self.peek(1)[1] == "template"):
                self.problem(f"has extern {self.peek(1)[1]}")
            if text == "[" and self.peek(1)[1] == "[":
                self.skip_balanced()  # an attribute
                continue
            if text in CLASS_KEYS and not (head and head[-1][1] in CLASS_KEYS):
                self.class_head(head, templated)
            if text == "(":
                if not head or (len(head) == 1 and head[0][0] == "word"):
                    self.macro(head)
                self.skip_balanced()
                head.append(("group", "()"))
                continue
            if text == "[":
                if [t for _, t in head if t not in ("&", "&&")][-1:] == ["auto"]:
                    self.problem("has a structured binding at namespace scope")
                self.skip_balanced()
                head.append(("group", "[]"))
                continue
            if text == "{":
                words = {t for _, t in head}
                initialised = "operator" not in words and ("=" in words or head and head[-1][0] == "word"
                                                            and "()" not in words)
                self.skip_balanced()
                if self.peek()[1] in (";", ",") or initialised or self.peek()[1] in ("(", "["):
                    head.append(("group", "{}"))
                    continue
                break
            self.position += 1
            head.append((kind, text))

    def class_head(self, head, templated):
        """A class, struct, union or enum keyword where a declaration names
        its type: it must name the type; an enum's enumerators count as
        names of the namespace unless it is scoped."""
        index = self.position + 1
        scoped = self.tokens[index][1] in ("class", "struct") and self.tokens[self.position][1] == "enum"
        index += scoped
        while self.tokens[index][1] in ("[", "alignas"):
            index += self.tokens[index][1] == "alignas"
            saved, self.position = self.position, index
            self.skip_balanced()
            index, self.position = self.position, saved
        kind, name = self.tokens[index]
        if kind != "word" or name == "final":
            self.problem("declares a type without a name")
            return
        qualified = self.tokens[index + 1][1] == "::"
        if templated and self.tokens[index + 1][1] == "<":
            self.problem("specialises a template")
        if not qualified:
            self.types.append((name, self.innermost()))
        if self.tokens[self.position][1] == "enum" and not scoped:
            self.enumerators(index + 1)

    def enumerators(self, index):
        while index < len(self.tokens) and self.tokens[index][1] not in ("{", ";"):
            index += 1
        if index >= len(self.tokens) or self.tokens[index][1] == ";":
            return
        depth, expect = 0, True
        for kind, text in self.tokens[index + 1:]:
            if text in "([{" and len(text) == 1:
                depth += 1
            elif text in ")]}" and len(text) == 1:
                if depth == 0:
                    return
                depth -= 1
            elif depth == 0 and text == ",":
                expect = True
            elif depth == 0 and expect and kind == "word":
                self.types.append((text, self.innermost()))
                expect = False

    def macro(self, head):
        """A word called at namespace scope with no type before it: a
        macro, unless a library's one that declares only what its own
        arguments name."""
        name = head[0][1] if head else ""
        if name not in LIBRARY_MACROS | PROJECT_MACROS | {"static_assert"}:
            self.problem(f"calls {name or 'something'} at namespace scope")

    def using(self):
        """using-declarations and alias declarations are counted from the
        tags; a using-directive is kept with the namespace it is in and
        where it stands."""
        self.take()
        if self.peek()[1] == "enum":
            self.problem("has a using enum")
        if self.peek()[1] == "namespace":
            self.take()
            target = []
            while self.peek()[0] == "word" or self.peek()[1] == "::":
                target.append(self.take()[1])
            if self.peek()[1] != ";" or not target or target[-1] == "::":
                raise Unparsed("has a using-directive the script cannot read")
            path = "::".join(name for names in self.namespaces for name in names or ["{}"])
            self.directives.append(Directive(path, "".join(target), self.position))
        while True:
            kind, text = self.peek()
            if text in ("(", "[", "{"):
                self.skip_balanced()
            elif text == ";":
                self.position += 1
                return
            else:
                self.take()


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


def declarations(tags):
    """What a header declares: (scope, name, parameter types) of functions,
    (scope, name) of types and variables at namespace scope, and ("macro",
    name) of its macros. A friend is not among them: a source that defines
    it at namespace scope makes it visible to lookups it was hidden from."""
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
    return found


def declared_in(tag, declared):
    """Whether a function, type or variable of a source is one that a
    header declares, so that what the source adds is only its definition."""
    key = (tag.get("scope", ""), tag["name"])
    if tag["kind"] not in FUNCTION_KINDS:
        return key in declared
    parameters = signature(tag.get("signature"))
    return key + (parameters,) in declared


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

    def __init__(self, tags, declared, walk):
        self.names, self.usings, self.alone = {}, {}, list(walk.problems)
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
            elif kind in FUNCTION_KINDS and name not in LIBRARY_MACROS | PROJECT_MACROS:
                # A macro standing where a declaration names itself: what it declares is not seen.
                self.alone.append(f"calls the macro {name} at namespace scope")
            elif kind in TYPE_KINDS | VARIABLE_KINDS and (file_local(tag) or not declared_in(tag, declared)):
                self.add(name, tag)
                if kind == "enum" and "scopedenum" not in tag.get("properties", ""):
                    own_enums[f"{scope}::{name}" if scope else name] = tag
        for tag in tags:
            if tag["kind"] == "enumerator" and tag.get("scope") in own_enums:
                self.add(tag["name"], own_enums[tag["scope"]])
        for name, namespace in walk.types:  # a class's definition is its only declaration
            self.names.setdefault(name, set()).add(namespace)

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
        self.header_brought_into = collections.defaultdict(set)
        self.tags = {}  # every file's tags, once read
        self.sources = set()
        self.outside, self.members_of = {}, {}

    def words_outside(self, path, namespace):
        """words_outside of a file; None when it cannot be read as tokens."""
        if (path, namespace) not in self.outside:
            try:
                found = words_outside(tokens_of(read(path)), namespace)
            except Unparsed:
                found = None
            self.outside[(path, namespace)] = found
        return self.outside[(path, namespace)]

    def members(self, namespace):
        """The names a using-directive for `namespace` (by its last name)
        brings in: what any file read declares in it, the enumerators of
        its enums, the namespaces in it, and the same of each namespace
        that a header brings into it (a source's own directive is checked
        as such); None when one of them no file read declares."""
        if namespace not in self.members_of:
            reached, waiting = set(), [namespace]
            while waiting:
                current = waiting.pop()
                if current not in reached:
                    reached.add(current)
                    waiting += self.header_brought_into.get(current, ())
            declared = [self.declared_in(n) for n in sorted(reached)]
            self.members_of[namespace] = None if None in declared else set().union(*declared)
        return self.members_of[namespace]

    def declared_in(self, namespace):
        """The names the project's headers declare in `namespace` (a
        source's own are counted as what it leaks); None when no file read
        declares the namespace."""
        known, found = False, set()
        for path, tags in self.tags.items():
            for tag in tags:
                named = [p for p in tag.get("scope", "").split("::") if p and not p.startswith("__anon")]
                if tag["kind"] == "namespace" and tag["name"].split("::")[-1] == namespace:
                    known = True
                if path in self.sources or tag["name"] in LIBRARY_MACROS:
                    continue
                if named[-1:] == [namespace] and tag.get("scopeKind", "namespace") == "namespace":
                    found.add(using_declaration(tag)[0] if tag["kind"] in ("name", "alias") else tag["name"])
                elif named[-2:-1] == [namespace] and tag["kind"] == "enumerator":
                    found.add(tag["name"])
        return found if known else None

    def learn_namespaces(self, tags, header):
        for tag in tags:
            if tag["kind"] == "alias":
                self.aliases[using_declaration(tag)[0]].add(tag["name"].split("::")[-1])
            elif tag["kind"] == "using" and at_namespace_scope(tag):
                self.brought_into[namespace_of(tag)].add(tag["name"].split("::")[-1])
                if header:
                    self.header_brought_into[namespace_of(tag)].add(tag["name"].split("::")[-1])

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
        self.uses = collections.defaultdict(set)
        for name, how in names_used(text):
            self.uses[name].add(how)
        self.headers = headers
        self.files = {path}.union(*(headers.of(h) for h in project_headers(path, text)))
        self.walk = Walk(text)
        self.leaks = None  # known once every file's tags are read

    def directives(self):
        """The using-directives at namespace scope that reach the sources
        after it: its own and those of the project headers it includes."""
        found = list(self.walk.directives)
        for header in sorted(self.files - {self.path}):
            found += [Directive(tag.get("scope", ""), tag["name"], None, header)
                      for tag in self.headers.tags.get(header, []) if tag["kind"] == "using" and at_namespace_scope(tag)]
        return found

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
    found += [f"{shown(t.path)} reads {why} after the using namespace {d.target} of {shown(s.path)}"
              for s, t in ((a, b), (b, a)) for d in s.directives() for why in directed(d, t, s)]
    return found


def directed(directive, source, after):
    """What of `source`, read after `after` in a group, the using-directive
    of `after` could make find something else: a name of the namespace it
    brings in that the source uses outside that namespace, in its own text
    (before its own same directive, where it has one) or in a header
    `after` has not included. The text is read as it stands, in whatever
    namespace, so nothing found there is missed."""
    namespace = directive.target.split("::")[-1]
    members = source.headers.members(namespace)
    if members is None:
        return [f"names from {directive.target}, a namespace the project does not declare"]
    if directive.header is None:
        same = [d.start for d in source.walk.directives if d[:2] == directive[:2]]
    else:  # the source's text after its last #include reads the header's directive itself
        same = [source.walk.after_includes] if directive.header in source.files else []
    found = []
    # The source's text after the same directive of its own finds the same.
    own = words_outside(source.walk.tokens[:min(same)], namespace) if same else source.headers.words_outside(
        source.path, namespace)
    for path, words in [(source.path, own)] + [(p, source.headers.words_outside(p, namespace))
                                                for p in sorted(source.files - after.files - {source.path})]:
        clash = sorted(words & members) if words is not None else ["text it cannot read"]
        found += [f"{name} in {os.path.relpath(path, ROOT)}" for name in clash[:3]]
    return found


def sources_of(paths):
    paths = sorted(set(paths))
    headers = Headers()
    sources = {p: Source(p, headers) for p in paths}
    header_paths = sorted(set().union(*(s.files for s in sources.values())) - set(paths))
    tags = tags_of(paths + header_paths)
    headers.tags, headers.sources = tags, set(paths)
    for path, file_tags in tags.items():
        headers.learn_namespaces(file_tags, path not in sources)
    declared = {h: declarations(tags.get(h, [])) for h in header_paths}
    for s in sources.values():
        s.leaks = Leaks(tags.get(s.path, []), set().union(*(declared[h] for h in s.files - {s.path})), s.walk)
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
