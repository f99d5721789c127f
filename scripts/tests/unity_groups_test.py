#!/usr/bin/env python3
"""The unity grouping on small sources: what keeps two sources apart, what
lets them share a group, two-source programs that print otherwise when a
leak is grouped, and the check that finds an edit breaking a group."""
import contextlib
import importlib.util
import io
import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "cmake", "unity_groups.py")
spec = importlib.util.spec_from_file_location("unity_groups", SCRIPT)
unity = importlib.util.module_from_spec(spec)
spec.loader.exec_module(unity)

USES_HELPER = '#include "shared.h"\nnamespace a {\nint g() { return helper(2); }\n}\n'

CASES = [
    # (what, first source, second source, header both may include, apart)
    ("a helper of an anonymous namespace named in the other",
     "namespace a {\nnamespace {\nint helper(long x) { return 1; }\n}\nint f() { return helper(1); }\n}\n",
     USES_HELPER, "namespace a { int helper(int); }\n", True),
    ("a static function named in the other",
     "static int helper(long) { return 1; }\nint f() { return helper(1); }\n",
     "int helper(int);\nint g() { return helper(2); }\n", "", True),
    ("a macro named in the other",
     "#define LIMIT 3\nint f() { return LIMIT; }\n", "int LIMIT = 4;\nint g() { return LIMIT; }\n", "", True),
    ("named only in a header the other includes",
     "namespace a {\nnamespace {\nconstexpr double kUnits = 1.0;\n}\ndouble f() { return kUnits; }\n}\n",
     '#include "shared.h"\nint g() { return 2; }\n', "namespace a { constexpr double kUnits = 2.0; }\n", True),
    ("named as ::name by the other",
     "namespace {\nint helper(long) { return 1; }\n}\nint f() { return helper(1); }\n",
     '#include "shared.h"\nint g() { return ::helper(2); }\n', "int helper(int);\n", True),
    ("named as x::name through an alias x of its namespace",
     '#include "shared.h"\nnamespace a {\nnamespace {\nint helper(long) { return 1; }\n}\n}\n',
     '#include "shared.h"\nnamespace x = a;\nint g() { return x::helper(2); }\n', "namespace a { int helper(int); }\n",
     True),
    ("named only as x::name of another namespace",
     '#include "shared.h"\nnamespace a {\nnamespace {\nint helper(long) { return 1; }\n}\n}\n',
     '#include "shared.h"\nint g() { return b::helper(2); }\n', "namespace b { int helper(int); }\n", False),
    ("named after a literal that holds //",
     "#include <cstdlib>\nnamespace {\nint abs(long) { return 1; }\n}\nint f() { return abs(1L); }\n",
     '#include <cstdlib>\nint call(const char*, int);\nint g() { return call("http://host", abs(2)); }\n', "", True),
    ("named only as a member, and in a header both include (read before either declares anything)",
     '#include "shared.h"\nnamespace {\nconstexpr double kUnits = 1.0;\n}\ndouble f() { return kUnits; }\n',
     '#include "shared.h"\ndouble g(const Scale& s) { return s.kUnits; }\n', "struct Scale { double kUnits; };\n",
     False),
    ("a using-declaration both have",
     "#include <string>\nusing std::string;\nstring f() { return string(); }\n",
     "#include <string>\nusing std::string;\nstring g() { return string(\"g\"); }\n", "", False),
    ("other using-directives",
     "using namespace a;\nint f() { return 1; }\n", "int g() { return 2; }\n", "", True),
    ("a file-local operator, found by the other's expressions",
     "#include <utility>\nnamespace {\nbool operator==(const std::pair<int, int>&, const std::pair<int, int>&) {\n"
     "    return false;\n}\n}\nint f() { return 1; }\n",
     "#include <utility>\nint g() { return std::pair<int, int>{1, 2} == std::pair<int, int>{1, 2}; }\n", "", True),
    ("a using-declaration at namespace scope named in the other",
     "#include <algorithm>\nusing std::max;\nint f() { return max(1, 2); }\n",
     '#include "shared.h"\nint g() { return max(1, 2); }\n', "int max(long, long);\n", True),
    ("a helper declared in no header, a closer match for the other's call",
     "namespace a {\nint pick(int) { return 1; }\n}\n",
     '#include "shared.h"\nnamespace a {\nint g() { return pick(1); }\n}\n', "namespace a { int pick(double); }\n",
     True),
    ("an overload its header does not declare beside one it does",
     '#include "shared.h"\nnamespace a {\nint helper(int x) { return x; }\n'
     'int helper(long) { return 1; }\n}\n',
     USES_HELPER, "namespace a { int helper(int); }\n", True),
    ("a macro set before a standard header the other includes too",
     "#define NDEBUG\n#include <cassert>\nint f() { assert(false); return 1; }\n",
     "#include <cassert>\nint g() { assert(true); return 1; }\n", "", True),
    ("a function its header declares, called by the other",
     '#include "shared.h"\nnamespace a {\nint helper(int x) { return x; }\n}\n',
     USES_HELPER, "namespace a { int helper(int); }\n", False),
    ("a macro undefined again before anything else is read",
     '#include <vector>\n#include "shared.h"\n#define LIMIT 3\nint f() { return LIMIT; }\n#undef LIMIT\n',
     '#include <vector>\n#include "shared.h"\nint g() { return LIMIT; }\n', "extern int LIMIT;\n", False),
    ("a using-directive both have, with a name it brings in named by a header only the other reads",
     "namespace near {\nint pick(int);\n}\nusing namespace near;\n",
     '#include "shared.h"\nusing namespace near;\nint g() { return call(); }\n',
     "inline int pick(long) { return 1; }\ninline int call() { return pick(1); }\n", True),
    ("a using-directive both have, a name it brings in used before the other's",
     '#include "shared.h"\nusing namespace near;\n',
     '#include "shared.h"\nint early() { return pick(1); }\nusing namespace near;\n',
     "namespace near { int pick(int); }\nint pick(long);\n", True),
    ("a using-directive both have, a name it brings in used after the other's",
     '#include "shared.h"\nusing namespace near;\n',
     '#include "shared.h"\nusing namespace near;\nint late() { return pick(1); }\n',
     "namespace near { int pick(int); }\nint pick(long);\n", False),
    ("a using-directive of a header only the first includes",
     '#include "shared.h"\nint f() { return 1; }\n', "#include <cstdlib>\nint g() { return abs(-1); }\n",
     "namespace near {\nint abs(int);\n}\nusing namespace near;\n", True),
    ("a struct of each anonymous namespace with members of one name",
     "namespace {\nstruct Row { int value; };\n}\nint f() { return Row{1}.value; }\n",
     "namespace {\nstruct Line { int value; };\n}\nint g() { return Line{2}.value; }\n", "", False),
    ("nothing kept to itself",
     "namespace a {\nint f() { return 1; }\n}\n", USES_HELPER, "namespace a { int helper(int); }\n", False),
    # A project header only the first reads (shared.h).
    ("a name of it named by the other only outside its namespace",
     '#include "shared.h"\n', "namespace b {\nint helper(long) { return 2; }\nint g() { return helper(1); }\n}\n",
     "namespace a { int helper(int); }\n", False),
    ("a function of it the other may find by an argument of a class of its namespace",
     '#include "shared.h"\n', '#include "row.h"\nnamespace b {\nint g(a::Row r) { return helper(r); }\n}\n',
     {"shared.h": "namespace a { int helper(const struct Row&); }\n", "row.h": "namespace a { struct Row {}; }\n"
      "template <typename T>\nint helper(const T&) { return 1; }\n"}, True),
    ("a global class declared without its body, named by the other",
     '#include "shared.h"\n', '#include "qwidget.h"\nnamespace b {\nint g(QWidget*) { return 2; }\n}\n',
     {"shared.h": "class QWidget;\n", "qwidget.h": "struct QWidget {};\n"}, False),
    ("a class declared without its body, the same the other reads",
     '#include "shared.h"\n', '#include "row.h"\nnamespace a {\nint g(Row*) { return 2; }\n}\n',
     {"shared.h": "namespace a { class Row; }\n", "row.h": "namespace a { class Row {}; }\n"}, False),
    ("a class declared without its body where the other means another",
     '#include "shared.h"\n', '#include "row.h"\nnamespace a {\nint g(Row*) { return 2; }\n}\n',
     {"shared.h": "namespace a { class Row; }\n", "row.h": "class Row {};\n"}, True),
]

PRINTS = "#include <cstdio>\n"
PICKS = "inline int pick(long) { return 1; }\nnamespace near { inline int pick(int) { return 2; } }\n"
PRINT_PICK = '#include "shared.h"\n' + PRINTS + 'int main() { std::printf("%d\\n", pick(1)); }\n'

# Two-source programs where what the first source leaves behind changes
# what the second prints when both are compiled as one file, with no
# warning: (what, shared.h, one.cpp, two.cpp holding main).
LEAKS = [
    ("a using-directive indented inside a namespace block", PICKS,
     '#include "shared.h"\nnamespace app {\n    using namespace near;\n}\n',
     '#include "shared.h"\n' + PRINTS + "namespace app {\nint chosen() { return pick(1); }\n}\n"
     'int main() { std::printf("%d\\n", app::chosen()); }\n'),
    ("a template specialisation",
     "template <typename T>\nstruct Traits {\n    static int value() { return 1; }\n};\nstruct Item {};\n",
     '#include "shared.h"\ntemplate <>\nstruct Traits<Item> {\n    static int value() { return 2; }\n};\n',
     '#include "shared.h"\n' + PRINTS + 'int main() { std::printf("%d\\n", Traits<Item>::value()); }\n'),
    ("#pragma pack left on", "",
     "#pragma pack(push, 1)\nnamespace {\nstruct Wire {\n    char kind;\n    int length;\n};\n}\n"
     "int wire_size() { return sizeof(Wire); }\n",
     "#include <cstddef>\n" + PRINTS + "struct Record {\n    char kind;\n    int length;\n};\n"
     'int main() { std::printf("%d\\n", int(offsetof(Record, length))); }\n'),
    ("an #if-guarded #undef NDEBUG", "",
     "#if defined(NDEBUG)\n#undef NDEBUG\n#endif\n",
     "#include <cassert>\n" + PRINTS + 'int main() {\n    int checks = 0;\n    assert(++checks);\n'
     '    std::printf("%d\\n", checks);\n}\n'),
    ("an unnamed enum in an anonymous namespace", "constexpr int kLimit = 3;\n",
     '#include "shared.h"\nnamespace app {\nnamespace {\nenum : int { kLimit = 5 };\n}\n'
     "int own_limit() { return kLimit; }\n}\n",
     '#include "shared.h"\n' + PRINTS + "namespace app {\nint limit() { return kLimit; }\n}\n"
     'int main() { std::printf("%d\\n", app::limit()); }\n'),
    ("a friend defined at namespace scope",
     "struct Money {\n    friend int pick(int);\n};\ninline int pick(long) { return 1; }\n",
     '#include "shared.h"\nint pick(int) { return 2; }\n', PRINT_PICK),
    ("a helper of an anonymous namespace, a closer match", PICKS,
     '#include "shared.h"\nnamespace {\nint pick(int) { return 2; }\n}\nint own() { return pick(1); }\n',
     PRINT_PICK),
    ("a file-local operator", "",
     "#include <utility>\nnamespace {\n"
     "bool operator==(const std::pair<int, int>&, const std::pair<int, int>&) { return false; }\n}\n",
     "#include <utility>\n" + PRINTS + "int main() {\n    std::pair<int, int> p{1, 2};\n"
     '    std::printf("%d\\n", int(p == p));\n}\n'),
    ("a using-declaration", PICKS, '#include "shared.h"\nusing near::pick;\n', PRINT_PICK),
    ("a using-directive", PICKS, '#include "shared.h"\nusing namespace near;\n', PRINT_PICK),
    ("a macro left defined", "",
     "#define LIMIT 5\nint own_limit() { return LIMIT; }\n",
     PRINTS + '#ifndef LIMIT\n#define LIMIT 3\n#endif\nint main() { std::printf("%d\\n", LIMIT); }\n'),
]

# Two-source programs where a header only one.cpp reads changes what
# two.cpp prints when both are compiled as one file, with no warning:
# (what, {header: text}, one.cpp, two.cpp holding main). Built without
# NDEBUG.
HEADER_LEAKS = [
    ("an overload from a project header", {"shared.h": "inline int pick(int) { return 2; }\n",
                                           "picks.h": "int pick(long);\n"},
     '#include "shared.h"\nint own() { return pick(1); }\n',
     '#include "picks.h"\n' + PRINTS + 'int pick(long) { return 1; }\nint main() { std::printf("%d\\n", pick(1)); }\n'),
    ("abs from a system header", {},
     "#include <math.h>\nint own() { return 1; }\n",
     "#include <cstdlib>\n" + PRINTS + 'int main() { std::printf("%d\\n", int(abs(-2.5) * 10)); }\n'),
    ("a default argument", {"scale.h": "int scale(int value, int by);\ninline int scale(long value) { return 10; }\n",
                            "by_two.h": "int scale(int value, int by = 2);\n"},
     '#include "scale.h"\n#include "by_two.h"\nint scale(int value, int by) { return value * by; }\n',
     '#include "scale.h"\n' + PRINTS + 'int main() { std::printf("%d\\n", scale(1)); }\n'),
    ("NDEBUG set in a header", {"release.h": "#define NDEBUG\n"},
     '#include "release.h"\n#include <cassert>\nint own() { assert(own); return 1; }\n',
     "#include <cassert>\n" + PRINTS + 'int main() {\n    int checks = 0;\n    assert(++checks);\n'
     '    std::printf("%d\\n", checks);\n}\n'),
    ("a specialisation", {"traits.h": "template <typename T>\nstruct Traits {\n    static constexpr int value = 1;\n};\n"
                                      "struct Item {};\n",
                          "item_traits.h": '#include "traits.h"\ntemplate <>\nstruct Traits<Item> {\n'
                                           "    static constexpr int value = 2;\n};\n"},
     '#include "item_traits.h"\nint own() { return Traits<Item>::value; }\n',
     '#include "traits.h"\n' + PRINTS + 'int main() { std::printf("%d\\n", Traits<Item>::value); }\n'),
    ("argument-dependent lookup", {"money.h": "namespace shop {\nstruct Money {\n    long yen;\n};\n}\n"
                                              "template <typename T>\nint describe(const T&) { return 1; }\n",
                                   "describe.h": '#include "money.h"\nnamespace shop {\n'
                                                 "inline int describe(const Money&) { return 2; }\n}\n"},
     '#include "describe.h"\nint own() { return describe(shop::Money{1}); }\n',
     '#include "money.h"\n' + PRINTS + 'int main() { std::printf("%d\\n", describe(shop::Money{1})); }\n'),
    ("#pragma pack left on", {"wire.h": "#pragma pack(push, 1)\nstruct Wire {\n    char kind;\n    int length;\n};\n"},
     '#include "wire.h"\nint wire_size() { return sizeof(Wire); }\n',
     "#include <cstddef>\n" + PRINTS + "struct Record {\n    char kind;\n    int length;\n};\n"
     'int main() { std::printf("%d\\n", int(offsetof(Record, length))); }\n'),
]

# The other way: g++ instantiates one.cpp's template at the end of the
# file, where argument-dependent lookup finds what a header only two.cpp
# reads declares.
LATE_LOOKUP = ("an overload a template of the first finds at the end of the file",
               {"money.h": "namespace shop {\nstruct Money {\n    long yen;\n};\n"
                           "inline int describe(const Money&) { return 1; }\n}\n"
                           "template <typename T>\nint described(T t) { return describe(t); }\n",
                "describe.h": '#include "money.h"\nnamespace shop {\ninline int describe(Money&) { return 2; }\n}\n'},
               '#include "money.h"\n' + PRINTS + "int own() {\n    shop::Money m{1};\n    return described(m);\n}\n"
               'int main() { std::printf("%d\\n", own()); }\n',
               '#include "describe.h"\nint other() { return 3; }\n')

# Sources that leak nothing: the script groups them, and the group prints
# what the sources compiled alone print.
HARMLESS = ("file-local names the other never names, a using-directive both have", PICKS,
            '#include "shared.h"\nusing namespace near;\nnamespace {\nint twice(int x) { return 2 * x; }\n}\n'
            "int own() { return twice(pick(1)); }\n",
            '#include "shared.h"\n' + PRINTS + "using namespace near;\nnamespace {\nenum class Mode { kOn };\n}\n"
            'int main() { std::printf("%d\\n", pick(1) + int(Mode::kOn)); }\n')

# Everything a source may hold at namespace scope and still share a group.
UNDERSTOOD = """#pragma once
#include <vector>
#define LOCAL(x) (x + 1)
namespace a::b {
namespace {
constexpr int kOne = LOCAL(0);
enum class Mode : int { kOn, kOff };
enum Named : int { kFirst = 1, kSecond = kFirst << 1 };
struct Row {
    int value;
    static int count();
};
using Rows = std::vector<Row>;
template <typename T, typename = std::enable_if_t<(sizeof(T) > 1)>>
T twice(T t) { return t + t; }
const char* const kText = R"x(} " namespace { using namespace q; )x";
const auto kLambda = [](int x) { using namespace std; return x; };
int table[] = {1'000, 2};
}  // namespace
int Row::count() { return 1; }
bool Row::operator==(const Row& other) const { return value == other.value; }
template int twice<int>(int);
static_assert(sizeof(int) >= 2);
TEST(Suite, Name) {
#if 1
    EXPECT_EQ(1, 1);
#endif
}
}  // namespace a::b
namespace x = a::b;
#undef LOCAL
"""

# What keeps a source alone, each with a line the source holds.
NOT_UNDERSTOOD = [
    ("a #pragma but once", "#pragma pack(push, 1)\n"),
    ("a _Pragma", '_Pragma("pack(1)")\nint f();\n'),
    ("a macro left defined", "#define LIMIT 3\n"),
    ("a macro defined where a header is read", "#define NDEBUG\n#include <cassert>\n#undef NDEBUG\n"),
    ("a macro it did not define, undefined", "#undef NDEBUG\n"),
    ("a macro undefined under a condition", "#define X 1\n#ifdef Y\n#undef X\n#endif\n"),
    ("a declaration under a condition", "#ifdef Y\nint f();\n#endif\n"),
    ("an include inside a namespace", "namespace a {\n#include <vector>\n}\n"),
    ("an unnamed enum", "namespace {\nenum : int { kA };\n}\n"),
    ("an unnamed struct with a variable", "static struct {\n    int a;\n} table;\n"),
    ("a typedef of an unnamed struct", "typedef struct {\n    int a;\n} Row;\n"),
    ("a structured binding", "auto& [a, b] = pair;\n"),
    ("an explicit specialisation", "template <>\nstruct Traits<int> {};\n"),
    ("a partial specialisation", "template <typename T>\nstruct Traits<T*> {};\n"),
    ("a variable's partial specialisation", "template <typename T>\nconstexpr bool kIs<T*> = true;\n"),
    ("a friend", "struct Row {\n    friend bool operator==(Row, Row) { return true; }\n};\n"),
    ("a using-directive of a namespace no file declares", "using namespace elsewhere;\n"),
    ("a using enum", "using enum Mode;\n"),
    ("an inline namespace", "inline namespace v1 {\nint f();\n}\n"),
    ('extern "C"', 'extern "C" int f();\n'),
    ("a macro no one knows, at namespace scope", "Q_LOGGING_CATEGORY(lc, \"x\")\n"),
    ("braces that do not match", "namespace a {\nint f() {\n}\n"),
    ("a #line", "#line 10\n"),
]


def write(folder, name, text):
    path = os.path.join(folder, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


class Grouping(unittest.TestCase):
    def test_what_keeps_two_sources_apart(self):
        for what, first, second, header, apart in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                for name, text in (header if isinstance(header, dict) else {"shared.h": header}).items():
                    write(folder, name, text)
                paths = [write(folder, "one.cpp", first), write(folder, "two.cpp", second)]
                sources = unity.sources_of(paths)
                groups = unity.groups_of([sources[p] for p in sorted(paths)], 16)
                self.assertEqual(groups == [], apart, unity.clashes(*sources.values()))

    def test_a_group_is_compiled_in_the_order_it_holds_in(self):
        """A source reading fewer headers comes first; the check refuses
        the other order."""
        with tempfile.TemporaryDirectory() as folder:
            more = write(folder, "a_more.cpp", "#include <string>\n#include <vector>\nint f() { return 1; }\n")
            fewer = write(folder, "b_fewer.cpp", "#include <vector>\nint g() { return 2; }\n")
            groups = os.path.join(folder, "groups.txt")
            unity.make_groups(write(folder, "sources.txt", f"lib\t16\t{more}\nlib\t16\t{fewer}\n"), groups)
            group_file = os.path.join(folder, "unity", "lib", "unity0.cpp")
            with open(group_file, encoding="utf-8") as f:
                self.assertEqual(re.findall(r'#include "(.*)"', f.read()), [fewer, more])
            with open(groups, encoding="utf-8") as f:
                self.assertEqual(f.read(), f"lib\t{group_file}\t{fewer}\nlib\t{group_file}\t{more}\n")
            stamp, regroup = os.path.join(folder, "stamp"), os.path.join(folder, "regroup")
            self.assertEqual(unity.check_groups(groups, stamp, regroup), 0)
            reversed_groups = write(folder, "reversed.txt", f"lib\t{group_file}\t{more}\nlib\t{group_file}\t{fewer}\n")
            told = io.StringIO()
            with contextlib.redirect_stderr(told):
                self.assertEqual(unity.check_groups(reversed_groups, stamp, regroup), 1)
            self.assertIn("b_fewer.cpp does not read <string>", told.getvalue())

    def test_only_what_the_script_understands_shares_a_group(self):
        walk = unity.Walk(UNDERSTOOD)
        self.assertEqual(walk.problems, [])
        self.assertEqual(sorted(name for name, _ in walk.types), ["Mode", "Named", "Row", "kFirst", "kSecond"])
        for what, text in NOT_UNDERSTOOD:
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                paths = [write(folder, "one.cpp", text), write(folder, "two.cpp", "int g() { return 2; }\n")]
                sources = unity.sources_of(paths)
                self.assertEqual(unity.groups_of([sources[p] for p in paths], 16), [], unity.clashes(*sources.values()))

    def test_the_words_a_using_directive_could_change(self):
        text = ("namespace n {\nint used_in_n();\n}\nnamespace m {\nenum class E { kA = kBase, kB };\n"
                "int f(S s, T* p) { return s.field + p->other + int(E::kA) + ::global + n::qual; }\n}\n"
                "#define M(x) macro_word\n")
        found = unity.words_outside(unity.tokens_of(text), "n")
        self.assertLessEqual({"kBase", "S", "global", "macro_word", "m"}, found)
        self.assertTrue(found.isdisjoint({"used_in_n", "kA", "kB", "field", "other", "qual"}), found)

    def test_a_group_holds_at_most_the_size_given(self):
        with tempfile.TemporaryDirectory() as folder:
            paths = [write(folder, f"s{i}.cpp", f"int f{i}() {{ return {i}; }}\n") for i in range(5)]
            sources = unity.sources_of(paths)
            groups = unity.groups_of([sources[p] for p in sorted(paths)], 2)
            self.assertEqual([len(g) for g in groups], [2, 2])

    def test_the_check_finds_an_edit_that_breaks_a_group(self):
        with tempfile.TemporaryDirectory() as folder:
            one = write(folder, "one.cpp", "int f() { return 1; }\n")
            two = write(folder, "two.cpp", "int g() { return f2(); }\n")
            groups = write(folder, "groups.txt", f"lib\tunity0\t{one}\nlib\tunity0\t{two}\n")
            stamp, regroup = os.path.join(folder, "stamp"), os.path.join(folder, "regroup")
            self.assertEqual(unity.check_groups(groups, stamp, regroup), 0)
            self.assertTrue(os.path.exists(stamp))
            with open(stamp + ".d", encoding="utf-8") as f:
                self.assertIn(two, f.read())
            self.assertFalse(os.path.exists(regroup))

            write(folder, "one.cpp", "namespace {\nint f2() { return 2; }\n}\nint f() { return f2(); }\n")
            told = io.StringIO()
            with contextlib.redirect_stderr(told):
                self.assertEqual(unity.check_groups(groups, stamp, regroup), 1)
            self.assertIn("two.cpp names f2 of", told.getvalue())
            self.assertTrue(os.path.exists(regroup))


class GroupedPrograms(unittest.TestCase):
    """Each program is built three ways: every source alone, both naively
    as one file, and in the groups the script makes."""

    flags = ["-DNDEBUG"]

    def output(self, folder, units):
        """What the program built from these files, each compiled on its
        own, prints."""
        program = os.path.join(folder, "program")
        build = subprocess.run(["g++", "-std=c++20", "-w", "-o", program] + self.flags + units,
                               capture_output=True, text=True, cwd=folder)
        self.assertEqual(build.returncode, 0, build.stderr)
        return subprocess.run([program], capture_output=True, text=True, check=True).stdout

    def grouped_by_script(self, folder, paths):
        sources = unity.sources_of(paths)
        groups = unity.groups_of([sources[p] for p in paths], 16)
        units = [p for p in paths if not any(sources[p] in g for g in groups)]
        for number, group in enumerate(groups):
            units.append(write(folder, f"unity{number}.cpp",
                               "".join(f'#include "{source.path}"\n' for source in group)))
        return groups, self.output(folder, units)

    def build_three_ways(self, folder, header, one, two):
        headers = header if isinstance(header, dict) else {"shared.h": header}
        for name, text in headers.items():
            write(folder, name, "#pragma once\n" + text)
        paths = [write(folder, "one.cpp", one), write(folder, "two.cpp", two)]
        alone = self.output(folder, paths)
        naive = self.output(folder, [write(folder, "naive.cpp", '#include "one.cpp"\n#include "two.cpp"\n')])
        groups, grouped = self.grouped_by_script(folder, paths)
        return paths, alone, naive, groups, grouped

    def assert_kept_apart(self, leaks):
        """Each program prints otherwise as one file; the script keeps its
        sources apart, so its build prints what the sources alone print;
        and the check refuses the two as a group."""
        for what, header, one, two in leaks:
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                paths, alone, naive, groups, grouped = self.build_three_ways(folder, header, one, two)
                self.assertNotEqual(naive, alone, "one file prints the same: the program shows no leak")
                self.assertEqual(grouped, alone)
                self.assertEqual(groups, [])
                listed = write(folder, "groups.txt", "".join(f"lib\tunity0\t{p}\n" for p in paths))
                told = io.StringIO()
                with contextlib.redirect_stderr(told):
                    checked = unity.check_groups(listed, os.path.join(folder, "stamp"), os.path.join(folder, "again"))
                self.assertEqual(checked, 1, told.getvalue())

    def test_a_leak_keeps_its_source_out_of_groups_and_the_check_refuses_it(self):
        self.assert_kept_apart(LEAKS)

    def test_a_header_only_one_source_reads_keeps_them_apart(self):
        self.flags = []
        self.assert_kept_apart(HEADER_LEAKS + [LATE_LOOKUP])

    def test_harmless_sources_share_a_group_that_prints_the_same(self):
        what, header, one, two = HARMLESS
        with tempfile.TemporaryDirectory() as folder:
            _, alone, naive, groups, grouped = self.build_three_ways(folder, header, one, two)
            self.assertEqual(len(groups), 1, what)
            self.assertEqual(grouped, alone)


class Ctags(unittest.TestCase):
    """The build runs the ctags it found, whatever PATH holds then."""

    def run_script(self, ctags, folder):
        one = write(folder, "one.cpp", "int f() { return 1; }\n")
        two = write(folder, "two.cpp", "int g() { return 2; }\n")
        sources = write(folder, "sources.txt", f"lib\t16\t{one}\nlib\t16\t{two}\n")
        groups = os.path.join(folder, "groups.txt")
        run = subprocess.run([sys.executable, SCRIPT, "--ctags", ctags, sources, groups], capture_output=True,
                             text=True, env={"PATH": folder})
        return run, groups

    def test_the_ctags_given_is_run_with_none_on_path(self):
        with tempfile.TemporaryDirectory() as folder:
            run, groups = self.run_script(unity.ctags(), folder)
            self.assertEqual(run.returncode, 0, run.stderr)
            with open(groups, encoding="utf-8") as f:
                self.assertEqual(len(f.read().splitlines()), 2)

    def test_a_ctags_that_cannot_run_is_told_without_a_traceback(self):
        with tempfile.TemporaryDirectory() as folder:
            run, _ = self.run_script(os.path.join(folder, "no-ctags"), folder)
            self.assertNotEqual(run.returncode, 0)
            self.assertIn("no-ctags", run.stderr)
            self.assertNotIn("Traceback", run.stderr)


if __name__ == "__main__":
    unittest.main()
