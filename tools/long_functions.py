#!/usr/bin/env python3
"""Lists the long file-local functions that have no comment before them, and the big files that
have no section index at the top.

A file-local function is one defined at namespace scope inside an anonymous namespace, or declared
`static` there. It is long from --lines lines on (head to closing brace, default 40). Its comment is
the nearest non-blank line above its head: a `//` or `/* */` comment line, but not a section divider
(`// ---- name ----`), which names a part of the file rather than says what the function does.

A file is big over --big-file lines (default 800); its section index is an "Index" or "Sections:"
comment line among its first lines.

  tools/long_functions.py [--root DIR] [--lines N] [--big-file N] [--count] [paths...]

Without paths it walks the program's C++ sources (.cpp, .cc, .h, .hpp): every folder of the tree
but the tests and build folders. It prints one line per finding (file:line, the
function and its length); --count prints only the two counts. Either way it exits 1 when there is a finding, 0 when there is none.
"""

import argparse
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_ENDINGS = ('.cpp', '.cc', '.h', '.hpp')
LEFT_OUT_FOLDERS = ('tests',)  # top-level folders that are not the program
INDEX_LINE = re.compile(r'^\s*//\s*(Index\b|Sections:)')
INDEX_SEARCH_LINES = 60
DIVIDER = re.compile(r'^\s*//\s*(-{3,}|={3,})')
CONTROL_WORDS = {'if', 'for', 'while', 'switch', 'catch', 'do', 'else', 'try', 'return'}
TYPE_WORDS = ('class', 'struct', 'union', 'enum')


def is_digit_separator(text, i):
    """Whether the quote at i sits inside a number (1'000'000), not opening a character literal
    (u'x' has a letter before the quote too)."""
    k = i
    while k and (text[k - 1].isalnum() or text[k - 1] in "'."):
        k -= 1
    return k < i and text[k].isdigit()


def blank_out(text):
    """The text with comments, string and character literals and preprocessor lines replaced by
    spaces, newlines kept, so that braces and parentheses in it are the code's own and every offset
    keeps its line."""
    out = list(text)
    i = 0
    n = len(text)
    line_start = True

    def clear(a, b):
        for k in range(a, b):
            if out[k] != '\n':
                out[k] = ' '

    while i < n:
        c = text[i]
        if line_start and c in ' \t':
            i += 1
            continue
        if line_start and c == '#':
            # A directive runs to the end of the line, continued by a trailing backslash.
            j = i
            while j < n:
                if text[j] == '\n' and text[j - 1] != '\\':
                    break
                j += 1
            clear(i, j)
            i = j
            continue
        line_start = False
        if c == '\n':
            line_start = True
            i += 1
        elif text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            clear(i, j)
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            clear(i, j)
            i = j
        elif (c == 'R' and text.startswith('"', i + 1)
              and not (i and (text[i - 1].isalnum() or text[i - 1] == '_'))):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                i += 1
                continue
            end = text.find(')' + m.group(1) + '"', i + m.end())
            j = n if end < 0 else end + len(m.group(1)) + 2
            clear(i, j)
            i = j
        elif c in '"\'':
            if c == "'" and is_digit_separator(text, i):
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            clear(i, min(j + 1, n))
            i = j + 1
        else:
            i += 1
    return ''.join(out)


def classify(head):
    """What a brace opens, from the code since the previous ; { or }: 'namespace' (named or not),
    'anonymous', 'type', 'function' (with its name and whether it is static) or 'other'."""
    words = head.split()
    if not words:
        return ('other', None, False)
    if words[0] == 'namespace' or (words[0] == 'inline' and words[1:2] == ['namespace']):
        named = [w for w in words if w not in ('inline', 'namespace')]
        return ('namespace' if named else 'anonymous', None, False)
    if words[0] == 'extern' and len(words) == 1:
        return ('namespace', None, False)  # extern "C" { (the string is blanked)
    flat = ' '.join(words)
    if words[0] in CONTROL_WORDS:
        return ('other', None, False)
    body_head = re.sub(r'^template\s*<.*?>\s*', '', flat)
    first_paren = body_head.find('(')
    before = body_head if first_paren < 0 else body_head[:first_paren]
    if any(re.search(r'\b%s\b' % w, before) for w in TYPE_WORDS) and first_paren < 0:
        return ('type', None, False)
    if first_paren < 0 or '=' in before.replace('operator', ''):
        return ('other', None, False)
    # The head ends with the parameter list, perhaps followed by qualifiers or a trailing return.
    depth = 0
    close = -1
    for k in range(first_paren, len(body_head)):
        ch = body_head[k]
        if ch == '(':
            depth += 1
        elif ch == ')':
            depth -= 1
            if depth == 0:
                close = k
                break
    if close < 0:
        return ('other', None, False)
    tail = body_head[close + 1:].strip()
    qualifiers = r'^((const|noexcept(\s*\(.*\))?|override|final|&&?)\s*)*(->.*)?$'
    if tail and not re.match(qualifiers, tail):
        return ('other', None, False)
    name_match = re.search(r'([A-Za-z_~][\w:~]*(?:\s*operator\s*\S+)?)\s*$', before)
    if not name_match:
        return ('other', None, False)
    name = name_match.group(1).strip()
    if name in CONTROL_WORDS or name.split('::')[-1] in CONTROL_WORDS:
        return ('other', None, False)
    is_static = re.search(r'(^|\s)static\s', before) is not None
    return ('function', name, is_static)


def line_of(offsets, position):
    """The 1-based line of a character offset, from the sorted offsets of the line starts."""
    lo, hi = 0, len(offsets) - 1
    while lo < hi:
        mid = (lo + hi + 1) // 2
        if offsets[mid] <= position:
            lo = mid
        else:
            hi = mid - 1
    return lo + 1


def file_local_functions(text):
    """(name, first line, last line) of each function defined at namespace scope in an anonymous
    namespace or declared static."""
    code = blank_out(text)
    offsets = [0] + [m.end() for m in re.finditer('\n', code)]
    found = []
    stack = []  # one entry per open brace: its kind
    boundary = 0
    i = 0
    n = len(code)
    while i < n:
        c = code[i]
        if c == ';':
            boundary = i + 1
        elif c == '}':
            if stack:
                stack.pop()
            boundary = i + 1
        elif c == '{':
            head = code[boundary:i]
            at_namespace_scope = all(kind in ('namespace', 'anonymous') for kind in stack)
            kind, name, is_static = classify(head) if at_namespace_scope else ('other', None, False)
            if kind == 'function':
                depth = 1
                j = i + 1
                while j < n and depth:
                    if code[j] == '{':
                        depth += 1
                    elif code[j] == '}':
                        depth -= 1
                    j += 1
                if 'anonymous' in stack or is_static:
                    start = boundary + (len(head) - len(head.lstrip()))
                    found.append((name, line_of(offsets, start), line_of(offsets, j - 1)))
                boundary = j
                i = j
                continue
            stack.append(kind)
            boundary = i + 1
        i += 1
    return found


def has_comment_before(lines, first_line):
    """Whether the nearest non-blank line above a function's head (1-based) is a comment of its
    own that is not a section divider."""
    k = first_line - 2
    while k >= 0 and not lines[k].strip():
        k -= 1
    if k < 0:
        return False
    line = lines[k].strip()
    if DIVIDER.match(line):
        return False
    return line.startswith(('//', '/*', '*')) or line.endswith('*/')


def has_section_index(lines):
    return any(INDEX_LINE.match(line) for line in lines[:INDEX_SEARCH_LINES])


def source_files(root):
    for folder, dirs, files in os.walk(root):
        top = os.path.samefile(folder, root)
        dirs[:] = sorted(d for d in dirs if not d.startswith('.') and d != 'Testing'
                         and not (top and d in LEFT_OUT_FOLDERS)
                         and not os.path.exists(os.path.join(folder, d, 'CMakeCache.txt')))
        for name in sorted(files):
            if name.endswith(SOURCE_ENDINGS):
                yield os.path.join(folder, name)


def check_file(path, min_lines, big_file):
    """The findings of one file: ('function', line, name, length) and ('index', line count)."""
    with open(path, encoding='utf-8', errors='replace') as f:
        text = f.read()
    lines = text.split('\n')
    findings = []
    for name, first, last in file_local_functions(text):
        length = last - first + 1
        if length >= min_lines and not has_comment_before(lines, first):
            findings.append(('function', first, name, length))
    line_count = text.count('\n') + (0 if text.endswith('\n') or not text else 1)
    if line_count > big_file and not has_section_index(lines):
        findings.append(('index', line_count))
    return findings


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--root', default=ROOT)
    parser.add_argument('--lines', type=int, default=40)
    parser.add_argument('--big-file', type=int, default=800)
    parser.add_argument('--count', action='store_true')
    parser.add_argument('paths', nargs='*')
    args = parser.parse_args(argv)
    paths = args.paths or list(source_files(args.root))
    functions = 0
    files = 0
    for path in paths:
        shown = os.path.relpath(path, args.root)
        for finding in check_file(path, args.lines, args.big_file):
            if finding[0] == 'function':
                functions += 1
                if not args.count:
                    print('%s:%d: %s (%d lines) has no comment before it'
                          % (shown, finding[1], finding[2], finding[3]))
            else:
                files += 1
                if not args.count:
                    print('%s: %d lines and no section index ("Sections:" or "Index" at the top)'
                          % (shown, finding[1]))
    if args.count:
        print('functions without comment: %d' % functions)
        print('files without index: %d' % files)
    return 1 if functions or files else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
