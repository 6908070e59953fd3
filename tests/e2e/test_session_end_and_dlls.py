"""The end of a Windows session (log-off, restart, shut-down) keeps what was changed, silently;
and DLLs planted beside Kivra.exe under the names of system DLLs are never loaded."""

import os
import shutil

import kivra_e2e
from kivra_e2e import LIGHT_ALLOY_GATE, MAIN_TITLE, KivraTestCase, wait_until

F5 = 116

# DLLs Windows would take from the program's folder before its own (they are no known DLLs),
# which the program or the system DLLs it uses load. version.dll is left out: Wine's display
# driver loads it by bare name on its own, whatever the program does.
PLANTED = ("winmm.dll", "uxtheme.dll", "powrprof.dll", "comctl32.dll", "comdlg32.dll", "dwmapi.dll",
           "msimg32.dll", "mmdevapi.dll", "wsock32.dll", "iphlpapi.dll", "userenv.dll", "propsys.dll")


def setUpModule():
    kivra_e2e.require_real_kivra()


class SessionEndTest(KivraTestCase):
    def test_session_end_saves_the_change_without_a_message_box(self):
        self.write_settings()
        self.start_kivra()
        self.wait_connected()
        self.set_check(LIGHT_ALLOY_GATE, False)

        status, answer = self.win_control("end-session", MAIN_TITLE)
        self.assertEqual((status, answer.strip()), (0, "1 ok"), "yes to the end, and the end handled in time")
        self.assertEqual(self.dialogs(), [], "no message box while the session ends")
        self.wine.kill(self.kivra)  # Windows ends the process
        self.assertEqual(self.read_settings()["Common"]["SleepIfLightAlloy"], "0")

    def test_session_end_with_unwritable_settings_shows_nothing(self):
        self.write_settings()
        self.start_kivra()
        self.wait_connected()
        os.remove(self.settings_path())
        os.makedirs(self.settings_path())  # every write fails
        status, answer = self.win_control("end-session", MAIN_TITLE)
        self.assertEqual((status, answer.strip()), (0, "1 ok"))
        self.assertEqual(self.dialogs(), [])


class PlantedDllTest(KivraTestCase):
    def markers(self):
        return sorted(name for name in os.listdir(self.dir) if name.endswith(".loaded"))

    def test_dlls_beside_the_program_are_never_loaded(self):
        planted_dll = os.path.join(self.wine.tools, "PlantedDll.dll")
        for name in PLANTED:
            shutil.copy(planted_dll, os.path.join(self.dir, name))
        # Volume up (endpoint or wave-out), the CD tray (MCI) and a user key row.
        self.write_bindings({8: "VOLUP", 10: "CDTRAY", 30: "TYPE"}, {30: "F5"})
        self.write_settings()
        # Native first, as Windows searches: the program's folder before the system's.
        overrides = "mscoree,mshtml=;" + ",".join(name[:-4] for name in PLANTED) + "=n,b"
        self.start_kivra(extra_env={"WINEDLLOVERRIDES": overrides})
        self.wait_connected()
        self.start_key_sink()
        self.warm_up()
        self.press("TYPE")
        self.assertEqual([e.short for e in self.settled_keys()], [(F5, "down"), (F5, "up")])
        self.press("VOLUP")
        self.press("CDTRAY")
        self.assertEqual(self.markers(), [], "planted DLLs were loaded")

        # The file dialog brings comdlg32 and the shell's DLLs.
        self.win_control("tab", MAIN_TITLE, "Kivra menu")
        self.click("Загрузить из файла")
        wait_until(lambda: self.dialogs(), 15, interval=0.2, message="the file dialog")
        self.assertEqual(self.markers(), [], "planted DLLs were loaded")
        self.key(27)  # Esc closes the dialog
        wait_until(lambda: not self.dialogs(), 10, interval=0.2, message="the file dialog to close")


if __name__ == "__main__":
    kivra_e2e.main()
