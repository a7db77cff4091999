#!/usr/bin/env python3
"""README.md of a tree after the folder move: the folder table names
src/widgets and src/shell, and the source layout links docs/architecture.md.
Re-runnable: a part already done is left as it is.

    readme_patch.py TREE
"""
import sys

p = sys.argv[1] + '/README.md'
s = open(p, encoding='utf-8').read()
old = ("| `src/app` | process entry helpers, the main window, title bar, message box, progress wait, language and style |\n"
       "| `src/discovery`, `src/layout`, `src/inputs`, `src/outputs`, `src/picture`, `src/system`, `src/video` | the pages, panels and dialogs |\n")
new = ("| `src/widgets` | what every page uses: title bar, message box, progress wait, style, language, the slider combination and the resize-show component |\n"
       "| `src/discovery`, `src/layout`, `src/inputs`, `src/outputs`, `src/picture`, `src/system`, `src/video` | the pages, panels and dialogs |\n"
       "| `src/shell` | the main window and the control keyboard, above the pages |\n")
if old in s:
    s = s.replace(old, new)
elif new not in s:
    print('README.md: folder table not found; left as it is')
anchor = "`q7core`; the pages form `q7gui`; `src/main.cpp` is the executable `LED-Q7200`.\n"
link = ("\nHow the code fits together — which folder may include which (a picture drawn from the includes),\n"
        "the way a command travels to the processor and back, where each page keeps its rules, how `q7sim`\n"
        "plays the processor, and the steps for a new command or page — is in\n"
        "[docs/architecture.md](docs/architecture.md).\n")
if 'docs/architecture.md' not in s:
    if anchor in s:
        s = s.replace(anchor, anchor + link)
    else:
        print('README.md: no place found for the link to docs/architecture.md')
open(p, 'w', encoding='utf-8').write(s)
