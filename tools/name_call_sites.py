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
  in mainwindow/: any call of a function whose declaration the file sees (its own or an included
  header's) at the arguments declared as control ids or text numbers: caption(id, text),
  knob(id, min, max, value, lower, raise), show({ids}), captions({{id, text}, ...}), at(id, x, y),
  moveControl(x, y, id) ...; also const ControlId arrays, for (... id : {ids}) lists, id == N,
  for (int32_t id = FIRST; id <= LAST; ++id), std::pair<ControlId, int> arrays, and the values
  of the file's own structures whose fields are ids or texts (by the fields' declarations)
Checked, not rewritten: the undo table's define({code, ...}) entries in model/ (its file writes
the names itself); every code there needs a name.
In textOf and pushUndo a number also counts where it is a whole branch of a ?: choice
(pushUndo(stopover ? 258 : 262)); numbers inside conditions or sums stay as they are.

A file that gets a name but includes neither the header that owns the numbers nor the names header
gets the names header included. The script only ever replaces numbers by names, so running it again
changes nothing, and it can be run on a tree that has changed since.

  tools/name_call_sites.py [--check | --count] [--verbose] [--root DIR] [paths...]

Without paths it walks the source folders of the tree. --check changes nothing and exits 1 when a
file would change or a number at a call form outside tests/ has no name in its table. --count
changes nothing and prints the numbers standing at call forms, per kind and folder. It prints
what it replaced per kind and what it left as a number. A 0 at a control-id argument means "no
control" and is left as it is.

Sections: the tables; the named call forms; calls read from their declarations (declarations,
structures); Rewriter; includes and the walk over the tree; main.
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


# ---- calls read from the declarations they call ------------------------------------------------
#
# In mainwindow/ the page and placement builders are small functions of their own files
# (caption(id, text), knob(id, min, max, value, lower, raise), show({ids}), at(id, x, y) ...).
# Which argument is a control id or a text number is read from the declaration the file sees (its
# own and those of the headers it includes): a parameter typed ControlId, an int parameter with an
# id's name (id, label, first, last, knob ...), a list of either, and an int parameter named as a
# text number. A call through a parameter that names the control list counts only when it passes
# mainControls, the list these tables name.

SIGNATURE_FOLDERS = ('mainwindow/',)
DECLARATION = re.compile(
    r'^[ \t]*(?:(?:static|inline|constexpr|extern)\s+)*'
    r'(?P<type>(?:const\s+)?[A-Za-z_][\w:]*(?:<[^;{}()]*>)?(?:\s*[*&]+\s*|\s+))'
    r'(?P<name>[A-Za-z_]\w*)\(', re.M)
NOT_A_TYPE = {'return', 'else', 'new', 'delete', 'case', 'goto', 'throw', 'if', 'while', 'for',
              'switch', 'sizeof', 'do', 'using', 'typedef'}
INT_TYPE = re.compile(r'^(?:const\s+)?(?:int|int32_t|ControlId)$')
ID_NAMES = {'id', 'label', 'first', 'last', 'knob', 'lower', 'raise', 'base', 'key'}
TEXT_NAMES = {'text', 'textNumber', 'titleText', 'headline', 'line1', 'line2', 'format'}
ID_LIST = re.compile(r'^(?:const\s+)?std::initializer_list<\s*(?:ControlId|int32_t)\s*>$')
CAPTION_LIST = re.compile(
    r'^(?:const\s+)?std::initializer_list<\s*std::pair<\s*(?:ControlId|int32_t)\s*,\s*int\s*>\s*>$')
LIST_TYPE = re.compile(r'^(?:const\s+)?(?:ControlList|Control)\s*\*$')
CALL = re.compile(r'(?<![\w.>:])(?P<fn>[A-Za-z_]\w*)\(')
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
# Arrays and loops over literal control ids: const ControlId name[N] = {...}, and
# for (ControlId id : {...}) / for (int32_t id : {...}).
ID_ARRAY = re.compile(r'\bControlId\s+\w+\s*\[\s*\w*\s*\]\s*=\s*\{')
ID_ARRAY_MORE = re.compile(r'\s*,\s*\w+\s*\[\s*\w*\s*\]\s*=\s*\{')
ID_LOOP = re.compile(r'\bfor\s*\(\s*(?:const\s+)?(?:ControlId|int32_t)\s+id\s*:\s*\{')
NUMBER = re.compile(r'^\d+$')
# Tables of structures: struct S { ControlId id; int text; ... }; S table[] = {{...}, ...}. A
# field counts as a parameter would; std::vector<ControlId> is a list of ids and
# std::vector<std::pair<ControlId, ControlId>> a list of id ranges.
STRUCT = re.compile(r'\bstruct\s+(?P<name>[A-Za-z_]\w*)?\s*\{')
ID_VECTOR = re.compile(r'^(?:const\s+)?std::vector<\s*ControlId\s*>$')
ID_RANGES = re.compile(r'^(?:const\s+)?std::vector<\s*std::pair<\s*ControlId\s*,\s*ControlId\s*>\s*>$')
# A control id compared with a number (id == N, e.id != N) and a loop over a range of them
# (for (int32_t id = FIRST; id <= LAST; ++id)).
ID_COMPARE = re.compile(r'(?<![\w.>])(?:\w+(?:\.|->))?id\s*[!=]=\s*(\d+)(?![\w.])')
ID_RANGE_LOOP = re.compile(
    r'\bfor\s*\(\s*(?:ControlId|int32_t)\s+id\s*=\s*(\d+)\s*;\s*id\s*<=\s*(\d+)\s*;')
# Arrays of (control id, text number) pairs: std::pair<ControlId, int> name[] = {...}.
CAPTION_ARRAY = re.compile(
    r'\bstd::pair<\s*ControlId\s*,\s*int\s*>\s+\w+\s*\[\s*\w*\s*\]\s*=\s*\{')
# An entry of the undo table (model/undo.cpp): define({code, group, ...}).
UNDO_TABLE = re.compile(r'\bdefine\(\{\s*(\d+)\s*,')


def call_end(text, open_paren):
    """Index of the ')' that closes the '(' at open_paren, braced lists inside included; -1 when
    a statement ends first."""
    depth = 0
    braces = 0
    for i in range(open_paren, len(text)):
        c = text[i]
        if c in '([':
            depth += 1
        elif c in ')]':
            depth -= 1
            if depth == 0:
                return i
        elif c == '{':
            braces += 1
        elif c == '}':
            braces -= 1
            if braces < 0:
                return -1
        elif c == ';' and braces == 0:
            return -1
    return -1


def split_arguments(text, start, end, angles=False):
    """(start, end) spans of the top-level comma-separated parts of text[start:end]; with angles,
    <> nest too (a parameter list's template types)."""
    opening, closing = ('([{<', ')]}>') if angles else ('([{', ')]}')
    spans = []
    depth = 0
    first = start
    for i in range(start, end):
        c = text[i]
        if c in opening:
            depth += 1
        elif c in closing:
            depth -= 1
        elif c == ',' and depth == 0:
            spans.append((first, i))
            first = i + 1
    if text[first:end].strip() or spans:
        spans.append((first, end))
    return spans


def parameter_kind(parameter):
    """'control', 'controls', 'captions', 'text', 'list' or None for one declared parameter."""
    declaration = parameter.split('=')[0].strip()
    m = re.match(r'^(?P<type>.*?)\s*(?P<name>\b[A-Za-z_]\w*)$', declaration)
    if not m or not m.group('type'):
        return None
    type_, name = m.group('type').strip(), m.group('name')
    if ID_LIST.match(type_) and name in ('ids', 'group'):
        return 'controls'
    if CAPTION_LIST.match(type_):
        return 'captions'
    if LIST_TYPE.match(type_) and name in ('list', 'controls'):
        return 'list'
    if ID_VECTOR.match(type_):
        return 'controls'
    if ID_RANGES.match(type_):
        return 'ranges'
    if not INT_TYPE.match(type_):
        return None
    if 'ControlId' in type_ or name in ID_NAMES:
        return 'control'
    if name in TEXT_NAMES:
        return 'text'
    return None


def declarations(text):
    """name -> list of (kinds per parameter, required count, variadic) declared in text."""
    found = collections.defaultdict(list)
    for m in DECLARATION.finditer(text):
        if m.group('type').strip() in NOT_A_TYPE:
            continue
        open_paren = m.end() - 1
        close = call_argument(text, open_paren)
        if close < 0:
            continue
        after = re.sub(r'^\s*(?:const|noexcept|override)\b', '', text[close + 1:close + 60]).lstrip()
        if not after or after[0] not in '{;':
            continue
        parts = [text[a:b].strip() for a, b in split_arguments(text, open_paren + 1, close, True)]
        if parts == ['void']:
            parts = []
        variadic = bool(parts) and '...' in parts[-1]
        required = sum(1 for p in parts if '=' not in p and '...' not in p)
        found[m.group('name')].append(([parameter_kind(p) for p in parts], required, variadic))
    return found


class Declarations:
    """The declarations a source file sees: its own and those of the headers it includes."""

    def __init__(self, root):
        self.root = root
        self.headers = {}

    def of_header(self, relative, seen):
        if relative in seen:
            return {}
        seen.add(relative)
        if relative not in self.headers:
            path = os.path.join(self.root, relative)
            if not os.path.exists(path):
                self.headers[relative] = ({}, [])
            else:
                text = open(path, encoding='utf-8').read()
                self.headers[relative] = (declarations(text), INCLUDE.findall(text))
        own, includes = self.headers[relative]
        merged = collections.defaultdict(list)
        for name, forms in own.items():
            merged[name].extend(forms)
        for include in includes:
            for name, forms in self.of_header(include, seen).items():
                merged[name].extend(f for f in forms if f not in merged[name])
        return merged

    def seen_by(self, text):
        merged = collections.defaultdict(list)
        for name, forms in declarations(text).items():
            merged[name].extend(forms)
        seen = set()
        for include in INCLUDE.findall(text):
            for name, forms in self.of_header(include, seen).items():
                merged[name].extend(f for f in forms if f not in merged[name])
        return merged


def argument_kinds(forms, count):
    """The kind of each of `count` arguments, where every declaration that fits agrees."""
    fitting = [kinds for kinds, required, variadic in forms
               if required <= count and (count <= len(kinds) or variadic)]
    if not fitting:
        return None
    result = []
    for i in range(count):
        at = {kinds[i] if i < len(kinds) else None for kinds in fitting}
        result.append(at.pop() if len(at) == 1 else None)
    return result


def brace_end(text, open_brace):
    """Index of the '}' that closes the '{' at open_brace, or -1."""
    depth = 0
    for i in range(open_brace, len(text)):
        if text[i] == '{':
            depth += 1
        elif text[i] == '}':
            depth -= 1
            if depth == 0:
                return i
    return -1


def struct_fields(body):
    """The kinds of a structure's fields in their order; an array field [N] of a scalar kind is a
    list of that kind, a nested structure an unknown field."""
    kinds = []
    depth = 0
    start = 0
    declarations_ = []
    for i, c in enumerate(body):
        if c == '{':
            depth += 1
        elif c == '}':
            depth -= 1
        elif c == ';' and depth == 0:
            declarations_.append(body[start:i])
            start = i + 1
    for declaration in declarations_:
        declaration = re.sub(r'//[^\n]*', '', declaration).strip()
        if not declaration or '(' in declaration or '{' in declaration:
            kinds.append(None)
            continue
        parts = [declaration[a:b].strip()
                 for a, b in split_arguments(declaration, 0, len(declaration), True)]
        m = re.match(r'^(?P<type>.*?)\s*\b(?P<name>[A-Za-z_]\w*)\s*(?P<dims>(?:\[[^\]]*\])*)$', parts[0])
        if not m:
            kinds.append(None)
            continue
        type_ = m.group('type')
        for i, part in enumerate(parts):
            field = m if i == 0 else re.match(
                r'^(?P<name>[A-Za-z_]\w*)\s*(?P<dims>(?:\[[^\]]*\])*)$', part)
            if not field:
                kinds.append(None)
                continue
            kind = parameter_kind('%s %s' % (type_, field.group('name')))
            if field.group('dims'):
                kind = 'controls' if kind == 'control' else None
            kinds.append(kind)
    return kinds


class Rewriter:
    def __init__(self, root):
        self.tables = {kind: read_table(root, t[0]) for kind, t in TABLES.items()}
        self.old_controls = old_control_names(root)
        self.replaced = collections.Counter()
        self.left = collections.defaultdict(collections.Counter)  # kind -> Counter of "n in file"
        self.found = collections.defaultdict(collections.Counter)  # kind -> Counter of folders
        self.declarations = Declarations(root)

    def name(self, kind, number):
        names = self.tables[kind]
        if number in names:
            return '%s::%s' % (TABLES[kind][1], names[number])
        return None

    def lookup(self, kind, number, path, replacing=True):
        """The name of a number found at a call site of its kind, counting it; None when the
        table has no name for it (it is counted as left)."""
        self.found[kind][os.path.dirname(path) or '.'] += 1
        name = self.name(kind, number)
        if name is None:
            self.left[kind]['%d in %s' % (number, path)] += 1
        elif replacing:
            self.replaced[kind] += 1
        return name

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
                name = self.lookup(kind, number, path)
                if name is None:
                    continue
                new_argument = new_argument[:start] + name + new_argument[end:]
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
                name = self.lookup(kind, number, path)
                if name is None:
                    out.append(part)
                    continue
                out.append(part.replace(str(number), name))
            return '%s(%s,' % (m.group('fn'), ','.join(out))
        return LEADING_CALL.sub(replace, text)

    def rewrite_id_call(self, pattern, text, path):
        def replace(m):
            number = int(m.group('n'))
            name = self.lookup('control', number, path)
            if name is None:
                return m.group(0)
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
            name = self.lookup('control', number, path)
            if name is None:
                return m.group(0)
            return '%s(%s%s' % (m.group('fn'), m.group('pre'), name)
        text = CONTROL_CALL.sub(replace, text)

        def replace_old(m):
            new = self.old_controls.get(m.group(1))
            if new is None:
                return m.group(0)
            self.replaced['control (older name)'] += 1
            return 'ctl::' + new
        return re.sub(r'\bControlIds::(\w+)', replace_old, text)

    # -- calls read from their declarations --------------------------------------------------

    def name_span(self, kind, text, start, end, path, edits):
        """Names the number text[start:end] as `kind`, adding the edit; 0 stands for "none"."""
        number = int(text[start:end])
        if number == 0 and number not in self.tables[kind]:
            return
        name = self.lookup(kind, number, path)
        if name is not None:
            edits.append((start, end, name))

    def name_argument(self, kind, text, start, end, path, edits):
        argument = text[start:end]
        inner = argument.strip()
        if kind in ('control', 'text'):
            for a, b in branch_numbers(argument):
                self.name_span(kind, text, start + a, start + b, path, edits)
            return
        if not (inner.startswith('{') and inner.endswith('}')):
            return
        open_brace = start + argument.index('{')
        close_brace = start + argument.rindex('}')
        for a, b in split_arguments(text, open_brace + 1, close_brace):
            element = text[a:b]
            if kind == 'controls':
                if NUMBER.match(element.strip()):
                    lead = len(element) - len(element.lstrip())
                    self.name_span('control', text, a + lead, a + len(element.rstrip()), path,
                                   edits)
            elif kind == 'captions':
                pair = element.strip()
                if not (pair.startswith('{') and pair.endswith('}')):
                    continue
                pair_open = a + element.index('{')
                pair_close = a + element.rindex('}')
                parts = split_arguments(text, pair_open + 1, pair_close)
                for part_kind, (c, d) in zip(('control', 'text'), parts):
                    self.name_argument(part_kind, text, c, d, path, edits)

    def name_element(self, kinds, text, open_brace, close_brace, path, edits):
        """Names the fields of one braced structure value {a, b, ...} by the fields' kinds."""
        for kind, (a, b) in zip(kinds, split_arguments(text, open_brace + 1, close_brace)):
            if kind == 'ranges':
                inner = text[a:b]
                if '{' not in inner:
                    continue
                start = a + inner.index('{')
                end = brace_end(text, start)
                for c, d in split_arguments(text, start + 1, end):
                    pair = text[c:d]
                    if '{' in pair:
                        pair_open = c + pair.index('{')
                        self.name_element(('control', 'control'), text, pair_open,
                                          brace_end(text, pair_open), path, edits)
            elif kind:
                self.name_argument(kind, text, a, b, path, edits)

    def name_struct_tables(self, text, path, edits):
        """Values of the file's own structures with id or text fields: single values, arrays
        and vectors of them, and an unnamed structure's array declared with it."""
        for m in STRUCT.finditer(text):
            body_end = brace_end(text, m.end() - 1)
            if body_end < 0:
                continue
            kinds = struct_fields(text[m.end():body_end])
            if not any(kinds):
                continue
            tables = []
            if m.group('name'):
                tables = [t.end() - 1 for t in re.finditer(
                    r'\b(?:std::vector<\s*%s\s*>|%s)\s+\w+\s*(\[[^\]]*\])?\s*=?\s*\{'
                    % (m.group('name'), m.group('name')), text)]
                single = {t.end() - 1 for t in re.finditer(
                    r'\b%s\s+\w+\s*=?\s*\{' % m.group('name'), text)}
            else:
                after = re.match(r'\s*\w+\s*(\[[^\]]*\])?\s*=?\s*\{', text[body_end + 1:])
                if after:
                    tables = [body_end + after.end()]
                single = {body_end + after.end()} if after and not after.group(1) else set()
            for open_brace in tables:
                close_brace = brace_end(text, open_brace)
                if close_brace < 0:
                    continue
                if open_brace in single:
                    self.name_element(kinds, text, open_brace, close_brace, path, edits)
                    continue
                for a, b in split_arguments(text, open_brace + 1, close_brace):
                    element = text[a:b]
                    if '{' in element:
                        element_open = a + element.index('{')
                        self.name_element(kinds, text, element_open,
                                          brace_end(text, element_open), path, edits)

    def rewrite_declared_calls(self, text, path):
        """Names the ids and texts of a main-window file: at the calls of the functions it sees
        declared, in its id arrays, id loops and comparisons, and in its structure tables."""
        forms = self.declarations.seen_by(text)
        edits = []
        for m in CALL.finditer(text):
            if m.group('fn') not in forms:
                continue
            open_paren = m.end() - 1
            close = call_end(text, open_paren)
            if close < 0:
                continue
            arguments = split_arguments(text, open_paren + 1, close)
            kinds = argument_kinds(forms[m.group('fn')], len(arguments))
            if not kinds:
                continue
            if any(kind == 'list' and text[a:b].strip() != 'mainControls'
                   for kind, (a, b) in zip(kinds, arguments)):
                continue  # another list's controls: not the main window's ids
            for kind, (a, b) in zip(kinds, arguments):
                if kind and kind != 'list':
                    self.name_argument(kind, text, a, b, path, edits)
        # Arrays of control ids and loops over a list of them.
        for pattern in (ID_ARRAY, ID_LOOP):
            for m in pattern.finditer(text):
                open_brace = m.end() - 1
                while True:
                    close_brace = text.find('}', open_brace)
                    if close_brace < 0:
                        break
                    self.name_argument('controls', text, open_brace, close_brace + 1, path, edits)
                    more = ID_ARRAY_MORE.match(text, close_brace + 1) if pattern is ID_ARRAY else None
                    if not more:
                        break
                    open_brace = more.end() - 1
        for m in CAPTION_ARRAY.finditer(text):
            close_brace = brace_end(text, m.end() - 1)
            if close_brace > 0:
                self.name_argument('captions', text, m.end() - 1, close_brace + 1, path, edits)
        self.name_struct_tables(text, path, edits)
        for pattern in (ID_COMPARE, ID_RANGE_LOOP):
            for m in pattern.finditer(text):
                for group in range(1, pattern.groups + 1):
                    self.name_span('control', text, m.start(group), m.end(group), path, edits)
        done = set()
        for start, end, name in sorted(edits, reverse=True):
            if (start, end) in done:
                continue
            done.add((start, end))
            text = text[:start] + name + text[end:]
        return text

    def check_undo_table(self, text, path):
        """The undo table's own entries, define({code, ...}) in model/: every code needs its
        name. The table's file writes them itself, so they are looked up, not rewritten."""
        for m in UNDO_TABLE.finditer(text):
            self.lookup('undo', int(m.group(1)), path, replacing=False)

    def rewrite(self, text, path):
        if path.replace(os.sep, '/').startswith('model/'):
            self.check_undo_table(text, path)
        if path.replace(os.sep, '/').startswith(SIGNATURE_FOLDERS):
            text = self.rewrite_declared_calls(text, path)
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


def unnamed_in_program(left):
    """The numbers left without a name outside tests/ (a test may use an id that no control has,
    to see that nothing answers it)."""
    return {where: count for where, count in left.items()
            if not where.split(' in ', 1)[1].replace(os.sep, '/').startswith('tests/')}


def print_counts(rewriter):
    """Numbers found at the call forms, per kind and folder (whether or not the table names
    them): what a run would replace plus what it must leave."""
    for kind in ('control', 'text', 'undo'):
        found = rewriter.found[kind]
        print('%-8s %6d numbers at call forms' % (kind, sum(found.values())))
        tops = collections.Counter()
        for folder, count in found.items():
            tops[folder.replace(os.sep, '/').split('/')[0]] += count
        for top, count in sorted(tops.items()):
            print('  %-40s %6d' % (top + '/', count))
            for folder, n in sorted(found.items()):
                folder = folder.replace(os.sep, '/')
                if folder != top and folder.split('/')[0] == top:
                    print('    %-38s %6d' % (folder + '/', n))


def main():
    """Rewrites (or with --check / --count only inspects) the tree and reports per kind."""
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--root', default=ROOT, help='the source tree (default: this script\'s)')
    parser.add_argument('--check', action='store_true',
                        help='change nothing; exit 1 when a file would change or a number at a '
                             'call form outside tests/ has no name in its table')
    parser.add_argument('--count', action='store_true',
                        help='change nothing; print the numbers at call forms per folder')
    parser.add_argument('--verbose', action='store_true', help='list every number left')
    parser.add_argument('paths', nargs='*')
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    rewriter = Rewriter(root)
    changed = []
    write = not (args.check or args.count)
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
            if write:
                with open(path, 'w', encoding='utf-8') as f:
                    f.write(text)
    if args.count:
        print_counts(rewriter)
        return 0
    for kind in ('control', 'control (older name)', 'text', 'undo'):
        print('%-22s %5d replaced' % (kind, rewriter.replaced[kind]))
    unnamed = 0
    for kind in ('control', 'text', 'undo'):
        left = rewriter.left[kind]
        print('%-22s %5d left as numbers (no name in the table)' % (kind, sum(left.values())))
        in_program = unnamed_in_program(left)
        unnamed += len(in_program)
        for where, count in sorted(left.items()):
            if args.verbose or (args.check and where in in_program):
                print('    %s %s (%d)' % (kind, where, count))
    print('%d files %s' % (len(changed), 'changed' if write else 'would change'))
    if args.check:
        for relative in changed:
            print('    would change: %s' % relative)
    return 1 if args.check and (changed or unnamed) else 0


if __name__ == '__main__':
    sys.exit(main())
