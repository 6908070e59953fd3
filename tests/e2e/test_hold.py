"""Held buttons on the real Kivra.exe: each row's hold behaviour ("Один раз", "Повторять",
"По паузе") decides what the repeats of a held button do. A held OK on "Один раз" types Enter
once; a held "Громкость +" on "Повторять" steps the volume at once, then after the repeat delay
once per repeat period; a held Down inside the open remote menu moves the selection as many
items. The behaviours are chosen in the table's context menu, also from the keyboard, and kept
in LIRCHOLD.LST beside the binding files.

The repeat timings chosen here (delay 350 ms, period 200 ms, repeats 100 ms apart) put every due
time 50 ms away from the repeat lines on either side, so the count does not depend on a loaded
machine's jitter; it may still be one off if a line is handled more than 50 ms late."""

import os
import time

import kivra_e2e
from kivra_e2e import CATEGORY_ROWS, MAIN_TITLE, SAVE_BINDINGS, KivraTestCase, wait_until

ENTER, DOWN = 13, 40
VK_APPS, SHIFT, F10 = 93, 16, 121
TIMINGS = {"RepeatDelay": "350", "RepeatPeriod": "200"}
HELD_LINES = 20  # 0 to 1900 ms: a run at once, then at 400, 600, ..., 1800 ms: 9 runs
EXPECTED_RUNS = 9
F_KEYS = [112 + i for i in range(12)]  # F1 to F12


def setUpModule():
    kivra_e2e.require_real_kivra()


def menu_file(items):
    text = "[Sub]\r\nSubs=%d\r\n" % items
    for i in range(1, items + 1):
        text += "[Sub%d]\r\nCaption=Item %d\r\nCommand=SENDKEY\r\nParameters=F%d\r\n" % (i, i, i)
    return text


class HoldTest(KivraTestCase):
    def write_holds(self, holds, default="Gap"):
        """LIRCHOLD.LST: {row: "Once" | "Repeat" | "Gap"}, every other action row on default."""
        lines = ["" if row == 0 or row in CATEGORY_ROWS else holds.get(row, default) for row in range(45)]
        with open(self.binding_path("LIRCHOLD.LST"), "wb") as out:
            out.write("".join(line + "\r\n" for line in lines).encode("ascii"))

    def start(self, buttons, keys=None, holds=None, probe=False, **settings):
        self.write_bindings(buttons, keys)
        if holds is not None:
            self.write_holds(holds)
        settings.setdefault("KeyboardDelay", 10)
        self.write_settings(interface=TIMINGS, **settings)
        self.probe_path = os.path.join(self.dir, "probe.txt")
        self.start_kivra(extra_env={"KIVRA_PROBE": self.wine.windows_path(self.probe_path)} if probe else None)
        self.wait_connected()

    def probe_count(self, event):
        """How often Kivra's probe has seen the event so far."""
        for row in (line.split() for line in self.probe_report(self.probe_path).splitlines()):
            if row[:2] == ["event", event]:
                return int(row[2])
        return 0

    def show_functions_page(self):
        self.assertEqual(self.win_control("tab", MAIN_TITLE, "Функции")[0], 0)

    def test_held_ok_on_once_types_enter_once_and_a_new_press_again(self):
        self.start({21: "OK"}, holds={21: "Once"})
        self.start_key_sink()
        self.warm_up()
        self.hold("OK", HELD_LINES, 100)
        self.assertEqual(self.typed(), [(ENTER, "down"), (ENTER, "up")])
        self.press("OK")
        self.assertEqual(self.typed(), [(ENTER, "down"), (ENTER, "up")] * 2)

    def test_a_receiver_that_sends_0_behind_a_busy_row_types_once_per_press(self):
        # Every line has repeat count 0, and each Enter keeps Kivra busy for 300 ms: the repeats
        # that wait behind it are still repeats. A tap (a press and one repeat 108 ms later)
        # types once, a 1 s hold types once, and the next tap types again.
        self.start({21: "OK"}, holds={21: "Once"}, KeyboardDelay=300)
        self.start_key_sink()
        self.warm_up()
        self.hold("OK", 2, 108, counting=False)
        self.assertEqual(self.typed(), [(ENTER, "down"), (ENTER, "up")], "a tap")
        time.sleep(0.5)
        self.hold("OK", 10, 108, counting=False)
        self.assertEqual(self.typed(), [(ENTER, "down"), (ENTER, "up")] * 2, "a 1 s hold")
        time.sleep(0.5)
        self.hold("OK", 2, 108, counting=False)
        self.assertEqual(self.typed(), [(ENTER, "down"), (ENTER, "up")] * 3, "the next tap")

    def test_held_volume_up_on_repeat_steps_at_once_then_steadily(self):
        self.start({8: "VOL_UP"}, holds={8: "Repeat"}, probe=True)
        self.warm_up()
        before = self.probe_count("volume-set")
        self.hold("VOL_UP", HELD_LINES, 100)
        steps = self.probe_count("volume-set") - before
        print("volume steps of a held button: %d (expected %d)" % (steps, EXPECTED_RUNS))
        self.assertLessEqual(abs(steps - EXPECTED_RUNS), 1)

    def test_files_of_an_earlier_version_keep_the_minimum_gap(self):
        # No LIRCHOLD.LST: every row on "По паузе". Repeats 100 ms apart after a 10 ms key
        # delay fall inside a gap of 300 ms: the held button types once, as it always did.
        self.start({21: "OK"}, SignalTimeOut=300)
        self.start_key_sink()
        self.warm_up()
        self.hold("OK", 8, 100)
        self.assertEqual(self.typed(), [(ENTER, "down"), (ENTER, "up")])

    def test_held_down_in_the_open_menu_moves_the_selection_steadily(self):
        with open(self.wine.windows_dir("Kivra.mnu"), "wb") as mnu:
            mnu.write(menu_file(12).encode("ascii"))
        self.start({1: "MENU", 21: "OK", 25: "DOWN"}, {25: "Down"}, holds={1: "Once", 21: "Once", 25: "Repeat"})
        self.start_key_sink()
        self.warm_up()
        self.press("MENU")
        self.wait_for_popup()
        self.hold("DOWN", HELD_LINES, 100)
        self.press("OK")
        self.wait_for_popup(open_=False)
        keys = self.typed()
        downs = keys.count((DOWN, "down"))
        print("menu moves of a held Down: %d (expected %d)" % (downs, EXPECTED_RUNS))
        self.assertLessEqual(abs(downs - EXPECTED_RUNS), 1)
        # The item chosen is the one the moves reached: its F key comes after Enter.
        self.assertEqual(keys[-4:], [(ENTER, "down"), (ENTER, "up"), (F_KEYS[downs - 1], "down"),
                                     (F_KEYS[downs - 1], "up")])

    def test_keyboard_chooses_a_rows_behaviour_and_a_restart_keeps_it(self):
        self.start({8: "VOL_UP"})  # files of an earlier version: "По паузе"
        self.show_functions_page()
        self.select_cell(8, 1)
        self.key(VK_APPS)  # the context-menu key opens the table's menu at the selected cell
        self.wait_for_popup()
        for _ in range(3):  # Очистить, (the separator), Один раз, Повторять
            self.key(DOWN)
        self.key(ENTER)
        self.wait_for_popup(open_=False)
        self.click(SAVE_BINDINGS)
        self.assertEqual(self.saved_holds()[8:10], ["Repeat", "Gap"])
        self.assertEqual(self.read_binding_file("LIRCAC.LST").split(b"\r\n")[8], b"VOL_UP")
        self.stop_kivra()

        # After a restart the row still repeats: the next save writes what was loaded (a load
        # that failed would leave every row on "По паузе").
        self.start_kivra()
        self.wait_connected()
        self.click(SAVE_BINDINGS)
        self.assertEqual(self.saved_holds()[8:10], ["Repeat", "Gap"])

        # Shift+F10 opens the same menu; Esc closes it and changes nothing.
        self.show_functions_page()
        self.select_cell(9, 1)
        self.assertEqual(self.win_control("key-chord", SHIFT, F10)[0], 0)
        self.wait_for_popup()
        self.key(27)
        self.wait_for_popup(open_=False)

    def test_screenshot_of_the_table_with_its_hold_column_and_menu(self):
        # A first start's behaviours, some buttons bound, the menu open on "Громкость +".
        self.write_settings(interface=TIMINGS)
        self.start_kivra()
        self.wait_connected()
        self.set_check(kivra_e2e.SETUP_MODE, True)
        self.show_functions_page()
        for row, button in ((1, "MENU"), (8, "VOL_UP"), (9, "VOL_DOWN"), (13, "DISPLAY"), (14, "POWER")):
            self.select_cell(row, 1)
            self.press(button)
        self.select_cell(8, 1)
        self.key(VK_APPS)
        self.wait_for_popup()
        # What the picture must show: the page "Функции" of a window of full size, and the
        # table's menu opened over it at the selected cell, not somewhere else on the screen.
        self.assertEqual(self.win_control("tab-selected", MAIN_TITLE)[1].strip(), "Функции")
        left, top, right, bottom = self.window_rect(MAIN_TITLE)
        self.assertGreaterEqual(right - left, 600, "the window at its design width")
        self.assertGreaterEqual(bottom - top, 400, "the window at its design height")
        menu_left, menu_top, _, _ = self.popup_menu()
        self.assertTrue(left <= menu_left < right and top <= menu_top < bottom,
                        "the menu opens inside the window: %s in %s" % ((menu_left, menu_top), (left, top, right, bottom)))
        print("screenshot: %s" % self.screenshot("hold-column", MAIN_TITLE, SAVE_BINDINGS, kivra_e2e.main_client_size()))
        self.key(27)
        self.wait_for_popup(open_=False)

    def saved_holds(self):
        data = wait_until(lambda: self.read_binding_file("LIRCHOLD.LST"), 10, message="LIRCHOLD.LST")
        lines = data.decode("ascii").split("\r\n")
        self.assertEqual(len(lines), 46, "45 lines, each ended by CR LF")
        return lines


if __name__ == "__main__":
    kivra_e2e.main()
