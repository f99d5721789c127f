#!/usr/bin/env python3
"""The check for classes defined twice, on a small tree of its own."""
import importlib.machinery
import importlib.util
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
loader = importlib.machinery.SourceFileLoader("check_classes", os.path.join(HERE, "..", "check-classes"))
spec = importlib.util.spec_from_loader("check_classes", loader)
check = importlib.util.module_from_spec(spec)
loader.exec_module(check)

CASES = [
    # (what, first file, second file, clashes)
    ("one name in one namespace", "namespace a {\nclass Form { int x; };\n}\n",
     "namespace a {\nstruct Form { double y; };\n}\n", ["a::Form"]),
    ("at global scope", "class Form {};\n", "class Form { int x; };\n", ["Form"]),
    ("other namespaces", "namespace a {\nclass Form {};\n}\n", "namespace b {\nclass Form {};\n}\n", []),
    ("anonymous namespaces", "namespace {\nclass Form {};\n}\n", "namespace {\nclass Form {};\n}\n", []),
    ("nested in other classes", "namespace a {\nclass A {\n  struct Row {};\n};\n}\n",
     "namespace a {\nclass B {\n  struct Row {};\n};\n}\n", []),
    ("declared, not defined", "namespace a {\nclass Form;\n}\n", "namespace a {\nclass Form {};\n}\n", []),
]


class TwiceDefined(unittest.TestCase):
    def test_cases(self):
        for what, first, second, expected in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                paths = []
                for name, text in (("one.h", first), ("two.cpp", second)):
                    paths.append(os.path.join(root, name))
                    with open(paths[-1], "w", encoding="utf-8") as f:
                        f.write(text)
                self.assertEqual(sorted(check.twice_defined(paths)), expected)


if __name__ == "__main__":
    unittest.main()
