#!/usr/bin/env python3
"""The layer check on a small tree: which includes it refuses, and that it names file and line; and
the layers file it shares with the build: ranks, and the links it refuses."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check_layers.py")
sys.path.insert(0, os.path.dirname(CHECK))
import check_layers  # noqa: E402

# (file, its include, refused?)
CASES = [
    ("game/data/A.cpp", "game/data/B.h", False),
    ("game/shell/A.cpp", "game/locale/B.h", False),
    ("game/data/A.cpp", "game/play/B.h", True),
    ("game/shell/A.cpp", "game/locale/ui/B.h", True),   # a sub-folder that ranks higher
    ("game/locale/ui/A.cpp", "game/shell/B.h", False),
    ("game/locale/ui/A.cpp", "game/locale/B.h", False),
    ("game/rewards/A.cpp", "game/notify/B.h", True),    # siblings
    ("game/content/A.cpp", "../levels/B.h", True),      # found beside the file
    ("game/levels/A.cpp", "game/Game.h", True),
    ("game/Game.cpp", "game/levels/B.h", False),
    ("engine/A.cpp", "game/data/B.h", True),
    ("game/data/A.cpp", "engine/B.h", False),
]


class CheckLayers(unittest.TestCase):
    def run_on(self, path, include):
        with tempfile.TemporaryDirectory() as root:
            def write(p, text):
                os.makedirs(os.path.join(root, os.path.dirname(p)), exist_ok=True)
                with open(os.path.join(root, p), "w") as f:
                    f.write(text)
            beside = include.startswith("..")
            write(os.path.normpath(os.path.join(os.path.dirname(path), include)) if beside else include, "")
            write(path, f'// a file\n#include <vector>\n#include "{include}"\n')
            r = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
            return r.returncode, r.stdout

    def test_each_case(self):
        for path, include, refused in CASES:
            with self.subTest(file=path, include=include):
                code, out = self.run_on(path, include)
                self.assertEqual(code != 0, refused, out)
                if refused:
                    self.assertIn(f'{path}:3: #include "{include}"', out)



class LayersFile(unittest.TestCase):
    def read(self, text):
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
            f.write(text)
        try:
            return check_layers.read_layers(f.name)
        finally:
            os.unlink(f.name)

    def test_indented_lines_share_the_rank_above(self):
        ranks = self.read("# comment\ndata\nshell  data\n  notify data\n\ntop  shell notify data\n")
        self.assertEqual([[folder for folder, _ in rank] for rank in ranks], [["data"], ["shell", "notify"], ["top"]])
        self.assertEqual(ranks[2][0][1], ["shell", "notify", "data"])

    def test_refused_links(self):
        for name, text in [
            ("a layer further down", "data\nshell  play\nplay  data\n"),
            ("a sibling", "data\nshell  data\n  notify  shell\n"),
            ("itself", "data  data\n"),
            ("a layer listed twice", "data\ndata\n"),
        ]:
            with self.subTest(name):
                with self.assertRaises(ValueError):
                    self.read(text)

    def test_the_repositorys_file_reads(self):
        order = check_layers.layer_order(check_layers.LAYERS_FILE)
        self.assertEqual(order[0], ["engine"])
        self.assertEqual(order[-1], ["game"])
        self.assertIn(["game/rewards", "game/notify", "game/rating"], order)


if __name__ == "__main__":
    unittest.main()
