"""Binding sets per program: the real Kivra.exe picks the set of the program in front at the first
line of a press, and the common set handles what that set leaves unbound.

The key sink's own program, KeySink.exe, gets a set; its low-level hook logs keys whichever
window is in front, so a press with another window in front shows there too."""

import os

import kivra_e2e
from kivra_e2e import KivraTestCase, MAIN_TITLE, SAVE_BINDINGS, SETUP_MODE

F5, ENTER, SPACE = 116, 13, 32
VK_DOWN, VK_RETURN = 40, 13
SINK_PROGRAM = "KeySink.exe"
IGNORING = SINK_PROGRAM + ": кнопки не обрабатываются"


def setUpModule():
    kivra_e2e.require_real_kivra()


def table_lines(cells, count):
    return "".join(cells.get(line, "") + "\r\n" for line in range(count)).encode("cp1251")


class ProgramSetsTest(KivraTestCase):
    def set_folder(self, program):
        return os.path.join(self.dir, "Sets", program)

    def write_program_set(self, program, buttons, keys=None, ignore=False):
        """A set's folder as Kivra saves it: LIRCAC.LST {row: button}, LIRCHT.LST {row: key}, SET.INI."""
        folder = self.set_folder(program)
        os.makedirs(folder, exist_ok=True)
        files = {"LIRCAC.LST": table_lines({**buttons, 0: " Команда WinLIRC"}, 45),
                 "LIRCHT.LST": table_lines({row - 25: key for row, key in (keys or {}).items()}, 20),
                 "SET.INI": ("[Set]\r\nIgnore=%d\r\n" % (1 if ignore else 0)).encode("ascii")}
        for name, data in files.items():
            with open(os.path.join(folder, name), "wb") as out:
                out.write(data)

    def start(self, **settings):
        self.write_settings(**settings)
        self.start_kivra()
        self.wait_connected()
        self.warm_up()  # before the sink is in front, whose set may ignore it
        self.start_key_sink()

    def press_in_set(self, button, program):
        """A press that the program's set handles: the status bar names the set."""
        remote = self.press(button, wait=False)
        self.wait_for_panel(1, "%s%s->%s (%s)" % (kivra_e2e.LAST_COMMAND, remote, button, program))

    def test_the_sinks_set_types_f5_and_another_program_gets_the_common_enter(self):
        self.write_bindings({21: "OK", 22: "TAB"})
        self.write_program_set(SINK_PROGRAM, {25: "OK"}, {25: "F5"})
        self.start(SleepIfLightAlloy=0)
        self.press_in_set("OK", SINK_PROGRAM)
        self.assertEqual(self.typed(), [(F5, "down"), (F5, "up")])

        # Another program's window in front: the common set's Enter.
        self.start_light_alloy()
        kivra_e2e.wait_until(lambda: self.win_control("foreground", "Light Alloy")[1].strip() == "1", 10,
                             interval=0.2, message="Light Alloy in the foreground")
        self.press("OK")
        self.assertEqual(self.typed(), [(F5, "down"), (F5, "up"), (ENTER, "down"), (ENTER, "up")])

        # A button the sink's set leaves unbound falls through to the common set.
        self.focus_key_sink()
        self.press("TAB")
        self.assertEqual(self.typed()[4:], [(9, "down"), (9, "up")])

    def test_an_ignore_set_types_nothing_and_says_so(self):
        self.write_bindings({21: "OK"})
        self.write_program_set(SINK_PROGRAM, {25: "OK"}, {25: "F5"}, ignore=True)
        self.start()
        self.press("OK", wait=False)
        self.wait_for_panel(1, IGNORING)
        self.assertEqual(self.typed(), [])

    def test_a_set_made_in_the_window_with_setup_mode_survives_a_restart(self):
        self.write_bindings({21: "OK"})
        self.start()
        # The window in front, as a person clicks it; the sink was in front before it.
        kivra_e2e.wait_until(lambda: self.win_control("foreground", MAIN_TITLE)[1].strip() == "1", 10, interval=0.2,
                             message="Kivra in the foreground")
        self.win_control("tab", MAIN_TITLE, "Функции")
        self.click("Добавить программу...")
        self.wait_for_popup()
        # Wine gives no other process the items of a menu: the first one is chosen by the keyboard,
        # and the drop-down tells which program it was.
        self.key(VK_DOWN)
        self.key(VK_RETURN)
        self.wait_for_popup(open_=False)
        kivra_e2e.wait_until(lambda: self.win_control("combo-items-in", MAIN_TITLE, 0)[1].splitlines() ==
                             ["Общий", SINK_PROGRAM], 10, message="the sink's set in the drop-down")

        self.set_check(SETUP_MODE, True)
        self.select_cell(24, 1)  # " Space"
        self.press("OK")
        self.set_check(SETUP_MODE, False)
        self.click(SAVE_BINDINGS)
        kivra_e2e.wait_until(lambda: os.path.exists(os.path.join(self.set_folder(SINK_PROGRAM), "SET.INI")), 10,
                             message="the set's folder")
        with open(os.path.join(self.set_folder(SINK_PROGRAM), "LIRCAC.LST"), "rb") as saved:
            self.assertEqual(saved.read().split(b"\r\n")[24], b"OK")
        with open(self.binding_path("LIRCAC.LST"), "rb") as common:
            self.assertEqual(common.read().split(b"\r\n")[24], b"", "the common set did not get it")

        self.stop_kivra()
        self.start_kivra()
        self.wait_connected()
        self.focus_key_sink()
        before = len(self.typed())
        self.press_in_set("OK", SINK_PROGRAM)
        self.assertEqual(self.typed()[before:], [(SPACE, "down"), (SPACE, "up")])


if __name__ == "__main__":
    kivra_e2e.main()
