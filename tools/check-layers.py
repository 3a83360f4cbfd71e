#!/usr/bin/env python3
"""Checks the include directions of the source tree.

The layers, lowest first: engine/ (each folder a layer of its own), platform/
and services/ (the services beside the game), game/, app/. A file may include its own folder and any folder of a lower
layer; it may not include a higher one (so no engine/ file includes platform/,
game/ or app/, and nothing includes app/), and the folders of engine/ may not
include each other in a cycle. Prints every offending include and every cycle,
with a file that makes each edge; exit status 1 when there is any.

Usage: tools/check-layers.py [ROOT]   (default: the folder above tools/)
"""
import os
import re
import sys

ROOTS = ("engine", "platform", "services", "game", "app")
RANK = {"engine": 0, "platform": 1, "services": 1, "game": 2, "app": 3}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCE = (".h", ".hpp", ".cpp", ".cc", ".inl")
# Files whose includes are not counted yet, each with the reason. Keep this
# empty: an entry is a debt, and one whose file is gone is reported.
PENDING = {}


def unit(path):
    """The folder a path belongs to: engine/<layer>, or platform, services, game, app."""
    parts = path.split("/")
    if parts[0] not in ROOTS:
        return None
    if parts[0] == "engine":
        return "/".join(parts[:2]) if len(parts) > 2 else None
    return parts[0]


def edges(root):
    """{(from unit, to unit): first file that includes across}, and bad includes."""
    found, bad = {}, []
    for top in ROOTS:
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(SOURCE):
                    continue
                full = os.path.join(dirpath, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                if rel in PENDING:
                    continue
                src = unit(rel)
                with open(full, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for m in INCLUDE.finditer(text):
                    target = m.group(1)
                    dst = unit(target)
                    if dst is None or dst == src:
                        continue
                    line = text.count("\n", 0, m.start()) + 1
                    if RANK[dst.split("/")[0]] > RANK[src.split("/")[0]] or dst == "app":
                        bad.append(f"{rel}:{line}: includes {target} ({src} is below {dst})")
                    found.setdefault((src, dst), f"{rel}:{line}")
    return found, bad


def cycles(found):
    """Every elementary cycle of the folder graph, each once (Johnson would be
    overkill for a dozen folders: a depth-first search from each start that
    only visits folders after the start)."""
    graph = {}
    for a, b in found:
        graph.setdefault(a, set()).add(b)
    nodes = sorted(set(graph) | {b for bs in graph.values() for b in bs})
    order = {n: i for i, n in enumerate(nodes)}
    out = []

    def walk(start, node, path, seen):
        for nxt in sorted(graph.get(node, ())):
            if nxt == start:
                out.append(path + [start])
            elif order[nxt] > order[start] and nxt not in seen:
                seen.add(nxt)
                walk(start, nxt, path + [nxt], seen)
                seen.discard(nxt)

    for n in nodes:
        walk(n, n, [n], {n})
    return out


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    found, bad = edges(root)
    problems = list(bad)
    for rel, why in PENDING.items():
        if not os.path.exists(os.path.join(root, rel)):
            print(f"note: {rel} is gone; drop it from PENDING in tools/check-layers.py ({why})")
    for c in cycles(found):
        steps = ", ".join(f"{a} -> {b} ({found[(a, b)]})" for a, b in zip(c, c[1:]))
        problems.append("folder cycle: " + " -> ".join(c) + ": " + steps)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include problems")
        return 1
    print(f"layers ok: {len(found)} include directions between folders, no cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
