#!/usr/bin/env python3
"""Splits each target's sources into unity groups that cannot change meaning.

A unity group is compiled as one file, so what one source keeps to itself
(names in an anonymous namespace, static functions and variables, macros,
using-directives at namespace scope) becomes visible to the sources after
it. A clash of such names is usually a compile error, but a helper of the
same name with other parameters can silently be chosen instead of the
file's own. So two sources share a group only when neither, nor any of the
project's headers it includes, names anything the other keeps to itself,
and both use the same namespaces.

  unity_groups.py <list> <groups>
      <list> has one line per source: "<target>\\t<most per group>\\t<path>".
      <groups> gets "<target>\\t<group>\\t<path>" for each source that shares
      a group; a source left out is compiled on its own.

  unity_groups.py --check <groups> <stamp> <regroup>
      Checks that the groups still hold after the sources changed. Writes
      <stamp> and its depfile <stamp>.d (every file read) when they do;
      otherwise names the clashes, touches <regroup> (which makes the next
      build group the sources again) and fails.
"""
import collections
import json
import os
import re
import subprocess
import sys

IDENTIFIER = re.compile(r"[A-Za-z_]\w*")
USING_DIRECTIVE = re.compile(r"^using\s+namespace\s+[\w:]+\s*;", re.M)
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# GoogleTest's macros, which ctags takes for functions; the classes they make
# are named after the test, unique in a program.
TEST_MACROS = {"TEST", "TEST_F", "TEST_P", "TYPED_TEST", "TYPED_TEST_P", "INSTANTIATE_TEST_SUITE_P"}


def kept_to_itself(tag):
    """Whether a tag names something only its file sees: a macro, a direct
    member of an anonymous namespace (or an enumerator of an enum there), or
    a static at namespace scope."""
    if tag["kind"] == "macro":
        return True
    if tag["name"].startswith("__anon") or tag["name"] in TEST_MACROS:
        return False
    scope = tag.get("scope", "").split("::")
    kind = tag.get("scopeKind", "namespace")
    if kind == "namespace" and scope[-1].startswith("__anon"):
        return True
    if kind == "enum" and len(scope) > 1 and scope[-2].startswith("__anon"):
        return True
    return kind == "namespace" and "static" in tag.get("properties", "")


def own_names(paths):
    """Names each file keeps to itself, from universal-ctags."""
    names = collections.defaultdict(set)
    for chunk in range(0, len(paths), 200):
        run = subprocess.run(
            ["ctags", "--language-force=c++", "--fields=+Z", "--fields-c++=+{properties}",
             "--output-format=json", "-o", "-"] + paths[chunk:chunk + 200],
            capture_output=True, text=True, check=True)
        for line in run.stdout.splitlines():
            tag = json.loads(line)
            if tag.get("_type") == "tag" and kept_to_itself(tag):
                names[tag["path"]].add(tag["name"])
    return names


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def identifiers(text):
    return set(IDENTIFIER.findall(COMMENT.sub(" ", text)))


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
    """Identifiers of each project header with those of the headers it
    includes, read once."""

    def __init__(self):
        self.words = {}
        self.closure = {}

    def of(self, path):
        if path not in self.words:
            self.words[path], self.closure[path] = set(), {path}  # an include cycle ends here
            text = read(path)
            words, closure = identifiers(text), {path}
            for header in project_headers(path, text):
                words |= self.of(header)
                closure |= self.closure[header]
            self.words[path], self.closure[path] = words, closure
        return self.words[path]


class Source:
    def __init__(self, path, own, headers):
        text = read(path)
        self.path = path
        self.own = own
        self.used = identifiers(text)
        self.files = {path}
        for header in project_headers(path, text):
            self.used |= headers.of(header)
            self.files |= headers.closure[header]
        self.directives = frozenset(USING_DIRECTIVE.findall(text))


def clashes(a, b):
    """What keeps two sources out of one group (empty when nothing does)."""
    def shown(path):
        return os.path.relpath(path, ROOT)

    found = [f"{shown(b.path)} names {name} of {shown(a.path)}" for name in sorted(a.own & b.used)]
    found += [f"{shown(a.path)} names {name} of {shown(b.path)}" for name in sorted(b.own & a.used)]
    if a.directives != b.directives:
        found.append(f"{shown(a.path)} and {shown(b.path)} use other namespaces")
    return found


def sources_of(paths):
    paths = sorted(set(paths))
    names = own_names(paths)
    headers = Headers()
    return {p: Source(p, names.get(p, set()), headers) for p in paths}


def groups_of(sources, most):
    groups = []
    for source in sources:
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


def main():
    if sys.argv[1] == "--check":
        return check_groups(*sys.argv[2:5])
    make_groups(sys.argv[1], sys.argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main())
