#!/usr/bin/env python3
"""The folder move: the main window and the keyboard above the pages
(src/shell), the pieces every page uses below them (src/widgets), includes
and source paths rewritten everywhere.

    move_folders.py TREE

Re-runnable: files already moved are skipped, and an include of a header
that is no longer in src/app (code written after the move on another
branch) is pointed at the header's new folder.
"""
import os
import re
import subprocess
import sys

root = os.path.abspath(sys.argv[1])
MOVES = {
    'app/MainWindow.h': 'shell/MainWindow.h',
    'app/MainWindow.cpp': 'shell/MainWindow.cpp',
    'app/MainWindow.ui': 'shell/MainWindow.ui',
    'app/ControlKeyboard.h': 'shell/ControlKeyboard.h',
    'app/ControlKeyboard.cpp': 'shell/ControlKeyboard.cpp',
    'app/AppResources.h': 'widgets/AppResources.h',
    'app/AppResources.cpp': 'widgets/AppResources.cpp',
    'app/AppStyle.h': 'widgets/AppStyle.h',
    'app/AppStyle.cpp': 'widgets/AppStyle.cpp',
    'app/CustomMsgBox.h': 'widgets/CustomMsgBox.h',
    'app/CustomMsgBox.cpp': 'widgets/CustomMsgBox.cpp',
    'app/Language.h': 'widgets/Language.h',
    'app/Language.cpp': 'widgets/Language.cpp',
    'app/ProgressWait.h': 'widgets/ProgressWait.h',
    'app/ProgressWait.cpp': 'widgets/ProgressWait.cpp',
    'app/Style.h': 'widgets/Style.h',
    'app/TitleBar.h': 'widgets/TitleBar.h',
    'app/TitleBar.cpp': 'widgets/TitleBar.cpp',
    'picture/NeoSliderComb.h': 'widgets/NeoSliderComb.h',
    'picture/NeoSliderComb.cpp': 'widgets/NeoSliderComb.cpp',
    'picture/NeoSliderComb.ui': 'widgets/NeoSliderComb.ui',
    'layout/ResizeShowComponent.h': 'widgets/ResizeShowComponent.h',
    'layout/ResizeShowComponent.cpp': 'widgets/ResizeShowComponent.cpp',
}
# What includes one of these folders (or the shell) belongs above the pages.
PAGES = ('discovery', 'layout', 'inputs', 'outputs', 'picture', 'system', 'video')
SHELL_HEADERS = ('app/MainWindow.h', 'app/ControlKeyboard.h', 'shell/')


def git(*args):
    subprocess.run(['git', '-C', root] + list(args), check=True)


def read(p):
    with open(p, encoding='utf-8') as f:
        return f.read()


def write(p, s):
    with open(p, 'w', encoding='utf-8') as f:
        f.write(s)


for old, new in MOVES.items():
    src, dst = os.path.join(root, 'src', old), os.path.join(root, 'src', new)
    if os.path.exists(src):
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        git('mv', 'src/' + old, 'src/' + new)

# What else is in src/app (added after this map was written): the shell if
# it or its sibling includes a page or the shell, the shared widgets otherwise.
appdir = os.path.join(root, 'src/app')
if os.path.isdir(appdir):
    def above_pages(text):
        return re.search(r'#include\s+"(%s)/' % '|'.join(PAGES), text) or \
            any('#include "%s' % h in text for h in SHELL_HEADERS)
    rest = sorted(os.listdir(appdir))
    for f in rest:
        base = os.path.splitext(f)[0]
        up = any(above_pages(read(os.path.join(appdir, sib))) for sib in rest
                 if os.path.splitext(sib)[0] == base)
        MOVES['app/' + f] = ('shell/' if up else 'widgets/') + f
    for f in rest:
        print('also moved:', 'app/' + f, '->', MOVES['app/' + f])
        os.makedirs(os.path.dirname(os.path.join(root, 'src', MOVES['app/' + f])), exist_ok=True)
        git('mv', 'src/app/' + f, 'src/' + MOVES['app/' + f])
    if not os.listdir(appdir):
        os.rmdir(appdir)

# Headers that left src/app on an earlier run: found where they are now.
for folder in ('shell', 'widgets'):
    d = os.path.join(root, 'src', folder)
    if os.path.isdir(d):
        for f in os.listdir(d):
            MOVES.setdefault('app/' + f, folder + '/' + f)

# The GUI library's folders.
cm = os.path.join(root, 'src/CMakeLists.txt')
s = read(cm)
s = s.replace('app/*.cpp app/*.h app/*.ui',
              'shell/*.cpp shell/*.h shell/*.ui widgets/*.cpp widgets/*.h widgets/*.ui')
write(cm, s)

headers = {o: n for o, n in MOVES.items() if o.endswith('.h')}
include = re.compile(r'(#include\s+"|<header>)(%s)(["<])' % '|'.join(re.escape(h) for h in headers))
# Source paths named in CMake lists (a benchmark compiling one source of src/).
source = re.compile(r'(src/)(%s)\b' % '|'.join(re.escape(o) for o in MOVES))
changed = 0
for top in ('src', 'tests', 'tools', 'bench', 'fuzz'):
    for d, dirs, files in os.walk(os.path.join(root, top)):
        dirs[:] = [x for x in dirs if not x.startswith('build')]
        for f in files:
            p = os.path.join(d, f)
            if f.endswith(('.h', '.cpp', '.ui')):
                pat, repl = include, lambda m: m.group(1) + headers[m.group(2)] + m.group(3)
            elif f == 'CMakeLists.txt' or f.endswith('.cmake'):
                pat, repl = source, lambda m: m.group(1) + MOVES[m.group(2)]
            else:
                continue
            s = read(p)
            t = pat.sub(repl, s)
            if t != s:
                write(p, t)
                changed += 1
print(changed, 'files with rewritten includes or paths')
