#!/usr/bin/env python3
"""The name tables, their header generator (tools/name_table.cmake) and the call-site rewriter
(tools/name_call_sites.py), run on small trees of their own."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

ARGS = None


def write(root, relative, text):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8') as f:
        f.write(textwrap.dedent(text).lstrip('\n'))
    return path


def read(root, relative):
    with open(os.path.join(root, relative), encoding='utf-8') as f:
        return f.read()


def generate(table_path, header_path):
    return subprocess.run(
        [ARGS.cmake, '-DTABLE=' + table_path, '-DHEADER=' + header_path, '-DNAMESPACE=t',
         '-DTYPE=int', '-P', os.path.join(ARGS.root, 'tools/name_table.cmake')],
        capture_output=True, text=True)


class GeneratorTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.header = os.path.join(self.dir, 'out.h')

    def tearDown(self):
        shutil.rmtree(self.dir)

    def test_writes_one_constant_per_entry(self):
        table = write(self.dir, 'a.tsv', '''
            # a comment
            7\tSeven\tthe seventh, with a comma, and words

            12\tTwelve
            ''')
        result = generate(table, self.header)
        self.assertEqual(result.returncode, 0, result.stderr)
        header = read(self.dir, 'out.h')
        self.assertIn('namespace t {', header)
        self.assertIn('constexpr int Seven = 7;  // the seventh, with a comma, and words\n', header)
        self.assertIn('constexpr int Twelve = 12;\n', header)
        self.assertEqual(header.count('constexpr'), 2)

    def test_rejects_what_would_give_two_names_one_value(self):
        cases = {
            'number twice': ('1\tA\n2\tB\n1\tC\n', 'number 1 again'),
            'name twice': ('1\tA\n2\tA\n', 'name A again'),
            'leading zero': ('7\tA\n07\tB\n', 'leading zero'),
            'not an identifier': ('1\t2nd\n', 'not <number>'),
            'no name': ('1\n', 'not <number>'),
            'empty table': ('# nothing\n', 'no entries'),
        }
        for case, (table_text, message) in cases.items():
            with self.subTest(case):
                table = write(self.dir, 'bad.tsv', table_text)
                result = generate(table, self.header)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)

    def test_unchanged_table_leaves_the_header_untouched(self):
        table = write(self.dir, 'a.tsv', '1\tOne\n')
        self.assertEqual(generate(table, self.header).returncode, 0)
        os.utime(self.header, (1, 1))
        self.assertEqual(generate(table, self.header).returncode, 0)
        self.assertEqual(os.stat(self.header).st_mtime, 1)


class TreeTablesTest(unittest.TestCase):
    """The tables of the tree itself."""

    def numbers(self, relative):
        found = []
        for line in read(ARGS.root, relative).splitlines():
            if line and not line.startswith('#'):
                found.append(int(line.split('\t')[0]))
        return found

    def test_every_ui_text_has_a_name(self):
        texts = self.numbers('data/texts/en.txt')
        self.assertEqual(sorted(self.numbers('data/texts/text_names.tsv')), sorted(texts))

    def test_the_tree_tables_generate(self):
        with tempfile.TemporaryDirectory() as d:
            for table in ('mainwindow/control_ids.tsv', 'data/texts/text_names.tsv',
                          'model/undo_actions.tsv'):
                with self.subTest(table):
                    result = generate(os.path.join(ARGS.root, table), os.path.join(d, 'h.h'))
                    self.assertEqual(result.returncode, 0, result.stderr)


class RewriterTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        write(self.root, 'mainwindow/control_ids.tsv', '464\tUndoButton\tundo\n229\tZoomKnob\tz\n'
              '932\tFadeInCombo\tf\n')
        write(self.root, 'data/texts/text_names.tsv', '417\tSaveProjectBeforeExit\ts\n82\tOn\to\n'
              '83\tOff\to\n')
        write(self.root, 'model/undo_actions.tsv', '258\tStopBorder\tb\n262\tFreeBorder\tb\n'
              '174\tFadeInKind\tk\n')
        write(self.root, 'mainwindow/mainwindow.h', '''
            #include "mainwindow/control_ids.h"
            namespace ControlIds {
            constexpr ControlId undoButton = ctl::UndoButton;
            }  // namespace ControlIds
            ''')

    def tearDown(self):
        shutil.rmtree(self.root)

    def run_script(self, *extra):
        return subprocess.run(
            [sys.executable, os.path.join(ARGS.root, 'tools/name_call_sites.py'),
             '--root', self.root, *extra], capture_output=True, text=True)

    def test_names_the_numbers_and_only_those(self):
        write(self.root, 'app/a.cpp', '''
            #include "app/a.h"

            #include "gui/toolkit.h"
            #include "model/project_settings.h"

            void f(bool stopover, int id) {
              setKnobValue(mainControls, 229, 4645 - z);
              drawControlImage(mainWindow, mainControls, 464);
              selectOption(mainWindow, mainControls, 410 + tab);
              addButton(mainControls, 0, y, 110, 24, Fade, 464, nullptr);
              nextEvent(event, mainWindow, mainControls, 0);
              setKnobValue(mainControls, 999, 1);
              showControl(ControlIds::undoButton, 1);
              message(textOf(417), textOf(on ? 82 : 83), textOf(row == 6 ? 83 : 52 + row));
              pushUndo(stopover ? 258 : 262);
              pushUndo(id == 229 ? 258 : 262);
              chooseFade(174, 932, o.kind, o.time);
              onProjectCommand(Button, 464);
            }
            ''')
        result = self.run_script()
        self.assertEqual(result.returncode, 0, result.stderr)
        text = read(self.root, 'app/a.cpp')
        expected = [
            'setKnobValue(mainControls, ctl::ZoomKnob, 4645 - z);',
            'drawControlImage(mainWindow, mainControls, ctl::UndoButton);',
            # a sum, a creator's position and nextEvent's timeout are not ids
            'selectOption(mainWindow, mainControls, 410 + tab);',
            'addButton(mainControls, 0, y, 110, 24, Fade, 464, nullptr);',
            'nextEvent(event, mainWindow, mainControls, 0);',
            # an id the table does not name stays a number
            'setKnobValue(mainControls, 999, 1);',
            'showControl(ctl::UndoButton, 1);',
            'message(textOf(txt::SaveProjectBeforeExit), textOf(on ? txt::On : txt::Off), '
            'textOf(row == 6 ? txt::Off : 52 + row));',
            'pushUndo(stopover ? undo::StopBorder : undo::FreeBorder);',
            # the number in the condition is a control id, not an undo code
            'pushUndo(id == 229 ? undo::StopBorder : undo::FreeBorder);',
            'chooseFade(undo::FadeInKind, ctl::FadeInCombo, o.kind, o.time);',
            'onProjectCommand(Button, ctl::UndoButton);',
        ]
        for line in expected:
            self.assertIn(line, text)
        # The names headers join the include block in order; the own header stays on top.
        self.assertTrue(text.startswith('#include "app/a.h"\n\n#include "gui/text_names.h"\n'
                                        '#include "gui/toolkit.h"\n'
                                        '#include "mainwindow/control_ids.h"\n'
                                        '#include "model/project_settings.h"\n'
                                        '#include "model/undo_actions.h"\n'), text[:300])
        self.assertRegex(result.stdout, re.compile(r'^control\s+1 left as numbers', re.M))

    def test_second_run_changes_nothing(self):
        write(self.root, 'app/b.cpp', '''
            #include "gui/text_tables.h"
            const char16_t* t() { return textOf(417); }
            ''')
        self.assertEqual(self.run_script().returncode, 0)
        once = read(self.root, 'app/b.cpp')
        self.assertIn('textOf(txt::SaveProjectBeforeExit)', once)
        self.assertNotIn('text_names.h', once, 'the owner header already brings the names')
        check = self.run_script('--check')
        self.assertEqual(check.returncode, 0, check.stdout)
        self.assertEqual(read(self.root, 'app/b.cpp'), once)

    def test_check_reports_a_file_that_would_change(self):
        write(self.root, 'app/c.cpp', 'void g() { pushUndo(174); }\n')
        self.assertEqual(self.run_script('--check').returncode, 1)
        self.assertEqual(read(self.root, 'app/c.cpp'), 'void g() { pushUndo(174); }\n')

    def test_fixture_calls_only_in_main_window_fixture_tests(self):
        write(self.root, 'tests/mainwindow/p_test.cpp', '''
            TEST_F(MainWindowFixture, Zoom) { EXPECT_TRUE(shown(229)); control(464); list.control(229); }
            ''')
        write(self.root, 'tests/gui/q_test.cpp', 'TEST(Q, R) { EXPECT_TRUE(shown(229)); }\n')
        self.assertEqual(self.run_script().returncode, 0)
        self.assertIn('shown(ctl::ZoomKnob)); control(ctl::UndoButton); list.control(229)',
                      read(self.root, 'tests/mainwindow/p_test.cpp'))
        self.assertIn('shown(229)', read(self.root, 'tests/gui/q_test.cpp'))

    def test_declared_builders_name_their_id_and_text_arguments(self):
        write(self.root, 'mainwindow/pages/p.cpp', '''
            #include "mainwindow/mainwindow.h"
            namespace {
            void caption(ControlId id, int textNumber) {}
            void knob(ControlId id, int32_t minimum, int32_t maximum, int32_t value, ControlId lower,
                      ControlId raise, int32_t row = 0) {}
            void show(std::initializer_list<int32_t> ids, int32_t shown = 1) {}
            void captions(std::initializer_list<std::pair<int32_t, int>> labels) {}
            void at(int32_t id, int32_t x, int32_t y) {}
            void count(int32_t items) {}
            }
            void build(bool on) {
              caption(229, 417);
              knob(229, -464, 932, 464, 464, 932);
              show({229, 464, 932}, 0);
              captions({{464, 82}, {932, 83}});
              at(on ? 464 : 932, 229, 464);
              count(464);
              const ControlId pair[2] = {464, 932}, more[1] = {229};
              for (int32_t id : {229, 464}) at(id, 0, 0);
              showControl(mainControls, 0, 1);
            }
            struct Group {
              ControlId key;
              std::vector<std::pair<ControlId, ControlId>> ranges;
              int32_t rows;
            };
            const std::vector<Group> groups = {{229, {{229, 464}, {932, 932}}, 464}};
            const struct {
              ControlId toggle;
              int text;
            } rows[] = {{464, 82}, {932, 83}};
            const std::pair<ControlId, int> tips[] = {{229, 417}};
            void loops(int32_t id) {
              for (int32_t id = 229; id <= 464; ++id) at(id, 0, 0);
              if (id == 932 || id != 464 || id < 229) count(id);
            }
            ''')
        write(self.root, 'dialogs/d.cpp', '''
            void at(int32_t id, int32_t x, int32_t y) {}
            void f() { at(464, 0, 0); }
            ''')
        result = self.run_script()
        self.assertEqual(result.returncode, 0, result.stderr)
        text = read(self.root, 'mainwindow/pages/p.cpp')
        for line in [
            'caption(ctl::ZoomKnob, txt::SaveProjectBeforeExit);',
            # minimum, maximum and value are numbers even where they equal an id
            'knob(ctl::ZoomKnob, -464, 932, 464, ctl::UndoButton, ctl::FadeInCombo);',
            'show({ctl::ZoomKnob, ctl::UndoButton, ctl::FadeInCombo}, 0);',
            'captions({{ctl::UndoButton, txt::On}, {ctl::FadeInCombo, txt::Off}});',
            'at(on ? ctl::UndoButton : ctl::FadeInCombo, 229, 464);',
            'count(464);',
            'const ControlId pair[2] = {ctl::UndoButton, ctl::FadeInCombo}, more[1] = {ctl::ZoomKnob};',
            'for (int32_t id : {ctl::ZoomKnob, ctl::UndoButton}) at(id, 0, 0);',
            # structure tables by their fields' declarations: a plain int32_t stays a number
            '{{ctl::ZoomKnob, {{ctl::ZoomKnob, ctl::UndoButton}, '
            '{ctl::FadeInCombo, ctl::FadeInCombo}}, 464}};',
            'rows[] = {{ctl::UndoButton, txt::On}, {ctl::FadeInCombo, txt::Off}};',
            'tips[] = {{ctl::ZoomKnob, txt::SaveProjectBeforeExit}};',
            'for (int32_t id = ctl::ZoomKnob; id <= ctl::UndoButton; ++id)',
            'if (id == ctl::FadeInCombo || id != ctl::UndoButton || id < 229)',
        ]:
            self.assertIn(line, text)
        # Outside the main window's folder a builder's id may be another list's.
        self.assertIn('at(464, 0, 0);', read(self.root, 'dialogs/d.cpp'))

    def test_check_fails_on_a_number_its_table_does_not_name(self):
        cases = {
            'control id': ('mainwindow/a.cpp', 'void at(ControlId id, int32_t x) {}\n'
                           'void f() { at(999, 0); }\n', 0),
            'text number': ('mainwindow/b.cpp', 'void caption(ControlId id, int textNumber) {}\n'
                            'void f() { caption(ctl::ZoomKnob, 4711); }\n', 0),
            'undo code of the undo table': ('model/undo.cpp', 'void f() { define({23, 1}); }\n', 0),
            'a test may ask for a missing id': ('tests/app/t_test.cpp', 'TEST(T, U) { '
                                                'EXPECT_FALSE(command(Button, 0)); '
                                                'setKnobValue(mainControls, 999, 1); }\n', 1),
        }
        for case, (relative, text, passes) in cases.items():
            with self.subTest(case):
                path = write(self.root, relative, text)
                result = self.run_script('--check')
                self.assertEqual(result.returncode, 0 if passes else 1, result.stdout)
                os.remove(path)
        self.assertEqual(self.run_script('--check').returncode, 0)

    def test_count_reports_numbers_at_call_forms_per_folder(self):
        write(self.root, 'mainwindow/pages/p.cpp', '''
            void show(std::initializer_list<ControlId> ids) {}
            void f() { show({229, 464, 999}); show({ctl::ZoomKnob}); }
            ''')
        result = self.run_script('--count')
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertRegex(result.stdout, re.compile(r'^control\s+3 numbers', re.M))
        self.assertRegex(result.stdout, re.compile(r'^\s+mainwindow/pages/\s+3$', re.M))
        self.assertIn('show({229, 464, 999})', read(self.root, 'mainwindow/pages/p.cpp'))


class TreeCallSitesTest(unittest.TestCase):
    """The tree itself: every id, text and undo code at a call form is written by its name."""

    def test_every_number_at_a_call_form_is_named(self):
        result = subprocess.run(
            [sys.executable, os.path.join(ARGS.root, 'tools/name_call_sites.py'), '--check',
             '--root', ARGS.root], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0,
                         'run tools/name_call_sites.py, and add a row to the table for a number '
                         'it cannot name:\n' + result.stdout + result.stderr)


if __name__ == '__main__':
    parser = argparse.ArgumentParser()
    parser.add_argument('--cmake', default='cmake')
    parser.add_argument('--root', default=os.path.dirname(os.path.dirname(os.path.dirname(
        os.path.abspath(__file__)))))
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest)
