#!/usr/bin/env python3
"""The checker of long file-local functions and big files (tools/long_functions.py), run on small
sources and trees of its own."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ARGS = None
checker = None


def load_checker():
    sys.path.insert(0, os.path.join(ARGS.root, 'tools'))
    sys.dont_write_bytecode = True  # no cache folder in the source tree
    import long_functions
    return long_functions


def body(lines):
    """A function body of `lines` lines in all, head and closing brace included."""
    return '\n'.join(['  x += %d;' % k for k in range(lines - 2)])


def function(head, lines, inner=None):
    return '%s {\n%s\n}\n' % (head, inner if inner is not None else body(lines))


def findings(text, min_lines=40):
    path = os.path.join(tempfile.mkdtemp(), 'a.cpp')
    try:
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text)
        return checker.check_file(path, min_lines, 800)
    finally:
        shutil.rmtree(os.path.dirname(path))


def reported(text, min_lines=40):
    return [(f[2], f[3]) for f in findings(text, min_lines) if f[0] == 'function']


class FunctionTest(unittest.TestCase):
    def test_which_functions_are_reported(self):
        long_body = function('void f()', 40)
        cases = [
            ('static, no comment', 'static ' + long_body, [('f', 40)]),
            ('anonymous namespace', 'namespace {\n' + long_body + '}\n', [('f', 40)]),
            ('inside a named namespace', 'namespace a {\nnamespace {\n' + long_body + '}\n}\n',
             [('f', 40)]),
            ('external function', 'namespace a {\n' + long_body + '}\n', []),
            ('static with a comment', '// Adds.\nstatic ' + long_body, []),
            ('comment, then a blank line', '/* Adds. */\n\nstatic ' + long_body, []),
            ('a divider is not a comment', '// ---- part ----\n\nstatic ' + long_body, [('f', 40)]),
            ('a trailing comment of code is not one', 'int y;  // y\nstatic ' + long_body,
             [('f', 40)]),
            ('one line short', 'static ' + function('void f()', 39), []),
            ('member of a local class', 'namespace {\nstruct S {\n  ' + long_body + '};\n}\n', []),
            ('static member function', 'struct S {\n  static ' + long_body + '};\n', []),
            ('lambda at namespace scope',
             'namespace {\nauto f = [](int) ' + '{\n%s\n};\n}\n' % body(40), []),
            ('qualifiers and trailing return',
             'namespace {\nauto f(int a = 3) noexcept -> int ' + '{\n%s\n}\n}\n' % body(40),
             [('f', 40)]),
        ]
        for name, text, expected in cases:
            with self.subTest(name):
                self.assertEqual(reported(text), expected)

    def test_template_head_starts_at_its_template_line(self):
        text = 'namespace {\n// Picks.\ntemplate <typename T>\nT pick(T a)' + \
               ' {\n%s\n}\n}\n' % body(40)
        self.assertEqual(reported(text), [])
        bare = 'namespace {\ntemplate <typename T>\nT pick(T a) {\n%s\n}\n}\n' % body(40)
        self.assertEqual(reported(bare), [('pick', 41)])

    def test_braces_in_literals_and_comments_do_not_count(self):
        # Each body holds braces that are not code; were they counted, the first function
        # would run into the second and the lengths would be wrong.
        inner = '\n'.join([
            '  char a = \'{\', b = u\'}\', c = \'\\\'\';',
            '  const char* s = "}}{ \\" }";',
            '  const char* r = R"x(})" { )x";',
            '  int n = 1\'000\'000;  // } a brace in a comment',
            '  /* { */',
            '#define BRACE {',
        ] + ['  x += %d;' % k for k in range(34)])
        text = 'static ' + function('void f()', 0, inner) + 'static ' + function('void g()', 45)
        self.assertEqual(reported(text), [('f', 42), ('g', 45)])

    def test_the_line_of_a_finding_is_its_head(self):
        text = '#include <x>\n\nnamespace {\n\nvoid f()' + ' {\n%s\n}\n}\n' % body(50)
        found = [f for f in findings(text) if f[0] == 'function']
        self.assertEqual(found, [('function', 5, 'f', 50)])

    def test_threshold_is_an_option(self):
        self.assertEqual(reported('static ' + function('void f()', 12), min_lines=12), [('f', 12)])
        self.assertEqual(reported('static ' + function('void f()', 11), min_lines=12), [])


class IndexTest(unittest.TestCase):
    def test_big_files_need_an_index(self):
        filler = ''.join('int v%d;\n' % k for k in range(801))
        cases = [
            ('no index', '// A unit.\n' + filler, True),
            ('Sections line', '// A unit.\n//\n// Sections: a; b.\n' + filler, False),
            ('Index list', '// A unit.\n//\n// Index\n//   1. a\n' + filler, False),
            ('Index after the includes', '// A unit.\n#include <x>\n\n// Index\n' + filler, False),
            ('the word in passing is no index', '// A unit; see the index of b.\n' + filler, True),
            ('800 lines', ''.join('int v%d;\n' % k for k in range(800)), False),
        ]
        for name, text, missing in cases:
            with self.subTest(name):
                self.assertEqual(any(f[0] == 'index' for f in findings(text)), missing)


class TreeTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.root)

    def write(self, relative, text):
        path = os.path.join(self.root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text)

    def run_checker(self, *extra):
        return subprocess.run(
            [sys.executable, os.path.join(ARGS.root, 'tools/long_functions.py'), '--root',
             self.root] + list(extra), capture_output=True, text=True)

    def test_walks_the_program_and_benchmarks_not_tests_or_builds(self):
        long_static = 'static ' + function('void f()', 45)
        self.write('app/a.cpp', long_static)
        self.write('gui/b.h', '// Says.\n' + long_static)
        self.write('tests/app/a_test.cpp', long_static)
        self.write('bench/a_bench.cpp', long_static)
        self.write('build/CMakeCache.txt', '')
        self.write('build/gen/c.cpp', long_static)
        self.write('app/notes.txt', long_static)
        result = self.run_checker()
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout.splitlines(),
                         ['app/a.cpp:1: f (45 lines) has no comment before it',
                          'bench/a_bench.cpp:1: f (45 lines) has no comment before it'])

    def test_count_mode_and_a_clean_tree(self):
        self.write('app/a.cpp', 'static ' + function('void f()', 45))
        self.write('app/big.cpp', ''.join('int v%d;\n' % k for k in range(900)))
        result = self.run_checker('--count')
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout, 'functions without comment: 1\nfiles without index: 1\n')
        self.write('app/a.cpp', '// Does.\nstatic ' + function('void f()', 45))
        self.write('app/big.cpp',
                   '// Sections: one.\n' + ''.join('int v%d;\n' % k for k in range(900)))
        result = self.run_checker('--count')
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stdout, 'functions without comment: 0\nfiles without index: 0\n')
        self.assertEqual(self.run_checker().returncode, 0)

    def test_given_paths_are_checked_alone(self):
        self.write('app/a.cpp', 'static ' + function('void f()', 45))
        self.write('app/b.cpp', 'static ' + function('void g()', 45))
        result = self.run_checker(os.path.join(self.root, 'app/b.cpp'))
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout.splitlines(),
                         ['app/b.cpp:1: g (45 lines) has no comment before it'])


if __name__ == '__main__':
    parser = argparse.ArgumentParser()
    parser.add_argument('--root', default=os.path.dirname(os.path.dirname(os.path.dirname(
        os.path.abspath(__file__)))))
    ARGS, rest = parser.parse_known_args()
    checker = load_checker()
    unittest.main(argv=[sys.argv[0]] + rest)
