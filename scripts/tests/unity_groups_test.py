#!/usr/bin/env python3
"""The unity grouping on small sources: what keeps two sources apart, what
lets them share a group, and the check that finds an edit breaking one."""
import contextlib
import importlib.util
import io
import os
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
     "#include <vector>\n#define LIMIT 3\nint f() { return LIMIT; }\n#undef LIMIT\n",
     '#include "shared.h"\nint g() { return LIMIT; }\n', "extern int LIMIT;\n", False),
    ("a struct of each anonymous namespace with members of one name",
     "namespace {\nstruct Row { int value; };\n}\nint f() { return Row{1}.value; }\n",
     "namespace {\nstruct Line { int value; };\n}\nint g() { return Line{2}.value; }\n", "", False),
    ("nothing kept to itself",
     "namespace a {\nint f() { return 1; }\n}\n", USES_HELPER, "namespace a { int helper(int); }\n", False),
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
                write(folder, "shared.h", header)
                paths = [write(folder, "one.cpp", first), write(folder, "two.cpp", second)]
                sources = unity.sources_of(paths)
                groups = unity.groups_of([sources[p] for p in sorted(paths)], 16)
                self.assertEqual(groups == [], apart, unity.clashes(*sources.values()))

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
