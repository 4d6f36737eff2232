#!/usr/bin/env python3
"""The reminders without the game: `zintora --list-reminders`, `zintora --deliver-reminders`
(also while the game holds the data folder) and tools/install-reminders.sh with a stand-in
systemctl; and what the game does at its start with reminders that fell due while it was closed.

Usage: reminders_cli_test.py ZINTORA_BINARY
"""
import fcntl
import json
import os
import subprocess
import sys
import tempfile
import unittest

BINARY = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "build/zintora"
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def reminder(rid, fire, data, title):
    return {"id": rid, "title": title, "text": "body", "fire": fire, "data": data, "reschedule": True}


class RemindersCli(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.data = os.path.join(self.tmp.name, "game")
        os.makedirs(os.path.join(self.data, "persistent"))
        self.file = os.path.join(self.data, "persistent", "pending_reminders.json")
        # No session bus: the reminders go to the console.
        self.env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(self.tmp.name, "no-bus"),
                        TZ="UTC")

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, pending):
        with open(self.file, "w") as f:
            json.dump({"pending": pending, "shown": []}, f)

    def run_game(self, *args):
        return subprocess.run([BINARY, "--data-dir", self.data, *args], env=self.env, capture_output=True, text=True,
                              timeout=60)

    def test_list_and_deliver(self):
        self.write([reminder(2, 4102444800, "retention", "Come back"), reminder(1, 1000, "hearts", "Hearts full")])
        out = self.run_game("--list-reminders")
        self.assertEqual(out.returncode, 0, out.stderr)
        lines = out.stdout.splitlines()
        self.assertEqual(len(lines), 2)
        self.assertTrue(lines[0].startswith("1970-01-01 00:16  hearts  #1  Hearts full"), lines)
        self.assertTrue(lines[1].startswith("2100-01-01 00:00  retention  #2"), lines)

        out = self.run_game("--deliver-reminders")
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertIn("1 reminder shown.", out.stdout)
        self.assertIn("Reminder: Hearts full — body", out.stderr)
        with open(self.file) as f:
            self.assertEqual([p["id"] for p in json.load(f)["pending"]], [2])
        self.assertIn("0 reminders shown.", self.run_game("--deliver-reminders").stdout)

        os.remove(self.file)
        self.assertEqual(self.run_game("--list-reminders").stdout, "No reminders are pending.\n")

    def test_deliver_leaves_the_reminders_to_a_running_game(self):
        self.write([reminder(1, 1000, "hearts", "Hearts full")])
        with open(self.file + ".lock", "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            out = self.run_game("--deliver-reminders")
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertIn("The game is running", out.stdout)
        with open(self.file) as f:
            self.assertEqual(len(json.load(f)["pending"]), 1)

    def test_the_game_drops_what_fell_due_while_it_was_closed(self):
        self.write([reminder(1, 1000, "retention", "Come back"), reminder(2, 4102444800, "wheel", "Wheel")])
        out = subprocess.run([BINARY, "--headless", "--verbose", "--data-dir", self.data, "--server",
                              "http://127.0.0.1:9", "--run-seconds", "3"], env=self.env, capture_output=True,
                             text=True, timeout=60)
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertNotIn("Reminder: Come back", out.stderr)
        self.assertIn("1 reminder due before the game started will not be shown.", out.stderr)
        with open(self.file) as f:
            pending = json.load(f)["pending"]
        self.assertNotIn(1, [p["id"] for p in pending])
        self.assertIn(2, [p["id"] for p in pending])

    def test_install_and_uninstall_the_timer(self):
        units = os.path.join(self.tmp.name, "units")
        bindir = os.path.join(self.tmp.name, "bin")
        os.makedirs(bindir)
        calls = os.path.join(self.tmp.name, "systemctl.calls")
        with open(os.path.join(bindir, "systemctl"), "w") as f:
            f.write('#!/bin/sh\necho "$*" >> "%s"\n' % calls)
        os.chmod(os.path.join(bindir, "systemctl"), 0o755)
        env = dict(self.env, ZINTORA_SYSTEMD_USER_DIR=units, PATH=bindir + os.pathsep + os.environ["PATH"])
        script = os.path.join(ROOT, "tools", "install-reminders.sh")
        out = subprocess.run([script, "--binary", BINARY, "--data-dir", self.data], env=env, capture_output=True,
                             text=True)
        self.assertEqual(out.returncode, 0, out.stderr)
        with open(os.path.join(units, "zintora-reminders.service")) as f:
            self.assertIn('ExecStart="%s" --deliver-reminders --data-dir "%s"' % (BINARY, self.data), f.read())
        with open(os.path.join(units, "zintora-reminders.timer")) as f:
            self.assertIn("OnUnitActiveSec=5min", f.read())
        with open(calls) as f:
            self.assertIn("--user enable --now zintora-reminders.timer", f.read())

        out = subprocess.run([script, "--uninstall"], env=env, capture_output=True, text=True)
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertFalse(os.path.exists(os.path.join(units, "zintora-reminders.timer")))
        with open(calls) as f:
            self.assertIn("--user disable --now zintora-reminders.timer", f.read())

        bad = os.path.join(self.tmp.name, 'a"b')
        os.makedirs(bad)
        out = subprocess.run([script, "--binary", BINARY, "--data-dir", bad], env=env, capture_output=True, text=True)
        self.assertEqual(out.returncode, 2)


if __name__ == "__main__":
    unittest.main()
