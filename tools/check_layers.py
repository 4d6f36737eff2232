#!/usr/bin/env python3
"""Fails when a source file includes a folder above its own in the layer order.

Usage: tools/check_layers.py [REPO_ROOT]

Each file belongs to the deepest folder of LAYERS that holds it. It may include its own folder and
any folder of a lower rank; folders on one rank are siblings and may not include each other. Files
directly under game/ (the registration of every subsystem) may include all of game/.
"""
import os
import re
import sys

# Bottom first. Names on one line share a rank. A new subsystem is one entry here.
LAYERS = [
    ["engine"],
    ["game/data"],
    ["game/analytics"],
    ["game/locale"],
    ["game/shell"],
    ["game/locale/ui"],
    ["game/content"],
    ["game/rewards", "game/notify", "game/rating"],
    ["game/rewards/wheel"],
    ["game/play", "game/settings"],
    ["game/levels"],
    ["game/social"],
    ["game"],
]
SCANNED = ["engine", "game"]
SOURCE = (".h", ".hpp", ".cpp", ".cc", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def rank_of(path, ranks):
    """Rank and folder of the deepest layer folder that holds `path` (a repo-relative path)."""
    best = None
    for folder, rank in ranks.items():
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best[1]):
                best = (rank, folder)
    return best


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    ranks = {folder: i for i, names in enumerate(LAYERS) for folder in names}
    bad = 0
    for top in SCANNED:
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(SOURCE):
                    continue
                full = os.path.join(dirpath, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                own = rank_of(rel, ranks)
                if own is None:
                    continue
                with open(full, encoding="utf-8", errors="replace") as f:
                    for lineno, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        # A quoted include is found beside the file first, then from the repo root.
                        beside = os.path.normpath(os.path.join(os.path.dirname(rel), target)).replace(os.sep, "/")
                        if os.path.exists(os.path.join(root, beside)):
                            target = beside
                        dep = rank_of(target, ranks)
                        if dep is None or dep[1] == own[1]:
                            continue
                        # A folder may use the folder that contains it only when that one ranks lower.
                        if dep[0] < own[0]:
                            continue
                        where = "beside" if dep[0] == own[0] else "above"
                        print(f"{rel}:{lineno}: {line.strip()}  ({dep[1]}/ is {where} {own[1]}/)")
                        bad += 1
    if bad:
        order = " < ".join(", ".join(names) for names in LAYERS)
        print(f"{bad} include(s) break the layer order ({order})")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
