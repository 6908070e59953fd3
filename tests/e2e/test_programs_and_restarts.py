"""Programs, files and restarts as Windows runs them, where Wine can show it: programs left
beside Kivra.exe under the names of the system's own (sndvol32.exe, notepad.exe, explorer.exe)
never run, "Регулятор громкости" starts the system's mixer by its full path, the autostart
value of a copy in a folder with a blank is quoted, and an installer closing the program
(ENDSESSION_CLOSEAPP) ends it with the settings saved.

Wine 8 has no volume mixer in its system folder: one test puts a stand-in there as SndVol.exe,
the name Windows Vista and later give it, and another shows what Kivra says when there is none."""

import os
import shutil
import time

import kivra_e2e
from kivra_e2e import LIGHT_ALLOY_GATE, MAIN_TITLE, RUN_KEY, KivraTestCase, wait_until

ABOUT_TITLE = "О программе Kivra " + kivra_e2e.VERSION
AUTOSTART = "Запускаться вместе с Windows"
NO_MIXER = "Регулятор громкости не найден"
PLANTED = ("sndvol32.exe", "SndVol.exe", "notepad.exe", "explorer.exe")
# How long a program the shell started may take to leave its marker, under load.
QUIET = 3.0


def setUpModule():
    kivra_e2e.require_real_kivra()


class PlantedProgramsTest(KivraTestCase):
    def setUp(self):
        super().setUp()
        planted = os.path.join(self.wine.tools, "PlantedExe.exe")
        for name in PLANTED:
            shutil.copy(planted, os.path.join(self.dir, name))

    def markers(self):
        return sorted(name for name in os.listdir(self.dir) if name.endswith(".started"))

    def system_file(self, name):
        """The file in the prefix's system folder, whatever the letter case Wine gave it."""
        folder = self.wine.windows_dir("system32")
        for existing in os.listdir(folder):
            if existing.lower() == name.lower():
                return os.path.join(folder, existing)
        return None

    def press_mixer_row(self):
        self.write_bindings({7: "MIXER"})
        self.write_settings()
        self.start_kivra()
        self.wait_connected()
        self.warm_up()
        self.press("MIXER")

    def test_row_7_starts_the_systems_mixer_by_its_full_path(self):
        mixer = self.wine.windows_dir("system32", "SndVol.exe")
        self.assertIsNone(self.system_file("SndVol.exe"), "Wine has a mixer of its own now")
        shutil.copy(os.path.join(self.wine.tools, "PlantedExe.exe"), mixer)
        self.addCleanup(lambda: [os.remove(p) for p in (mixer, mixer + ".started") if os.path.exists(p)])

        self.press_mixer_row()
        wait_until(lambda: os.path.exists(mixer + ".started"), 15, interval=0.2, message="the system's mixer")
        with open(mixer + ".started", "rb") as marker:
            command_line = marker.read().decode("utf-8")
        self.assertIn("c:\\windows\\system32\\sndvol.exe", command_line.lower())
        self.assertEqual(self.markers(), [], "a program beside Kivra.exe ran")
        self.assertEqual(self.dialogs(), [])

    def test_row_7_without_a_mixer_says_so_and_starts_nothing(self):
        for name in ("SndVol.exe", "sndvol32.exe"):
            if self.system_file(name):
                self.skipTest("this Wine has %s in its system folder" % name)
        self.press_mixer_row()
        dialog = self.wait_for_dialog(NO_MIXER)
        self.assertTrue(any("system32" in text.lower() for text in dialog), dialog)
        self.assertEqual(self.markers(), [], "a program beside Kivra.exe ran")
        self.win_control("dialog-click", NO_MIXER, "OK")
        wait_until(lambda: not self.dialogs(), 10, interval=0.2, message="the message to close")

    def assertNoPlantedProgramRan(self):
        """A planted program started by the shell leaves its marker within moments: none may come."""
        time.sleep(QUIET)
        self.assertEqual(self.markers(), [], "a program beside Kivra.exe ran")

    def test_about_links_and_explorer_row_start_the_systems_programs(self):
        with open(self.wine.windows_dir("Kivra.mnu"), "wb") as mnu:
            mnu.write(b"[Sub]\r\nSubs=0\r\n")
        self.write_bindings({3: "EXPLORER"})
        self.write_settings()
        self.start_kivra()
        self.wait_connected()
        self.warm_up()

        self.click("Помощь")
        self.wait_visible(True, ABOUT_TITLE)
        self.click("Файл меню Kivra", ABOUT_TITLE)
        wait_until(lambda: self.win_control("find-class", "Notepad")[0] == 0, 15, message="Notepad with the menu file")
        self.click("Папка настроек и привязок", ABOUT_TITLE)
        wait_until(lambda: self.win_control("find-class", "ExplorerWClass")[0] == 0, 15,
                   message="Explorer with the settings folder")
        self.assertEqual(self.markers(), [], "a program beside Kivra.exe ran")

        self.press("EXPLORER")  # returns once the shell has been asked
        self.assertNoPlantedProgramRan()


class AutostartInAFolderWithABlankTest(KivraTestCase):
    def setUp(self):
        super().setUp()
        # The copy lives in "Program Files\Kivra e2e": a Run value without quotes would name
        # C:\e2e\Program.exe first.
        folder = self.wine.drive_c("e2e", "Program Files", "Kivra e2e")
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        shutil.copy(self.wine.kivra_exe, os.path.join(folder, "Kivra.exe"))
        self.dir = folder
        self.key_log = os.path.join(self.dir, "keys.log")
        self.forget_registry_value(RUN_KEY, "Kivra")

    def test_the_run_value_is_the_quoted_path_and_replaces_an_unquoted_one(self):
        path = self.wine.windows_path(self.binding_path("Kivra.exe"))
        # An earlier version's value, unquoted.
        self.wine.run(["wine", "reg", "add", RUN_KEY, "/v", "Kivra", "/d", path, "/f"], log="reg")
        self.assertEqual(self.wine.reg_query(RUN_KEY, "Kivra"), path)
        self.write_settings(AutoStart=1)
        self.start_kivra()
        quoted = '"%s"' % path
        wait_until(lambda: self.wine.reg_query(RUN_KEY, "Kivra") == quoted, 10, interval=0.5,
                   message="the quoted Run value")
        self.set_check(AUTOSTART, False)
        wait_until(lambda: self.wine.reg_query(RUN_KEY, "Kivra") is None, 10, interval=0.5, message="the value to go")


class CloseForAnUpdateTest(KivraTestCase):
    def test_close_app_saves_the_settings_and_ends_the_program(self):
        self.write_settings()
        self.start_kivra()
        self.wait_connected()
        self.set_check(LIGHT_ALLOY_GATE, False)
        status, answer = self.win_control("close-app", MAIN_TITLE)
        self.assertEqual((status, answer.strip()), (0, "1 ok"), "yes to the close, and the close handled in time")
        wait_until(lambda: self.kivra.poll() is not None, 15, interval=0.2, message="Kivra to end")
        self.assertEqual(self.kivra.returncode, 0)
        self.assertEqual(self.read_settings()["Common"]["SleepIfLightAlloy"], "0")
        self.assertEqual(self.dialogs(), [], "no message box while an installer closes the program")


if __name__ == "__main__":
    kivra_e2e.main()
