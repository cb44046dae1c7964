#!/usr/bin/env python3
"""Checks the include structure of src/ and fails on what must not come back:

- a quoted include that names no file of the tree, or one written relative to the includer
  (includes name their library: core/..., ui/..., cli/...);
- an include cycle between files, or between components (X.h, X.cpp and X.inc taken as one unit);
- an include from the core into ui/ or cli/, or from cli/ into ui/;
- an include between the folders of src/ui that runs back up or sideways: the levels are
  app > alignment, cloning, primers, restriction, tools > documents > common, and a folder without a level fails too.

Prints a short summary when all is well. Usage: scripts/include-check.py [REPOSITORY]
"""
import os
import re
import sys
from collections import defaultdict

LIBRARIES = ('core/', 'ui/', 'cli/')
UI_LEVELS = {'app': 3, 'alignment': 2, 'cloning': 2, 'primers': 2, 'restriction': 2, 'tools': 2, 'documents': 1, 'common': 0}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def source_files(src):
    files = []
    for folder, _, names in os.walk(src):
        for name in names:
            if name.endswith(('.h', '.hpp', '.cpp', '.inc')):
                files.append(os.path.relpath(os.path.join(folder, name), src).replace(os.sep, '/'))
    return sorted(files)


def cycles(nodes, arrows):
    """Strongly connected components with more than one node, or a node that includes itself (Tarjan)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0

    def visit(root):
        nonlocal counter
        # Iterative, so that deep include chains cannot exhaust the interpreter's stack.
        work = [(root, iter(sorted(arrows.get(root, ()))))]
        index[root] = low[root] = counter
        counter += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            node, targets = work[-1]
            advanced = False
            for target in targets:
                if target not in index:
                    index[target] = low[target] = counter
                    counter += 1
                    stack.append(target)
                    on_stack.add(target)
                    work.append((target, iter(sorted(arrows.get(target, ())))))
                    advanced = True
                    break
                if target in on_stack:
                    low[node] = min(low[node], index[target])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1 or node in arrows.get(node, ()):
                    found.append(sorted(component))

    for node in sorted(nodes):
        if node not in index:
            visit(node)
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    src = os.path.join(root, 'src')
    files = source_files(src)
    known = set(files)
    problems = []
    arrows = defaultdict(set)

    for f in files:
        with open(os.path.join(src, f), encoding='utf-8', errors='replace') as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                name = match.group(1)
                beside = os.path.normpath(os.path.join(os.path.dirname(f), name)).replace(os.sep, '/')
                if name.startswith(LIBRARIES) and name in known:
                    arrows[f].add(name)
                elif beside in known:
                    problems.append(f'{f}:{number}: "{name}" is written relative to the includer')
                    arrows[f].add(beside)
                else:
                    problems.append(f'{f}:{number}: "{name}" names no file under src/')

    for a, targets in sorted(arrows.items()):
        for b in sorted(targets):
            if a.startswith('core/') and not b.startswith('core/'):
                problems.append(f'{a} includes {b}: the core depends on nothing above it')
            if a.startswith('cli/') and b.startswith('ui/'):
                problems.append(f'{a} includes {b}: the command line does not use the windows')

    for component in cycles(known, arrows):
        problems.append('file-level include cycle: ' + ' <-> '.join(component))

    def unit(f):
        return os.path.splitext(f)[0]

    unit_arrows = defaultdict(set)
    for a, targets in arrows.items():
        for b in targets:
            if unit(a) != unit(b):
                unit_arrows[unit(a)].add(unit(b))
    for component in cycles({unit(f) for f in files}, unit_arrows):
        problems.append('component-level include cycle: ' + ' <-> '.join(component))

    ui_folders = {f.split('/')[1] for f in files if f.startswith('ui/') and f.count('/') > 1}
    for folder in sorted(ui_folders - set(UI_LEVELS)):
        problems.append(f'src/ui/{folder} has no level in this script')
    folder_arrows = defaultdict(int)
    for a, targets in arrows.items():
        for b in targets:
            if a.startswith('ui/') and b.startswith('ui/') and a.count('/') > 1 and b.count('/') > 1:
                fa, fb = a.split('/')[1], b.split('/')[1]
                if fa == fb:
                    continue
                folder_arrows[(fa, fb)] += 1
                if UI_LEVELS.get(fa, -1) <= UI_LEVELS.get(fb, -1):
                    problems.append(f'{a} includes {b}: ui/{fa} may include only folders below it')

    if problems:
        for p in problems:
            print(p)
        print(f'include-check: {len(problems)} problem(s)')
        return 1
    print(f'include-check: {len(files)} files, {sum(len(t) for t in arrows.values())} includes, '
          f'{len(folder_arrows)} kinds of arrow between src/ui folders, all downward; no cycles')
    return 0


if __name__ == '__main__':
    sys.exit(main())
