#!/usr/bin/env python3
"""The silent-catch check on small pieces of code: what it flags, what it
lets pass, and that comments and strings do not fool it."""
import importlib.machinery
import importlib.util
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
loader = importlib.machinery.SourceFileLoader("check_catches", os.path.join(HERE, "..", "check-catches"))
spec = importlib.util.spec_from_loader("check_catches", loader)
check = importlib.util.module_from_spec(spec)
loader.exec_module(check)

SILENT = [
    ("empty", "void f() { try { g(); } catch (const std::exception&) {} }"),
    ("comment only", "void f() { try { g(); } catch (...) { // nothing to do\n } }"),
    ("plain return", "void f() { try { g(); } catch (const E&) { h(); return; } }"),
    ("a word in a comment", "void f() { try { g(); } catch (...) { /* throw; log::write( */ } }"),
    ("a word in a string", 'void f() { try { g(); } catch (...) { h("throw; Fatal_Error("); } }'),
    ("a brace in a string", 'void f() { try { g(); } catch (...) { h("}"); } throw_later(); }'),
    ("return after, without a value", "void f() { try { g(); } catch (...) {} return; }"),
    ("the second of two", "int f() { try { g(); } catch (const E&) { throw; } catch (...) {} h(); }"),
]

HANDLED = [
    ("rethrow", "void f() { try { g(); } catch (...) { cleanup(); throw; } }"),
    ("throws another", "void f() { try { g(); } catch (const E& e) { throw Other(e.what()); } }"),
    ("returns a value", "bool f() { try { g(); } catch (...) { return false; } return true; }"),
    ("falls through to a failure answer", "bool f() { try { g(); } catch (const E&) {} return false; }"),
    ("falls through past two handlers", "int f() { try { g(); } catch (const A&) {} catch (const B&) {} return -1; }"),
    ("sets an out-value", "void f(int& err) { try { g(); } catch (...) { err = 5; } }"),
    ("empties an out-value", "void f(std::string& path) { try { g(); } catch (...) { path.clear(); } }"),
    ("keeps the exception", "void f() { try { g(); } catch (...) { failure = std::current_exception(); } }"),
    ("the log", 'void f() { try { g(); } catch (const E& e) { platform::log::write("a", e.what()); } }'),
    ("a reporting routine", "void f() { try { g(); } catch (...) { Fatal_Error(\"Place\"); } }"),
    ("a message box", "void f() { try { g(); } catch (const E& e) { Err_Dialog_Show(t, b, p); } }"),
    ("a raise", "void f() { try { g(); } catch (...) { RaiseObjectError(1, m); } }"),
    ("standard error", 'int main() { try { g(); } catch (const E& e) { std::fprintf(stderr, "%s", e.what()); } }'),
]


def flagged(code):
    with tempfile.NamedTemporaryFile("w", suffix=".cpp", delete=False) as f:
        f.write(code)
    try:
        return list(check.silent_catches(f.name))
    finally:
        os.unlink(f.name)


class CheckCatchesTest(unittest.TestCase):
    def test_silent_handlers_are_flagged(self):
        for name, code in SILENT:
            with self.subTest(name):
                self.assertEqual(len(flagged(code)), 1, code)

    def test_handlers_that_pass_the_failure_on_are_not(self):
        for name, code in HANDLED:
            with self.subTest(name):
                self.assertEqual(flagged(code), [], code)

    def test_the_line_and_head_of_a_flagged_handler(self):
        self.assertEqual(flagged("void f() {\n  try { g(); }\n  catch (const  E&) {}\n}"), [(3, "catch (const E&)")])


if __name__ == "__main__":
    unittest.main()
