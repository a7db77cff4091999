#!/usr/bin/env python3
"""Applies the widget rename map (widget_names.py) to a source tree.

    rename_widgets.py TREE            # report what would change, and every problem
    rename_widgets.py TREE --apply    # change the files

What it touches, word-exact (pushButton_1 never hits pushButton_10):
  - the .ui form of each class: object names of widgets, layouts and spacers,
    and the names in <cstring>, <tabstop>, <sender>, <receiver>, <zorder>;
  - the form's code (every file that includes ui_<Class>.h, and <Class>.h):
    ui->old, by-name slots on_old_<signal>, style selectors #old, and the
    old_N tokens in comments;
  - the style sheets of widget_names.QSS;
  - the tests: "old" / QStringLiteral("old") / "on_old_<signal>" string
    literals, each resolved to the form it looks into (its receiver's type,
    or the per-file hints of widget_names.TESTS).
Problems (exit status 1): a look-up that cannot be resolved, a mapped name
missing from its form, a new name already used in the form, a by-name slot
of a mapped widget called from another class's code, and default-named
widgets that code or tests touch but the map does not list.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import widget_names as W  # noqa: E402

DEFAULT_NAME = re.compile(
    r'^(pushButton|lineEdit|label|groupBox|widget|checkBox|comboBox|radioButton|spinBox|doubleSpinBox|'
    r'horizontalSlider|verticalSlider|toolButton|frame|tabWidget|tab|textEdit|plainTextEdit|textBrowser|'
    r'listWidget|listView|tableWidget|tableView|treeWidget|treeView|progressBar|dateTimeEdit|dateEdit|timeEdit|'
    r'verticalLayout|horizontalLayout|gridLayout|formLayout|line|page|scrollArea|scrollAreaWidgetContents|'
    r'buttonBox|horizontalSpacer|verticalSpacer|layoutWidget|dial|lcdNumber|graphicsView|calendarWidget|'
    r'keySequenceEdit|fontComboBox|toolBox|mdiArea|dockWidget|splitter|openGLWidget|columnView|undoView)(_\d+)?$')
KEEP = {'stackedWidget', 'centralWidget', 'statusBar', 'menuBar'}
SIGNAL_SUFFIX = r'_(?=[a-zA-Z])'


class Tree:
    def __init__(self, root):
        self.root = os.path.abspath(root)
        self.files = {}
        for top in ('src', 'tests', 'res', 'tools', 'bench', 'fuzz'):
            for d, dirs, fs in os.walk(os.path.join(self.root, top)):
                dirs[:] = [x for x in dirs if not x.startswith('build')]
                for f in fs:
                    if f.endswith(('.ui', '.h', '.cpp', '.qss')):
                        p = os.path.join(d, f)
                        self.files[os.path.relpath(p, self.root)] = open(p, encoding='utf-8').read()
        self.changed = {}

    def text(self, rel):
        return self.changed.get(rel, self.files[rel])

    def set(self, rel, text):
        if text != self.files[rel]:
            self.changed[rel] = text
        else:
            self.changed.pop(rel, None)


def ui_objects(text):
    return re.findall(r'<(?:widget|layout|spacer)\b[^>]*\bname="([^"]+)"', text)


def main():
    root = sys.argv[1]
    apply = '--apply' in sys.argv
    t = Tree(root)
    problems, notes = [], []

    # Forms: class -> .ui path
    forms = {}
    for rel, text in t.files.items():
        if rel.endswith('.ui'):
            m = re.search(r'<class>(\w+)</class>', text)
            if m:
                forms[m.group(1)] = rel
    code_of = {}
    for cls in forms:
        files = [rel for rel, text in t.files.items() if rel.startswith('src/') and rel.endswith(('.h', '.cpp'))
                 and (re.search(r'#include\s+"ui_%s\.h"' % cls, text) or os.path.basename(rel) == cls + '.h')]
        code_of[cls] = sorted(files)

    def sub(rel, pattern, repl, flags=0):
        text = t.text(rel)
        new, n = re.subn(pattern, repl, text, flags=flags)
        t.set(rel, new)
        return n

    # single-file replacements
    for rel, pairs in getattr(W, 'EXTRA', {}).items():
        if rel not in t.files:
            problems.append(f'{rel}: not found for its replacements')
            continue
        for old, new in pairs:
            text = t.text(rel)
            if old in text:
                t.set(rel, text.replace(old, new))
            elif new not in text:
                problems.append(f'{rel}: neither the old nor the new text of a replacement: {old[:60]!r}')

    # 1. forms and their code
    for cls, mapping in W.MAP.items():
        if cls not in forms:
            problems.append(f'{cls}: no form found')
            continue
        ui = forms[cls]
        objs = ui_objects(t.files[ui])
        for old, new in mapping.items():
            q = re.escape(old)
            if old not in objs:
                if new not in objs:
                    problems.append(f'{cls}: {old} is not in {ui}')
                    continue
                # The form is renamed already (a merge brought it): code
                # written against the old name still follows below.
                notes.append(f'{cls}: {old} already renamed to {new}')
            elif new in objs:
                problems.append(f'{cls}: {new} is already a name in {ui}')
                continue
            else:
                sub(ui, r'(<(?:widget|layout|spacer)\b[^>]*\bname=")%s(")' % q, r'\g<1>%s\g<2>' % new)
                for tag in ('cstring', 'tabstop', 'sender', 'receiver', 'zorder'):
                    sub(ui, r'(<%s>)%s(</%s>)' % (tag, q, tag), r'\g<1>%s\g<2>' % new)
            for rel in code_of[cls]:
                sub(rel, r'(\bui->)%s\b' % q, r'\g<1>%s' % new)
                sub(rel, r'\bon_%s%s' % (q, SIGNAL_SUFFIX), 'on_%s_' % new)
                sub(rel, r'#%s\b' % q, '#%s' % new)
                if re.search(r'_\d+$', old):
                    sub(rel, r'(?<![\w>])%s\b' % q, new)
        # default names still touched after the rename
        for rel in code_of[cls]:
            for m in re.finditer(r'\bui->(\w+)\b|\bon_(\w+?)_(?:clicked|editingFinished|toggled|textChanged|'
                                 r'currentIndexChanged|valueChanged|pressed|released|activated|stateChanged)\b',
                                 t.text(rel)):
                name = m.group(1) or m.group(2)
                if DEFAULT_NAME.match(name) and name not in KEEP and name not in mapping.values():
                    problems.append(f'{rel}: touches {name} of {cls}, which the map does not rename')

    # by-name slots of mapped widgets called from elsewhere in src
    for rel, text in t.files.items():
        if not rel.startswith('src/') or not rel.endswith(('.h', '.cpp')):
            continue
        own = [c for c in forms if rel in code_of[c]]
        for m in re.finditer(r'\bon_(\w+?)_(clicked|editingFinished|toggled)\b', text):
            name = m.group(1)
            if DEFAULT_NAME.match(name) and not own:
                line = text.count('\n', 0, m.start()) + 1
                problems.append(f'{rel}:{line}: calls on_{name}_{m.group(2)} of another class: rename by hand')

    # 2. style sheets
    all_old = {}
    for cls, mapping in W.MAP.items():
        for old, new in mapping.items():
            all_old.setdefault(old, []).append((cls, new))
    for rel, scope in W.QSS.items():
        if rel not in t.files:
            problems.append(f'{rel}: style sheet not found')
            continue
        text = t.text(rel)
        if isinstance(scope, tuple):
            app_forms = scope[1]
            # Application-wide: each selector on an old name becomes the selector
            # list of every widget of every form that bore the name (same class).
            def expand_rule(m):
                head = m.group(0)
                return head
            out = []
            for rule in re.split(r'(?<=\})', text):
                sel_end = rule.find('{')
                if sel_end < 0:
                    out.append(rule)
                    continue
                selectors, body = rule[:sel_end], rule[sel_end:]
                # keep leading comments/whitespace of the selector part
                lead = re.match(r'(\s*(?:/\*.*?\*/\s*)*)', selectors, re.S).group(1)
                sels = [s for s in selectors[len(lead):].split(',')]
                new_sels = []
                for s in sels:
                    sm = re.match(r'(\s*)(\w+)#(\w+)(\S*)(\s*)$', s)
                    if not sm or sm.group(3) not in all_old:
                        new_sels.append(s.strip())
                        continue
                    wclass, old, state = sm.group(2), sm.group(3), sm.group(4)
                    targets = []
                    for cls, new in all_old[old]:
                        if cls not in app_forms:
                            continue
                        ui = t.files[forms[cls]]
                        mm = re.search(r'<widget class="(\w+)" name="%s"' % re.escape(old), ui)
                        if mm and mm.group(1) == wclass:
                            targets.append(new)
                    for new in sorted(set(targets), key=lambda n: (n not in W.MAP.get('MainWindow', {}).values(), n)):
                        new_sels.append(f'{wclass}#{new}{state}')
                nav = set(W.MAP.get('MainWindow', {}).values()) | {'PicSet_Btn', 'Output_Btn'}
                new_sels.sort(key=lambda sel: re.search(r'#(\w+)', sel).group(1) not in nav)
                if new_sels == [s.strip() for s in sels]:
                    out.append(rule)
                    continue
                # one selector per line, as the sheet writes them
                out.append(lead + ',\n'.join(dict.fromkeys(new_sels)) + '\n' + body.lstrip(' ') if new_sels else rule)
            t.set(rel, ''.join(out))
        else:
            for cls in scope:
                for old, new in W.MAP[cls].items():
                    sub(rel, r'#%s\b' % re.escape(old), '#%s' % new)

    # 3. tests
    known = set(forms)
    # method -> returned form, from the headers of src
    methods = {}
    for rel, text in t.files.items():
        if rel.endswith('.h') and rel.startswith(('src/', 'tests/')):
            for m in re.finditer(r'\b(\w+)\s*\*\s*(\w+)\s*\([^()]*\)\s*(?:const)?\s*[;{]', text):
                if m.group(1) in known:
                    methods.setdefault(m.group(2), set()).add(m.group(1))
    lookups = re.compile(r'(?:QStringLiteral\(\s*)?"(on_)?(\w+?)((?:_(?:clicked|editingFinished|toggled|textChanged|'
                         r'currentIndexChanged|valueChanged))?)"')

    def var_class(lines, idx, var):
        """The form a variable holds: nearest declaration above, else anywhere in the file."""
        pats = [r'\b(\w+)\s*\*\s*%s\b' % var, r'\bstd::unique_ptr<\s*(\w+)\s*>\s*%s\b' % var,
                r'^\s*(\w+)\s+%s\s*[;({]' % var,
                r'\b%s\s*=\s*.*?(?:new\s+|findChild<\s*|make_unique<\s*|_cast<\s*)(\w+)' % var,
                r'\b%s\s*=\s*[\w.>-]*?(?:->|\.)(\w+)\(\)' % var,
                r'\b(\w+)\s*\*\s*%s\s*=' % var]
        order = list(range(idx, -1, -1)) + list(range(idx + 1, len(lines)))
        for i in order:
            for p in pats:
                m = re.search(p, lines[i])
                if not m:
                    continue
                c = m.group(1)
                if c in known:
                    return c
                if c in methods and len(methods[c]) == 1:
                    return next(iter(methods[c]))
        return None

    def contained(cls):
        out, todo = [], [cls]
        while todo:
            c = todo.pop(0)
            if c in out:
                continue
            out.append(c)
            todo += W.CONTAINS.get(c, [])
        return out

    for rel in sorted(t.files):
        if not rel.startswith(('tests/', 'bench/', 'fuzz/', 'tools/')) or rel.startswith('tools/simulator/') \
                or not rel.endswith(('.h', '.cpp')):
            continue
        cfg = W.TESTS.get(rel, {})
        text = t.text(rel)
        lines = text.split('\n')
        func_of = []
        current = None
        for line in lines:
            m = re.match(r'^\s*(?:void|bool|static void|static bool)\s+(\w+)\s*\(', line)
            if m:
                current = m.group(1)
            func_of.append(current)
        changed = False
        for i, line in enumerate(lines):
            def repl(m):
                nonlocal changed
                on, old, sig = m.group(1), m.group(2), m.group(3)
                if old not in all_old or (on and not sig) or (sig and not on):
                    return m.group(0)
                if not DEFAULT_NAME.match(old):
                    return m.group(0)
                if re.search(r'addColumn|newRow\(\s*$|countInLog|waitForLog|logText', line[:m.start()]) or any(
                        re.search(rx, line) for rx in cfg.get('skip', [])):
                    return m.group(0)
                cls = None
                for rx, name, c in cfg.get('items', []):
                    if name == old and re.search(rx, line):
                        cls = c
                for rx, c in ([] if cls else cfg.get('lines', [])):
                    if re.search(rx, line):
                        cls = c
                        break
                if not cls:
                    # the receiver of this look-up: a call chain ending in a method
                    before = line[:m.start()]
                    cm = re.search(r'(?:\bchild(?:<\w+>)?\(\s*|\b)[\w>.-]*?(\w+)\([^()]*\)\s*(?:->\s*findChild<[^>]*>\(\s*|,\s*)$', before)
                    if cm:
                        name = cm.group(1)
                        local = set(re.findall(r'\b(\w+)\s*\*\s*%s\s*\([^()]*\)\s*(?:const)?\s*\{' % name, text)) & known
                        found = local or methods.get(name, set())
                        if len(found) == 1:
                            cls = next(iter(found))
                if not cls:
                    rm = (re.search(r'(\w+)(?:\.get\(\))?\s*(?:->|\.)\s*findChild<[^>]*>\(\s*$', before)
                          or re.search(r'\bchild(?:<\w+>)?\(\s*(?:static_cast<[^>]*>\()?(\w+)(?:\.get\(\))?\s*\)?\s*,\s*(?:qPrintable\(\s*)?$', before)
                          or re.search(r'invokeMethod\(\s*(\w+)(?:\.get\(\))?\s*,\s*$', before))
                    mm = re.search(r'(\w+)\(\)\s*->\s*findChild<[^>]*>\(\s*$', before)
                    if mm and mm.group(1) in methods and len(methods[mm.group(1)]) == 1:
                        cls = next(iter(methods[mm.group(1)]))
                    elif rm:
                        cls = var_class(lines, i, rm.group(1))
                if not cls:
                    cls = cfg.get('functions', {}).get(func_of[i]) or cfg.get('default')
                if not cls:
                    problems.append(f'{rel}:{i + 1}: cannot tell which form "{m.group(0)}" looks into')
                    return m.group(0)
                for c in contained(cls):
                    if old in W.MAP.get(c, {}):
                        changed = True
                        new = W.MAP[c][old]
                        return m.group(0).replace('"%s%s%s"' % (on or '', old, sig), '"%s%s%s"' % (on or '', new, sig))
                problems.append(f'{rel}:{i + 1}: {old} is no mapped name of {cls} or what it holds')
                return m.group(0)
            new_line = lookups.sub(repl, line)
            lines[i] = new_line
        if changed:
            t.set(rel, '\n'.join(lines))

    # 4. report default names left in tests' string literals
    for rel in sorted(t.files):
        if rel.startswith('tests/') and rel.endswith(('.h', '.cpp')):
            for m in re.finditer(r'"(\w+)"', t.text(rel)):
                if DEFAULT_NAME.match(m.group(1)) and m.group(1) not in KEEP and m.group(1) in all_old:
                    line = t.text(rel).count('\n', 0, m.start()) + 1
                    notes.append(f'{rel}:{line}: "{m.group(1)}" left as it is')

    for rel in sorted(t.changed):
        print('changed', rel)
    for n in notes:
        print('note:', n)
    for p in problems:
        print('PROBLEM:', p)
    if apply and not problems:
        for rel, text in t.changed.items():
            with open(os.path.join(t.root, rel), 'w', encoding='utf-8') as f:
                f.write(text)
        print(f'{len(t.changed)} files written')
    elif apply:
        print('nothing written: mend the problems first')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
