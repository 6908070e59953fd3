"""The README's first command, as a machine without a person runs it: scripts/demo --script
starts the real Kivra.exe against the stand-in, sends each button name of the file as a
WinLIRC line and says what Kivra typed, by code and by name, also when the mouse moved."""

import os
import pwd
import shutil
import subprocess
import tempfile
import unittest

import kivra_e2e

SOURCE = os.environ.get("KIVRA_SOURCE", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def setUpModule():
    kivra_e2e.require_real_kivra()


class DemoTest(unittest.TestCase):
    def test_a_scripted_demo_reports_each_buttons_keys(self):
        # The demo's own bindings and settings as its first run makes them.
        prefix = os.path.join(SOURCE, "build", "demo-prefix")
        shutil.rmtree(os.path.join(prefix, "drive_c", "Kivra"), ignore_errors=True)
        shutil.rmtree(os.path.join(prefix, "drive_c", "users", pwd.getpwuid(os.getuid()).pw_name, "AppData", "Roaming",
                                   "Kivra"), ignore_errors=True)
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as words:
            # TAB types Tab; MENU opens the remote menu and BACK closes it with Esc (the menu's
            # wake of the display moves the mouse there and back, which the log holds too);
            # NOBODY is bound to nothing.
            words.write("# a comment line is skipped\nTAB\nMENU\nBACK\nNOBODY\n:quit\n")
        self.addCleanup(os.remove, words.name)
        environment = dict(os.environ)
        environment.pop("WINEPREFIX", None)
        run = subprocess.run([os.path.join(SOURCE, "scripts", "demo"), "--script", words.name], cwd=SOURCE,
                             env=environment, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=400)
        print(run.stdout)
        self.assertEqual(run.returncode, 0, run.stderr[-2000:])
        self.assertIn("status bar: WinLIRC подключён  |  Последняя команда: Demo->TAB", run.stdout)
        self.assertIn("keys typed: 9v 9^  = Tab", run.stdout)
        back = run.stdout[run.stdout.index("> BACK"):run.stdout.index("> NOBODY")]
        self.assertIn("27v 27^", back)
        self.assertIn("= Esc", back)
        self.assertIn("NOBODY is bound to nothing here", run.stdout)
        self.assertNotIn("Traceback", run.stdout + run.stderr)


if __name__ == "__main__":
    kivra_e2e.main()
