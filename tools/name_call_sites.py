#!/usr/bin/env python3
"""Writes the names of control ids, UI text numbers and undo action codes at their call sites.

The names come from the three tables that the build also turns into headers:
  mainwindow/control_ids.tsv  -> ctl::   (mainwindow/control_ids.h)
  data/texts/text_names.tsv   -> txt::   (gui/text_names.h)
  model/undo_actions.tsv      -> undo::  (model/undo_actions.h)

Call sites rewritten (a number only when its table names it):
  f(mainControls, N ...), f(mainWindow, mainControls, N ...)  the id argument of a control-list call
                                         (not the add* creators, resetCombo or nextEvent, whose next
                                         argument is a position or a timeout)
  callKnobHandler(N, ...), runKnobHandler(N, ...)   a knob id
  onProjectCommand(Button, N) and the other on...Command / on...Control(kind, N)   a control id
  chooseFade, chooseAutoRotate, setFromSwitch, stepValue(U, N, ...)   an undo code and a control id
  control(N), shown(N) in tests that use MainWindowFixture   a control id
  ControlIds::oldName                    the older names of a few controls
  textOf(N), textOfLanguage(N, ...)      a text number
  pushUndo(N)                            an undo code
In textOf and pushUndo a number also counts where it is a whole branch of a ?: choice
(pushUndo(stopover ? 258 : 262)); numbers inside conditions or sums stay as they are.

A file that gets a name but includes neither the header that owns the numbers nor the names header
gets the names header included. The script only ever replaces numbers by names, so running it again
changes nothing, and it can be run on a tree that has changed since.

  tools/name_call_sites.py [--check] [--root DIR] [paths...]

Without paths it walks the source folders of the tree. --check changes nothing and exits 1 when a
file would change. It prints what it replaced per kind and what it left as a number.
"""

import argparse
import collections
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

TABLES = {
    # kind: (table, namespace, names header, headers that already bring the names)
    'control': ('mainwindow/control_ids.tsv', 'ctl', 'mainwindow/control_ids.h',
                ('mainwindow/mainwindow.h', 'mainwindow/control_ids.h')),
    'text': ('data/texts/text_names.tsv', 'txt', 'gui/text_names.h',
             ('gui/text_tables.h', 'gui/text_names.h')),
    'undo': ('model/undo_actions.tsv', 'undo', 'model/undo_actions.h',
             ('model/undo.h', 'model/undo_actions.h')),
}

# Folders that hold no call sites (build output, fetched data, version control).
SKIP_DIRS = {'.git', 'build', '.downloads', 'Testing', 'node_modules'}
SOURCE_SUFFIXES = ('.cpp', '.h', '.hpp', '.cc', '.inc')

# Control-list calls whose argument after the list is not a control id.
NOT_AN_ID_CALL = re.compile(r'^(add[A-Z]\w*|resetCombo|nextEvent)$')


def read_table(root, relative):
    names = {}
    with open(os.path.join(root, relative), encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if not line or line.startswith('#'):
                continue
            parts = line.split('\t')
            names[int(parts[0])] = parts[1]
    return names


def old_control_names(root):
    """ControlIds::oldName -> ctl:: name, read from the alias block in mainwindow.h."""
    path = os.path.join(root, 'mainwindow/mainwindow.h')
    if not os.path.exists(path):
        return {}
    text = open(path, encoding='utf-8').read()
    m = re.search(r'namespace ControlIds \{(.*?)\}  // namespace ControlIds', text, re.S)
    if not m:
        return {}
    return dict(re.findall(r'(\w+) = ctl::(\w+)', m.group(1)))


CONTROL_CALL = re.compile(
    r'\b(?P<fn>[A-Za-z_]\w*)\((?P<pre>\s*(?:mainWindow,\s*)?mainControls,\s*)(?P<n>\d+)(?=\s*[,)])')
# Calls whose leading literal arguments are, in order, of these kinds.
LEADING_ARGUMENTS = {
    'callKnobHandler': ('control',),
    'runKnobHandler': ('control',),
    'chooseFade': ('undo', 'control'),
    'chooseAutoRotate': ('undo', 'control'),
    'setFromSwitch': ('undo', 'control'),
    'stepValue': ('undo', 'control'),
}
LEADING_CALL = re.compile(r'\b(?P<fn>%s)\((?P<args>\s*\d+\s*,(?:\s*\d+\s*,)?)'
                          % '|'.join(LEADING_ARGUMENTS))
# The main window's command handlers: on...Command(kind, id) and on...Control(kind, id), with the
# control kind written as its name.
CONTROL_KINDS = ('Button|Slider|Toggle|GridPicker|PlainButton|OptionButton|Area|MouseArea|'
                 'DragSource|Label|ScrollBar|Combo|RotaryKnob|HoverArea|DragArea|TextField|'
                 'RelativeDrag|Tab')
PROJECT_COMMAND = re.compile(r'\b(?P<fn>on[A-Z]\w*(?:Command|Control))\((?P<pre>\s*(?:%s),\s*)'
                             r'(?P<n>\d+)(?=\s*\))' % CONTROL_KINDS)
FIXTURE_CALL = re.compile(r'(?<![\w.>:])(?P<fn>control|shown)\((?P<pre>)(?P<n>\d+)(?=\s*\))')
TEXT_CALL = re.compile(r'\b(?P<fn>textOf|textOfLanguage)\(')
UNDO_CALL = re.compile(r'\b(?P<fn>pushUndo)\(')
# A number that is a whole branch of the argument: the argument itself, or after ? or : and
# before : or the closing parenthesis (only inside the call's own parentheses, depth 0 or a
# parenthesised choice).
BRANCH_NUMBER = re.compile(r'(?<![\w.])(\d+)(?![\w.])')


def call_argument(text, open_paren):
    """End index (of the closing parenthesis) of the call whose '(' is at open_paren, or -1."""
    depth = 0
    i = open_paren
    while i < len(text):
        c = text[i]
        if c == '(':
            depth += 1
        elif c == ')':
            depth -= 1
            if depth == 0:
                return i
        elif c in ';{}':
            return -1
        i += 1
    return -1


def branch_numbers(argument):
    """Spans (start, end) of numbers in `argument` that stand as the whole argument or as a whole
    branch of a ?: choice in it."""
    spans = []
    for m in BRANCH_NUMBER.finditer(argument):
        before = argument[:m.start()].rstrip()
        after = argument[m.end():].lstrip()
        single_colon_before = before.endswith(':') and not before.endswith('::')
        single_colon_after = after.startswith(':') and not after.startswith('::')
        ok_before = before in ('', '(') or before.endswith('?') or single_colon_before
        ok_after = after in ('', ')') or after.startswith(')') or single_colon_after
        if ok_before and ok_after:
            spans.append((m.start(), m.end()))
    return spans


class Rewriter:
    def __init__(self, root):
        self.tables = {kind: read_table(root, t[0]) for kind, t in TABLES.items()}
        self.old_controls = old_control_names(root)
        self.replaced = collections.Counter()
        self.left = collections.defaultdict(collections.Counter)  # kind -> Counter of "n in file"

    def name(self, kind, number):
        names = self.tables[kind]
        if number in names:
            return '%s::%s' % (TABLES[kind][1], names[number])
        return None

    def rewrite_calls(self, text, pattern, kind, path, first_argument_only):
        out = []
        pos = 0
        for m in pattern.finditer(text):
            if m.start() < pos:
                continue
            open_paren = m.end() - 1
            close = call_argument(text, open_paren)
            if close < 0:
                continue
            argument = text[open_paren + 1:close]
            if first_argument_only:
                # textOfLanguage(N, language): only the first argument is a text number.
                depth = 0
                for i, c in enumerate(argument):
                    if c in '([':
                        depth += 1
                    elif c in ')]':
                        depth -= 1
                    elif c == ',' and depth == 0:
                        argument = argument[:i]
                        break
            new_argument = argument
            for start, end in reversed(branch_numbers(argument)):
                number = int(argument[start:end])
                name = self.name(kind, number)
                if name is None:
                    self.left[kind]['%d in %s' % (number, path)] += 1
                    continue
                new_argument = new_argument[:start] + name + new_argument[end:]
                self.replaced[kind] += 1
            out.append(text[pos:open_paren + 1])
            out.append(new_argument)
            pos = open_paren + 1 + len(argument)
        out.append(text[pos:])
        return ''.join(out)

    def rewrite_leading(self, text, path):
        def replace(m):
            kinds = LEADING_ARGUMENTS[m.group('fn')]
            parts = m.group('args').split(',')[:-1]
            out = []
            for kind, part in zip(kinds, parts):
                number = int(part)
                name = self.name(kind, number)
                if name is None:
                    self.left[kind]['%d in %s' % (number, path)] += 1
                    out.append(part)
                    continue
                self.replaced[kind] += 1
                out.append(part.replace(str(number), name))
            return '%s(%s,' % (m.group('fn'), ','.join(out))
        return LEADING_CALL.sub(replace, text)

    def rewrite_id_call(self, pattern, text, path):
        def replace(m):
            number = int(m.group('n'))
            name = self.name('control', number)
            if name is None:
                self.left['control']['%d in %s' % (number, path)] += 1
                return m.group(0)
            self.replaced['control'] += 1
            return '%s(%s%s' % (m.group('fn'), m.group('pre'), name)
        return pattern.sub(replace, text)

    def rewrite_controls(self, text, path):
        text = self.rewrite_leading(text, path)
        text = self.rewrite_id_call(PROJECT_COMMAND, text, path)
        if 'MainWindowFixture' in text:
            text = self.rewrite_id_call(FIXTURE_CALL, text, path)

        def replace(m):
            if NOT_AN_ID_CALL.match(m.group('fn')):
                return m.group(0)
            number = int(m.group('n'))
            name = self.name('control', number)
            if name is None:
                self.left['control']['%d in %s' % (number, path)] += 1
                return m.group(0)
            self.replaced['control'] += 1
            return '%s(%s%s' % (m.group('fn'), m.group('pre'), name)
        text = CONTROL_CALL.sub(replace, text)

        def replace_old(m):
            new = self.old_controls.get(m.group(1))
            if new is None:
                return m.group(0)
            self.replaced['control (older name)'] += 1
            return 'ctl::' + new
        return re.sub(r'\bControlIds::(\w+)', replace_old, text)

    def rewrite(self, text, path):
        text = self.rewrite_controls(text, path)
        text = self.rewrite_calls(text, TEXT_CALL, 'text', path, True)
        text = self.rewrite_calls(text, UNDO_CALL, 'undo', path, False)
        return text


def add_includes(text, original):
    """Includes the names header a file now uses unless it already includes an owner."""
    includes = set(re.findall(r'^\s*#\s*include\s+"([^"]+)"', text, re.M))
    wanted = []
    for kind, (_, namespace, header, owners) in TABLES.items():
        uses_now = re.search(r'\b%s::\w' % namespace, text)
        used_before = re.search(r'\b%s::\w' % namespace, original)
        if uses_now and not used_before and not includes.intersection(owners):
            wanted.append(header)
    if not wanted:
        return text
    lines = text.split('\n')
    last_quoted = max((i for i, l in enumerate(lines) if re.match(r'\s*#\s*include\s+"', l)),
                      default=None)
    if last_quoted is None:
        last_quoted = max((i for i, l in enumerate(lines) if re.match(r'\s*#\s*include\s+<', l)),
                          default=None)
    if last_quoted is None:
        return text  # no include block to join: leave it to the owner header it already gets
    # Put each new include where it sorts among the quoted includes, leaving the others be.
    for header in wanted:
        line = '#include "%s"' % header
        # The last block of quoted includes (a file's own header often stands alone above it).
        quoted = []
        i = max((i for i, l in enumerate(lines) if re.match(r'\s*#\s*include\s+"', l)),
                default=-1)
        while i >= 0 and re.match(r'\s*#\s*include\s+"', lines[i]):
            quoted.insert(0, i)
            i -= 1
        if not quoted:
            lines.insert(last_quoted + 1, line)
            continue
        later = [i for i in quoted if lines[i].split('"')[1] > header]
        lines.insert(later[0] if later else quoted[-1] + 1, line)
    return '\n'.join(lines)


def source_files(root, paths):
    for p in paths or [root]:
        if os.path.isdir(p):
            yield from walk(p)
        else:
            yield p


def walk(top):
    for dirpath, dirnames, filenames in os.walk(top):
        dirnames[:] = sorted(d for d in dirnames if d not in SKIP_DIRS and not d.startswith('build'))
        for f in sorted(filenames):
            if f.endswith(SOURCE_SUFFIXES):
                yield os.path.join(dirpath, f)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--root', default=ROOT, help='the source tree (default: this script\'s)')
    parser.add_argument('--check', action='store_true', help='change nothing; exit 1 on a change')
    parser.add_argument('--verbose', action='store_true', help='list every number left')
    parser.add_argument('paths', nargs='*')
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    rewriter = Rewriter(root)
    changed = []
    for path in source_files(root, args.paths):
        relative = os.path.relpath(path, root)
        # The generated headers and the generator's own tables are not call sites.
        if relative.startswith('data/texts/make_text_tables'):
            continue
        with open(path, encoding='utf-8') as f:
            original = f.read()
        text = rewriter.rewrite(original, relative)
        text = add_includes(text, original)
        if text != original:
            changed.append(relative)
            if not args.check:
                with open(path, 'w', encoding='utf-8') as f:
                    f.write(text)
    for kind in ('control', 'control (older name)', 'text', 'undo'):
        print('%-22s %5d replaced' % (kind, rewriter.replaced[kind]))
    for kind in ('control', 'text', 'undo'):
        left = rewriter.left[kind]
        print('%-22s %5d left as numbers (no name in the table)' % (kind, sum(left.values())))
        if args.verbose:
            for where, count in sorted(left.items()):
                print('    %s (%d)' % (where, count))
    print('%d files %s' % (len(changed), 'would change' if args.check else 'changed'))
    return 1 if args.check and changed else 0


if __name__ == '__main__':
    sys.exit(main())
