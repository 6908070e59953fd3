"""Kivra run by a standard user: an unprivileged account whose Windows directory and program
folder (here C:\\Program Files\\Kivra) are read-only to it, as on Windows without elevation.
Settings and bindings go to the per-user folder, the program always quits, and what was set
is there at the next start."""

import os
import shutil
import time

import kivra_e2e
from kivra_e2e import SAVE_BINDINGS, SETUP_MODE, KivraTestCase, wait_until

F7 = 118


def read_bytes(path):
    with open(path, "rb") as data:
        return data.read()


def setUpModule():
    kivra_e2e.standard_user_session()


class StandardUserTest(KivraTestCase):
    def wine_session(self):
        return kivra_e2e.standard_user_session()

    def setUp(self):
        super().setUp()
        # The program folder as an installer leaves it: the user may read it, not write it.
        self.dir = self.wine.drive_c("Program Files", "Kivra")
        shutil.rmtree(self.dir, ignore_errors=True)
        os.makedirs(self.dir)
        shutil.copy(self.wine.kivra_exe, os.path.join(self.dir, "Kivra.exe"))
        self.key_log = os.path.join(self.wine.scratch, "keys.log")

    def lock_program_folder(self):
        for path in [self.dir] + [os.path.join(self.dir, name) for name in os.listdir(self.dir)]:
            os.chown(path, 0, 0)
            os.chmod(path, 0o755 if os.path.isdir(path) else 0o644)

    def test_captured_binding_and_setup_mode_outlive_a_close_and_a_restart(self):
        # A prepared set shipped beside the program: row 30 types F7 once a button is bound to it.
        self.write_bindings({}, {30: "F7"})
        self.lock_program_folder()
        self.write_settings(isMode=1)
        self.start_kivra()
        self.wait_connected()

        self.select_cell(30)
        self.press("NEW")
        self.set_check(SETUP_MODE, False)
        self.click(SAVE_BINDINGS)
        user_buttons = self.wine.user_folder("LIRCAC.LST")
        wait_until(lambda: os.path.exists(user_buttons) and os.path.exists(self.wine.user_folder("LIRCHT.LST")),
                   10, message="the binding files in the per-user folder")
        self.assertEqual(self.dialogs(), [], "no error box")
        self.assertNotIn(b"NEW", self.read_binding_file("LIRCAC.LST"), "the shipped set stays as it was")

        started = time.monotonic()
        self.win_control("close", kivra_e2e.MAIN_TITLE)
        try:
            self.kivra.wait(10)
        except Exception:
            self.fail("the program did not end after the close; dialogs: %r" % self.dialogs())
        self.assertLess(time.monotonic() - started, 10)
        self.assertEqual(self.read_settings()["Common"]["isMode"], "0")

        self.start_kivra()
        self.wait_connected()
        self.assertEqual(self.win_control("checked", kivra_e2e.MAIN_TITLE, SETUP_MODE)[1].strip(), "0",
                         "setup mode stays off")
        self.start_key_sink()
        self.warm_up()
        self.press("NEW")
        self.assertEqual([e.short for e in self.settled_keys()], [(F7, "down"), (F7, "up")])
        self.assertEqual(self.stop_kivra(), 0)
        self.assertEqual(self.dialogs(), [])

    def test_settings_of_an_earlier_version_are_taken_over_from_the_newer_file(self):
        # What an earlier version left: Kivra.ini in the Windows directory, and the newer copy
        # Windows made of it in the user's VirtualStore while redirecting that version's writes.
        store = self.wine.drive_c("users", self.wine.user, "AppData", "Local", "VirtualStore", "Windows", "Kivra.ini")
        self.write_settings(KeyboardDelay=300)
        os.makedirs(os.path.dirname(store), exist_ok=True)
        shutil.move(self.settings_path(), store)
        self.addCleanup(shutil.rmtree, os.path.dirname(os.path.dirname(store)), True)
        self.write_settings(KeyboardDelay=200)
        shutil.move(self.settings_path(), self.wine.windows_dir("Kivra.ini"))
        hour_ago = time.time() - 3600
        os.utime(self.wine.windows_dir("Kivra.ini"), (hour_ago, hour_ago))
        old = {path: read_bytes(path) for path in (store, self.wine.windows_dir("Kivra.ini"))}

        self.start_kivra()
        self.wait_connected()
        self.assertEqual(self.stop_kivra(), 0)
        self.assertEqual(self.read_settings()["Common"]["KeyboardDelay"], "300")
        for path, data in old.items():
            self.assertEqual(read_bytes(path), data, "%s stays as it was" % path)


if __name__ == "__main__":
    kivra_e2e.main()
