#!/usr/bin/env python3
"""Splits the packaged content for the browser's page: what the page downloads at once, and the
question pictures it fetches only when a level shows them.

Packaged: everything but question pictures, plus the level pictures (the levels list shows them)
and the first level's question pictures, so a first question plays without a network. The rest go
beside the page, and remote.list (packaged) names them for the game.

Usage: split_pictures.py ASSETS_DIR PACKAGED_DIR REMOTE_DIR
"""
import json
import os
import shutil
import sys


def twins(name):
    return {name, "full_" + name}


def split(general):
    """The picture file names to keep packaged and those left for the server."""
    keep, questions = set(), set()
    for key, content in general.items():
        if not isinstance(content, dict) or "levels" not in content:
            continue
        levels = content["levels"]
        asked = content.get("questions_list") or content.get("questions") or []
        for level in levels:
            keep |= twins(level["image"])
        for question in asked:
            questions |= twins(question["image"])
        if key == "data_worldwide" and levels:
            first = min(levels, key=lambda level: level.get("order", 0))
            for question in asked:
                if question.get("levelNum") == first.get("levelNum", 1) and question.get("topicId") == first.get("topicId"):
                    keep |= twins(question["image"])
    return keep, questions - keep


def place(source, target):
    os.makedirs(os.path.dirname(target), exist_ok=True)
    try:
        os.link(source, target)
    except OSError:
        shutil.copy2(source, target)


def main():
    assets, packaged, remote = sys.argv[1:4]
    with open(os.path.join(assets, "db.json"), encoding="utf-8") as f:
        general = json.load(f).get("General", {})
    _, left = split(general)
    for folder in (packaged, remote):
        shutil.rmtree(folder, ignore_errors=True)
    listed = []
    for top, _, files in os.walk(assets):
        for name in files:
            source = os.path.join(top, name)
            relative = os.path.relpath(source, assets)
            if os.path.dirname(relative) == "Images" and name in left:
                place(source, os.path.join(remote, relative))
                listed.append(relative)
            else:
                place(source, os.path.join(packaged, relative))
    with open(os.path.join(packaged, "remote.list"), "w", encoding="utf-8") as f:
        f.writelines(line + "\n" for line in sorted(listed))


if __name__ == "__main__":
    main()
