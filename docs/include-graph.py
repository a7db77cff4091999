#!/usr/bin/env python3
"""Draws the folders of src/ and their include arrows as an SVG picture.

    python3 docs/include-graph.py                 # writes docs/include-graph.svg
    python3 docs/include-graph.py --check         # exit status 1 on a cycle
    python3 docs/include-graph.py --text          # the arrows as text

An arrow A -> B means that some file of src/A includes a header of src/B
(an #include "B/..." line, or a promoted widget's <header>B/...</header> in
a form). Folders are drawn in rows: a folder stands below every folder that
includes it, so that every arrow points down. Folders that include one
another (a cycle) share a row, and their arrows are drawn in red.
"""
import os
import re
import sys
from html import escape

HERE = os.path.dirname(os.path.abspath(__file__))
SRC = os.path.join(os.path.dirname(HERE), 'src')

# What each folder is, in a few words (shown under its name).
ROLES = {
    'shell': 'main window, keyboard',
    'layout': 'canvas, layer panel',
    'system': 'MISC., presets, logo',
    'discovery': 'destinations',
    'inputs': 'INPUT page',
    'outputs': 'OUTPUT page',
    'picture': 'PICTURE page',
    'video': 'preview, upgrade',
    'widgets': 'title bar, boxes, style',
    'protocol': 'MiddleHandler',
    'files': 'project, config, log',
    'transport': 'sockets, USB',
    'model': 'MData',
}
CORE = {'model', 'protocol', 'transport', 'files'}


def arrows():
    edges = {}
    folders = sorted(d for d in os.listdir(SRC) if os.path.isdir(os.path.join(SRC, d)) and os.listdir(os.path.join(SRC, d)))
    for folder in folders:
        for base, _, files in os.walk(os.path.join(SRC, folder)):
            for name in files:
                if not name.endswith(('.h', '.cpp', '.ui')):
                    continue
                with open(os.path.join(base, name), encoding='utf-8') as f:
                    text = f.read()
                for target in re.findall(r'#include\s+"(\w+)/[^"]+"|<header>(\w+)/', text):
                    to = target[0] or target[1]
                    if to != folder and to in folders:
                        edges[(folder, to)] = edges.get((folder, to), 0) + 1
    return folders, edges


def find_cycle(folders, edges):
    out = {f: [b for (a, b) in edges if a == f] for f in folders}
    state, stack = {}, []

    def visit(f):
        state[f] = 1
        stack.append(f)
        for g in out[f]:
            if state.get(g) == 1:
                return stack[stack.index(g):] + [g]
            if not state.get(g):
                found = visit(g)
                if found:
                    return found
        stack.pop()
        state[f] = 2
        return None

    for f in folders:
        if not state.get(f):
            found = visit(f)
            if found:
                return found
    return None


def components(folders, edges):
    """Strongly connected components (Tarjan): folders that include one another."""
    index, low, on, stack, comp, counter = {}, {}, set(), [], {}, [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for (a, w) in edges:
            if a != v:
                continue
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            while True:
                w = stack.pop()
                on.discard(w)
                comp[w] = v
                if w == v:
                    break

    for f in folders:
        if f not in index:
            visit(f)
    return comp


def rows(folders, edges):
    comp = components(folders, edges)
    dag = {(comp[a], comp[b]) for (a, b) in edges if comp[a] != comp[b]}
    rank = {}

    members = {}
    for f in folders:
        members.setdefault(comp[f], []).append(f)

    def height(c):  # longest path down to a folder that includes nothing of ours
        if c not in rank:
            below = max([height(b) + 1 for (a, b) in dag if a == c], default=0)
            if not all(f in CORE for f in members[c]):
                below = max(below, core_height() + 1)  # the widgets stand above the core
            rank[c] = below
        return rank[c]

    def core_height():
        return max([height(comp[f]) for f in folders if f in CORE and all(g in CORE for g in members[comp[f]])],
                   default=-1)

    layered = {}
    for f in folders:
        layered.setdefault(height(comp[f]), []).append(f)
    result = [layered[r] for r in sorted(layered, reverse=True)]
    # order each row by where the folders that include it stand
    place = {}
    for row in result:
        def key(f):
            above = [place[a] for (a, b) in edges if b == f and a in place]
            return (sum(above) / len(above) if above else 0, f in CORE, f)
        row.sort(key=key)
        for i, f in enumerate(row):
            place[f] = i - (len(row) - 1) / 2
    return result


def svg(folders, edges):
    layout = rows(folders, edges)
    box_w, box_h, gap_x, gap_y, margin = 150, 46, 34, 70, 24
    widest = max(len(r) for r in layout)
    width = margin * 2 + widest * box_w + (widest - 1) * gap_x
    same_row = [(a, b) for (a, b) in edges if any(a in r and b in r for r in layout)]
    top = margin + (30 + 0.12 * (widest - 1) * (box_w + gap_x) if same_row else 0)
    height = top + margin + len(layout) * box_h + (len(layout) - 1) * gap_y + 30
    pos = {}
    for y, row in enumerate(layout):
        row_w = len(row) * box_w + (len(row) - 1) * gap_x
        x0 = (width - row_w) / 2
        for i, f in enumerate(row):
            pos[f] = (x0 + i * (box_w + gap_x), top + y * (box_h + gap_y))
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width:.0f}" height="{height:.0f}" '
           f'viewBox="0 0 {width:.0f} {height:.0f}" font-family="sans-serif">',
           '<defs><marker id="head" viewBox="0 0 10 10" refX="10" refY="5" markerWidth="7" markerHeight="7" '
           'orient="auto-start-reverse"><path d="M0,0 L10,5 L0,10 z" fill="#555"/></marker>'
           '<marker id="up" viewBox="0 0 10 10" refX="10" refY="5" markerWidth="7" markerHeight="7" '
           'orient="auto-start-reverse"><path d="M0,0 L10,5 L0,10 z" fill="#c0392b"/></marker></defs>',
           f'<rect width="{width:.0f}" height="{height:.0f}" fill="white"/>']
    for (a, b), n in sorted(edges.items()):
        ax, ay = pos[a]
        bx, by = pos[b]
        down = by > ay
        colour = '#555' if down else '#c0392b'
        marker = 'head' if down else 'up'
        if by == ay:  # folders of one cycle: an arc above the row
            x1, x2 = ax + box_w / 2 + (8 if bx > ax else -8), bx + box_w / 2 + (-8 if bx > ax else 8)
            y1 = y2 = ay
            lift = ay - 18 - abs(bx - ax) * 0.12 - (6 if bx > ax else 0)
            d = f'M{x1:.1f},{y1:.1f} C{x1:.1f},{lift:.1f} {x2:.1f},{lift:.1f} {x2:.1f},{y2:.1f}'
        else:
            x1, y1 = ax + box_w / 2, ay + (box_h if down else 0)
            x2, y2 = bx + box_w / 2, by + (0 if down else box_h)
            mid = (y1 + y2) / 2
            d = f'M{x1:.1f},{y1:.1f} C{x1:.1f},{mid:.1f} {x2:.1f},{mid:.1f} {x2:.1f},{y2:.1f}'
        out.append(f'<path d="{d}" '
                   f'fill="none" stroke="{colour}" stroke-opacity="0.6" stroke-width="{1 + min(n, 20) / 8:.2f}" '
                   f'marker-end="url(#{marker})"><title>{a} -&gt; {b}: {n} includes</title></path>')
    for f, (x, y) in pos.items():
        fill = '#dde8f4' if f in CORE else '#f8e7c8'
        out.append(f'<rect x="{x:.1f}" y="{y:.1f}" width="{box_w}" height="{box_h}" rx="7" fill="{fill}" '
                   f'stroke="#444"/>')
        out.append(f'<text x="{x + box_w / 2:.1f}" y="{y + 20:.1f}" text-anchor="middle" font-size="15" '
                   f'font-weight="bold">{escape(f)}/</text>')
        out.append(f'<text x="{x + box_w / 2:.1f}" y="{y + 37:.1f}" text-anchor="middle" font-size="11" '
                   f'fill="#333">{escape(ROLES.get(f, ""))}</text>')
    legend_y = height - margin + 4
    out.append(f'<rect x="{margin}" y="{legend_y - 11}" width="14" height="12" fill="#f8e7c8" stroke="#444"/>')
    out.append(f'<text x="{margin + 20}" y="{legend_y}" font-size="12">GUI (library q7gui)</text>')
    out.append(f'<rect x="{margin + 190}" y="{legend_y - 11}" width="14" height="12" fill="#dde8f4" '
               f'stroke="#444"/>')
    out.append(f'<text x="{margin + 210}" y="{legend_y}" font-size="12">core without widgets (q7core)</text>')
    out.append(f'<text x="{width - margin}" y="{legend_y}" font-size="12" text-anchor="end">'
               f'an arrow: some file of the upper folder includes one of the lower'
               f'{"; red: folders that include one another" if same_row else ""}</text>')
    out.append('</svg>')
    return '\n'.join(out) + '\n'


def main():
    folders, edges = arrows()
    cycle = find_cycle(folders, edges)
    if '--text' in sys.argv:
        for (a, b), n in sorted(edges.items()):
            print(f'{a} -> {b} ({n})')
    if cycle:
        print('include cycle between folders: ' + ' -> '.join(cycle), file=sys.stderr)
    if '--check' in sys.argv or '--text' in sys.argv:
        return 1 if cycle else 0
    target = os.path.join(HERE, 'include-graph.svg')
    with open(target, 'w', encoding='utf-8') as f:
        f.write(svg(folders, edges))
    print('wrote', os.path.relpath(target))
    return 0


if __name__ == '__main__':
    sys.exit(main())
