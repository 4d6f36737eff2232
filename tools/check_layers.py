#!/usr/bin/env python3
"""Fails when a source file includes a folder above its own in the layer order.

Usage: tools/check_layers.py [REPO_ROOT]

The order is game/layers.txt of this repository, the file CMake builds the libraries from; engine/
ranks below it and the files directly under game/ above it. Each file belongs to the deepest layer
folder that holds it. It may include its own folder and any folder of a lower rank; folders on one
rank are siblings and may not include each other. Files directly under game/ (the registration of
every subsystem) may include all of game/.
"""
import os
import re
import sys

LAYERS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game", "layers.txt")
SCANNED = ["engine", "game"]
SOURCE = (".h", ".hpp", ".cpp", ".cc", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def read_layers(path):
    """Ranks bottom first, each a list of (folder, links), from a layers file; ValueError when a
    layer links one that is not below it."""
    ranks, rank_of_folder = [], {}
    with open(path, encoding="utf-8") as f:
        for lineno, line in enumerate(f, 1):
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            folder, *links = line.split()
            if folder in rank_of_folder:
                raise ValueError(f"{path}:{lineno}: {folder} is listed twice")
            if not line[0].isspace() or not ranks:
                ranks.append([])
            for link in links:
                if rank_of_folder.get(link, len(ranks) - 1) >= len(ranks) - 1:
                    raise ValueError(f"{path}:{lineno}: {folder} links {link}, which is not a layer below it")
            ranks[-1].append((folder, links))
            rank_of_folder[folder] = len(ranks) - 1
    return ranks


def layer_order(path):
    """Folder names by rank, bottom first, engine/ and game/ included."""
    return [["engine"]] + [["game/" + folder for folder, _ in rank] for rank in read_layers(path)] + [["game"]]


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
    try:
        layers = layer_order(LAYERS_FILE)
    except ValueError as e:
        print(e)
        return 1
    ranks = {folder: i for i, names in enumerate(layers) for folder in names}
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
        order = " < ".join(", ".join(names) for names in layers)
        print(f"{bad} include(s) break the layer order ({order})")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
