#!/usr/bin/env python3
"""The layer check on a small tree: which includes it refuses, and that it names file and line."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check_layers.py")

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


if __name__ == "__main__":
    unittest.main()
