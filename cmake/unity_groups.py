#!/usr/bin/env python3
"""Splits each target's sources into unity groups that cannot change meaning.

A unity group is compiled as one file, in an order the script chooses, so
a source after another sees every header the earlier one read and all
that its text declares, and every macro, pragma and using-directive it
leaves in force; and g++ instantiates templates at the end of the file,
where argument-dependent lookup finds what the later sources declared.
The script groups two sources only when it can prove neither changes the
other:

Headers. A later source of a group reads every header not of the project
that an earlier one reads, by the name it is included with (<cmath>, or
"ui_x.h" of the build's folder; a group is ordered by how many headers its
sources read). So nothing of the system's headers is new to it. The
project's headers are followed by path, all the way down through the
project's headers, and may differ: a project header that only the earlier
source reads
is read as that source's text is (below): it may hold only the harmless
kinds, and the later source (its text or any project header it reads)
must not name what it declares, but for a class declared there without
its body when that class is global or the later source declares it too.
A project header only the later source reads must declare nothing the
earlier source's templates could find by argument-dependent lookup: no
function the earlier source names, no operator or swap-like helper on a
type it names. A source reading a project file that includes a header
under a condition shares no group.

Text. A source's own text at namespace scope must read as one of these
kinds, each harmless:

- its #includes (at file scope, before any of its text, with none of its
  own macros defined), and macros it defines and undefines again before
  its next #include and its end; any other directive (#pragma but once,
  #undef of a macro it did not define, a condition around anything at
  namespace scope) keeps it alone;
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
  an alias, or bringing it in with a using-directive), nor f where it
  stands outside that namespace, unless a using-directive brings the
  namespace in or, for a function, the source reads a class of the
  namespace (argument-dependent lookup). A using-declaration or alias both
  sources have means the same in both. An operator, or a helper that
  library templates call by argument-dependent lookup (swap, begin), is
  picked by types, not by a name: it keeps its source alone;
- using-directives of a namespace the project declares, its own or those
  of the project headers it includes: a later source of the group must not
  use any name of that namespace outside it, in its own text (but for what
  follows its own same directive, or its #includes for a header's) or in
  the project headers the source with the directive has not included.

Anything else (a specialisation, a friend, an unnamed type, a structured
binding, extern "C", a macro called at namespace scope, text the script
cannot follow) keeps the source alone, and --check refuses a group holding
it.

What this trusts: that a header means the same whatever headers were read
before it (the standard's promise for its own headers, which the
project's, Qt's, GoogleTest's and the C library's keep too: each includes
what it uses), and that the system headers only a later source reads
declare nothing an earlier source's templates would then find by
argument-dependent lookup in place of what they found.

  unity_groups.py [--ctags <program>] <list> <groups>
      <list> has one line per source: "<target>\\t<most per group>\\t<path>".
      Writes each group's file, unity/<target>/unity<n>.cpp beside <groups>,
      which includes its sources in their order, and <groups> gets
      "<target>\\t<group's file>\\t<path>" for each source that shares a
      group, in that order; a source left out is compiled on its own.

  unity_groups.py [--ctags <program>] --check <groups> <stamp> <regroup>
      Checks that the groups still hold, in their order, after the sources
      changed. Writes <stamp> and its depfile <stamp>.d (every file read)
      when they do; otherwise names the clashes, touches <regroup> (which
      makes the next build group the sources again) and fails.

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
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"\n]+)[>"]', re.M)
CONDITION = re.compile(r"^[ \t]*#[ \t]*(if|ifdef|ifndef|endif|include)\b", re.M)
USING_DECLARATION = re.compile(r"using\s+([\w:\s]+?)\s*;")
USING_DIRECTIVE = re.compile(r"\busing\s+namespace\s+([\w:]+)")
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


def name_scopes(tokens):
    """Where a file names each identifier without a qualifier (f, ::f, and
    o.f<...>, which is looked up outside o too): the named namespaces
    around each use, innermost last, with the qualifiers of the
    declaration it stands in (the body of a::B::f() looks in a and B), or
    None for a word of a macro, which may stand anywhere."""
    found = collections.defaultdict(set)
    namespaces, blocks, head, qualifiers = [], [], [], []
    for position, (kind, text) in enumerate(tokens):
        if kind == "directive":
            if not re.match(r"#\s*include\b", text):
                for word in IDENTIFIER.findall(text):
                    found[word].add(None)
            continue
        at_namespace_scope = all(opened for opened in blocks)
        if text == "{":
            opens_namespace = at_namespace_scope and "namespace" in head
            if opens_namespace:
                namespaces.append([t for t in head if IDENTIFIER.fullmatch(t) and t not in ("namespace", "inline")])
                head, qualifiers = [], []
            blocks.append(opens_namespace)
            continue
        if text == "}":
            if blocks and blocks.pop():
                namespaces.pop()
            if all(opened for opened in blocks):
                head, qualifiers = [], []
            continue
        if text == ";" and at_namespace_scope:
            head, qualifiers = [], []
            continue
        if at_namespace_scope:
            head.append(text)
            if kind == "word" and position + 1 < len(tokens) and tokens[position + 1][1] == "::":
                qualifiers.append(text)
        following = tokens[position + 1][1] if position + 1 < len(tokens) else ""
        if kind == "word" and (not member(tokens, position) or tokens[position - 1][1] in (".", "->")
                               and following == "<"):
            found[text].add(tuple(n for names in namespaces for n in names) + tuple(qualifiers))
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


def friend_functions(tokens):
    """The functions a header's classes declare as friends, but operators:
    argument-dependent lookup finds them for an argument of the class (a
    pointer to it too), and an operator only for the class's objects,
    which a source has only when it reads the class's header."""
    found = []
    for position, token in enumerate(tokens):
        if token != ("word", "friend"):
            continue
        end = next(i for i in range(position, len(tokens)) if tokens[i][1] in ("(", ";", "{"))
        words = [t for k, t in tokens[position + 1:end] if k == "word"]
        if tokens[end][1] == "(" and words and "operator" not in words:
            found.append(words[-1])
    return found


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
    cannot share a group; `types` the names of the types it defines there
    and of enumerators, each with the innermost named namespace it lies in;
    `declared` those of the types it declares without their body."""

    def __init__(self, text, header=False):
        self.problems, self.types, self.declared, self.directives, self.after_includes = [], [], [], [], 0
        self.friends = []
        try:
            self.tokens = tokens_of(text)
            includes = [i for i, (kind, text) in enumerate(self.tokens) if directive_name(text) == "include"]
            self.after_includes = includes[-1] + 1 if includes else 0
            if any(kind != "directive" for kind, _ in self.tokens[:self.after_includes]):
                self.problem("has text before an #include")  # alone, that text would not see the header
            if header:
                self.friends = friend_functions(self.tokens)
            elif ("word", "friend") in self.tokens:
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
        if not qualified and self.defines(index + 1):
            self.types.append((name, self.innermost()))
        elif not qualified:
            self.declared.append((name, self.innermost()))
        if self.tokens[self.position][1] == "enum" and not scoped:
            self.enumerators(index + 1)

    def defines(self, index):
        """Whether a class head whose name ends before `index` opens the
        class's body (not class X; nor struct X* p;)."""
        following = self.tokens[index][1]
        if following == ":":
            following = next(t for _, t in self.tokens[index:] if t in ("{", ";"))
        return following in ("{", "final")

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


def signature_types(text):
    """The names of the types a parameter list names, those qualified by
    std:: aside."""
    found = set()
    for parameter in signature(text):
        tokens = parameter.split()
        found |= {t for i, t in enumerate(tokens) if IDENTIFIER.fullmatch(t) and t not in BUILTIN_TYPES | QUALIFIERS
                  and t != "std" and tokens[max(0, i - 2):i] != ["std", "::"]}
    return found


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
    - alone: the reasons it shares no group (what no name shows);
    - by_type: those of them that a source before it in a group may find
      too (g++ instantiates a template at the end of the file, where
      argument-dependent lookup sees every declaration made by then).
    A project header's leaks are counted as a source's, with header set."""

    def __init__(self, tags, declared, walk, header=False):
        self.names, self.usings, self.alone, self.by_type, self.functions = {}, {}, list(walk.problems), [], set()
        self.typed = []
        self.header = header
        if header and walk.directives:
            # It changes what the headers read after it find, both sources' alike.
            self.alone.append("has a using-directive at namespace scope")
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
        for name in walk.friends:  # found by argument-dependent lookup alone
            self.names.setdefault(name, set()).add("")
            self.functions.add(name)
        # A header's class X; (or struct X* p;) brings nothing to a source
        # that reads a declaration of that X too, nor when it is global: a
        # source naming X either finds another first or means that X. A
        # source's own are names as any other.
        self.declared = {}
        for name, namespace in walk.declared:
            (self.declared if header else self.names).setdefault(name, set()).add(namespace)

    def add(self, name, tag):
        self.names.setdefault(name, set()).add(namespace_of(tag))

    def found_by_type(self, why, types=()):
        """A declaration found by the types of the arguments: a source's
        keeps it alone; a header's matters to a source reading any of the
        types it names (the standard library's aside), or to every source
        when it names none."""
        if self.header and types:
            self.typed.append((why, types))
        else:
            self.alone.append(why)
            self.by_type.append(why)

    def typed_for(self, other):
        """What of this header's, found by type, the source `other` may
        find: those naming a type `other` names or reads a declaration of."""
        return [why for why, types in self.typed if any(other.mentions(t) for t in types)]

    def using(self, tag):
        name, target = using_declaration(tag)
        if is_operator(name):
            self.found_by_type(f"brings {name} into a namespace")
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
            why = "found by its arguments' types" if self.header else "which no header of it declares"
            self.found_by_type(f"declares {name}{tag.get('signature', '')}, {why}", signature_types(tag.get("signature")))
        else:
            self.add(name, tag)
            self.functions.add(name)

    def declared_for(self, other):
        """The classes this header declares without their body in a named
        namespace that the source `other` names without reading a
        declaration of them there."""
        return {n for n, namespaces in self.declared.items()
                if any(ns and not other.declares(n, ns) and other.reads(n, {ns}, other.files, False) for ns in namespaces)}

    def named_by(self, other, files):
        """The names of this leak that the source `other` names in its own
        text or in `files` (project headers it reads)."""
        found = {n for n, namespaces in self.names.items() if other.reads(n, namespaces, files, n in self.functions)}
        for name, (target, namespace) in self.usings.items():
            same = target is not None and other.leaks.usings.get(name, (None,))[0] == target
            if not same and other.reads(name, {namespace}, files):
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


Includes = collections.namedtuple("Includes", "project others conditional")


def includes_of(path, text):
    """The headers a file includes: the project's, found as the compiler
    does, and the others by the name they are included with; and whether
    one of them is included only under a condition."""
    text = COMMENT.sub(lambda m: m.group(0) if m.group(0)[0] in "\"'" else re.sub(r"[^\n]", " ", m.group(0)), text)
    project, others = [], set()
    for kind, name in INCLUDE.findall(text):
        bases = (os.path.dirname(path), ROOT) if kind == '"' else ()
        found = [c for c in (os.path.normpath(os.path.join(b, name)) for b in bases) if os.path.isfile(c)]
        if found:
            project.append(found[0])
        else:
            others.add(f"<{name}>" if kind == "<" else f'"{name}"')
    depth, conditional = 0, False
    for directive in CONDITION.findall(text):
        if directive == "include":
            conditional |= depth > 0
        else:
            depth += -1 if directive == "endif" else 1
    return Includes(project, others, conditional)


class Headers:
    """The project's headers, each read once: the headers each includes (all
    the way down), and which headers name each identifier. And what every
    file read says of namespaces (by their last names): the namespace each
    alias names, and those that a using-directive brings into another."""

    def __init__(self):
        self.closure = {}
        self.naming = collections.defaultdict(set)  # (name, how it is looked up): headers
        self.names = collections.defaultdict(set)  # name: how some header looks it up
        self.mentioned = collections.defaultdict(set)  # name: headers naming it in any way
        self.aliases = collections.defaultdict(set)
        self.brought_into = collections.defaultdict(set)
        self.header_brought_into = collections.defaultdict(set)
        self.tags = {}  # every file's tags, once read
        self.sources = set()
        self.outside, self.members_of = {}, {}
        self.includes, self.header_leaks, self.classes, self.opened = {}, {}, {}, {}
        self.token_lists, self.walks, self.scoped, self.unreadable, self.seen = {}, {}, set(), set(), {}
        self.scope_index = collections.defaultdict(dict)  # name: {file: name_scopes of it}

    def words_outside(self, path, namespace):
        """words_outside of a file; None when it cannot be read as tokens."""
        if (path, namespace) not in self.outside:
            tokens = self.tokens(path)
            found = None if tokens is None else words_outside(tokens, namespace)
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
                self.mentioned[use[0]].add(path)
            self.includes[path] = includes_of(path, text)
            closure = {path}
            for header in self.includes[path].project:
                closure |= self.of(header)
            self.closure[path] = closure
        return self.closure[path]

    def class_names(self, path):
        """The classes and enums a file declares at namespace scope, each
        with its namespace (namespace_of)."""
        if path not in self.classes:
            found = {(t["name"], namespace_of(t)) for t in self.tags.get(path, [])
                     if t["kind"] in TYPE_KINDS - {"typedef"} and at_namespace_scope(t)}
            walk = self.walk(path)
            self.classes[path] = found | set(walk.types) | set(walk.declared)
        return self.classes[path]

    def declares(self, path, name, namespace):
        """Whether the file declares the class `name` in `namespace`."""
        return (name, namespace) in self.class_names(path)

    def tokens(self, path):
        """A file's tokens (tokens_of), read once; None when it cannot be
        read as tokens."""
        if path not in self.token_lists:
            try:
                self.token_lists[path] = tokens_of(read(path))
            except Unparsed:
                self.token_lists[path] = None
        return self.token_lists[path]

    def walk(self, path):
        """A header's Walk, read once."""
        if path not in self.walks:
            self.walks[path] = Walk(read(path), header=True)
        return self.walks[path]

    def index_scopes(self, path):
        """Indexes where the file names each identifier (name_scopes) by
        the identifier; a file it cannot read is marked as naming anything."""
        if path not in self.scoped:
            self.scoped.add(path)
            tokens = self.tokens(path)
            if tokens is None:
                self.unreadable.add(path)
                return
            for name, chains in name_scopes(tokens).items():
                self.scope_index[name][path] = chains

    def using_namespaces(self, path):
        """The namespaces (by last name) a file's using-directives name,
        wherever they stand."""
        if path not in self.opened:
            self.opened[path] = {n.split("::")[-1] for n in USING_DIRECTIVE.findall(without_comments(read(path)))}
        return self.opened[path]

    def seen_by(self, path, source, before=False):
        """What of a project header that `source` does not read would
        change it, read in the same group: after the header (or, with
        before, before it), the reasons it holds, and the names of it that
        `source` names."""
        key = (path, source.path, before)
        if key not in self.seen:
            leaks = self.leaks(path)
            if before:  # only argument-dependent lookup looks past the earlier source
                reasons, named = leaks.by_type, leaks.named_by(source, source.files) & leaks.functions
            else:
                reasons, named = leaks.alone, leaks.named_by(source, source.files) | leaks.declared_for(source)
            self.seen[key] = (reasons + leaks.typed_for(source), sorted(named))
        return self.seen[key]

    def leaks(self, path):
        """What a project header brings to a source that reads it: read as
        a source's own text is, every declaration of it counted (none is
        only the definition of another header's)."""
        if path not in self.header_leaks:
            self.header_leaks[path] = Leaks(self.tags.get(path, []), set(), self.walk(path), header=True)
        return self.header_leaks[path]


class Source:
    def __init__(self, path, headers):
        text = read(path)
        self.path = path
        self.uses = collections.defaultdict(set)
        for name, how in names_used(text):
            self.uses[name].add(how)
        self.headers = headers
        own = headers.includes[path] = includes_of(path, text)
        self.files = {path}.union(*(headers.of(h) for h in own.project))
        # The headers not the project's it reads, by the names they are
        # included with, and the project files that include one of its
        # headers only under a condition.
        self.system = frozenset().union(*(headers.includes[f].others for f in self.files))
        self.conditional = sorted(f for f in self.files if headers.includes[f].conditional)
        self.walk = Walk(text)
        self.leaks = None  # known once every file's tags are read
        for f in self.files:
            headers.index_scopes(f)
        self.unreadable = bool(headers.unreadable & self.files)
        self._opened = self._classes = None

    def directives(self):
        """The using-directives at namespace scope that reach the sources
        after it: its own and those of the project headers it includes."""
        found = list(self.walk.directives)
        for header in sorted(self.files - {self.path}):
            found += [Directive(tag.get("scope", ""), tag["name"], None, header)
                      for tag in self.headers.tags.get(header, []) if tag["kind"] == "using" and at_namespace_scope(tag)]
        return found

    def mentions(self, name):
        """Whether the source's text or a project header it reads holds the
        identifier `name` (but as a member o.name or x::name)."""
        return name in self.uses or bool(self.headers.mentioned.get(name, set()) & self.files)

    def declares(self, name, namespace):
        """Whether a project file the source reads declares the class `name`
        in `namespace`."""
        return any(self.headers.declares(f, name, namespace) for f in self.files)

    def reads(self, name, namespaces, files, function=True):
        """Whether the source names `name`, declared in `namespaces`, in its
        own text or in `files`, project headers it reads; `function` when
        it may be a function, which argument-dependent lookup finds too.
        (A source's own declarations are checked against the headers the
        source after it reads and it does not: the others were read before
        them.)"""
        for how in self.headers.names.get(name, set()) | self.uses.get(name, set()):
            if how == "":
                if any(self.reaches(name, namespace, files, function) for namespace in namespaces):
                    return True
            elif any(self.headers.reach(how, namespace) for namespace in namespaces) \
                    and (how in self.uses.get(name, ()) or self.headers.naming[(name, how)] & files):
                return True
        return False

    def reaches(self, name, namespace, files, function):
        """Whether `name` without a qualifier, in the source's text or in
        `files`, may find a declaration in `namespace` (by its last name):
        where it stands inside that namespace (or in a definition
        qualified by it), under a using-directive for it anywhere in what
        the source reads, or, for a function, by the type of an argument
        when the source reads a class of that namespace."""
        if self.unreadable:
            return True  # text it cannot read: anything may be named
        anywhere = not namespace or namespace in self.opened() or function and namespace in self.class_namespaces()
        for path, chains in self.headers.scope_index.get(name, {}).items():
            if (path in files or path == self.path) and (anywhere or any(c is None or namespace in c for c in chains)):
                return True
        return False

    def opened(self):
        """The namespaces (by last name) a using-directive in the source's
        text or its project headers opens, with those they bring in."""
        if self._opened is None:
            reached = set()
            waiting = [n for f in self.files for n in self.headers.using_namespaces(f)]
            while waiting:
                current = waiting.pop()
                if current not in reached:
                    reached.add(current)
                    waiting += self.headers.brought_into.get(current, ())
            self._opened = reached
        return self._opened

    def class_namespaces(self):
        """The namespaces (by last name) of the classes the source reads."""
        if self._classes is None:
            self._classes = {ns for f in self.files for _, ns in self.headers.class_names(f)}
        return self._classes


def clashes(earlier, later):
    """What keeps two sources out of one group, `earlier` compiled before
    `later` (empty when nothing does)."""
    def shown(path):
        return os.path.relpath(path, ROOT)

    a, b, headers = earlier, later, earlier.headers
    found = [f"{shown(s.path)} shares no group: it {why}" for s in (a, b) for why in s.leaks.alone]
    found += [f"{shown(b.path)} names {name} of {shown(a.path)}" for name in sorted(a.leaks.named_by(b, b.files - a.files))]
    found += [f"{shown(a.path)} names {name} of {shown(b.path)}" for name in sorted(b.leaks.named_by(a, a.files - b.files))]
    found += [f"{shown(t.path)} reads {why} after the using namespace {d.target} of {shown(s.path)}"
              for s, t in ((a, b), (b, a)) for d in s.directives() for why in directed(d, t, s)]
    # A header the earlier source reads and the later one does not would
    # show the later one what it does not see alone: no header of the
    # system may be such a header; one of the project only when the later
    # source names nothing of it and it holds nothing found without a name.
    missing = sorted(a.system - b.system)
    found += [f"{shown(b.path)} does not read {name}, which {shown(a.path)} reads" for name in missing[:3]]
    for header in sorted(a.files - b.files - {a.path}):
        alone, named = headers.seen_by(header, b)
        found += [f"{shown(b.path)} follows {shown(header)}, which only {shown(a.path)} reads and which {why}"
                  for why in alone]
        found += [f"{shown(b.path)} names {name} of {shown(header)}, which only {shown(a.path)} reads"
                  for name in named]
    # What a header only the later source reads declares, the earlier
    # one's templates may find at the end of the file.
    for header in sorted(b.files - a.files - {b.path}):
        by_type, named = headers.seen_by(header, a, before=True)
        found += [f"{shown(a.path)} is followed by {shown(header)}, which only {shown(b.path)} reads and which {why}"
                  for why in by_type]
        found += [f"{shown(a.path)} names {name} of {shown(header)}, which only {shown(b.path)} reads"
                  for name in named]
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
        # Which headers it reads would then depend on macros.
        s.leaks.alone += [f"reads {os.path.relpath(f, ROOT)}, which includes a header under a condition"
                          for f in s.conditional]
    return sources


def groups_of(sources, most):
    """The groups of a target's sources, each in the order it is compiled:
    a source after one that reads fewer headers (a group can only grow in
    what it reads)."""
    groups = []
    for source in sorted(sources, key=lambda s: (len(s.system), s.path)):
        if source.leaks.alone:
            continue
        for group in groups:
            if len(group) < most and not any(clashes(other, source) for other in group):
                group.append(source)
                break
        else:
            groups.append([source])
    return [g for g in groups if len(g) > 1]


def unity_file(folder, target, group):
    return os.path.join(folder, "unity", target, f"unity{group}.cpp")


def write_if_changed(path, text):
    """Writes a file unless it holds the text already (which would
    compile it again)."""
    if os.path.isfile(path) and read(path) == text:
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def make_groups(list_file, groups_file):
    targets = collections.defaultdict(list)
    most = {}
    for line in read(list_file).splitlines():
        target, size, path = line.split("\t")
        targets[target].append(path)
        most[target] = int(size)
    sources = sources_of(p for ps in targets.values() for p in ps)
    folder = os.path.dirname(os.path.abspath(groups_file))
    with open(groups_file, "w", encoding="utf-8") as out:
        for target, paths in targets.items():
            for number, group in enumerate(groups_of([sources[p] for p in paths], most[target])):
                path = unity_file(folder, target, number)
                write_if_changed(path, f"// A unity group of {target}: these sources compile as one file, in this"
                                 " order (cmake/unity_groups.py).\n"
                                 + "".join(f'#include "{source.path}"\n' for source in group))
                out.writelines(f"{target}\t{path}\t{source.path}\n" for source in group)


def check_groups(groups_file, stamp, regroup):
    """Checks each group in the order its file compiles its sources."""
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
