"""The remote menu of the real Kivra.exe, walked from the remote: a button opens it, buttons
bound to Down, Right, Enter and Esc move through it (OK's long press, bound to Esc, goes back),
and a chosen item runs its command. Nothing
holds the remote back: presses that come in one read with the menu's button reach the open menu
at once, and a command aimed at a program that has stopped answering does not stop Kivra. The
window in front before the menu opened is in front again when it closes, so a chosen item's keys
reach it rather than Kivra's hidden window, also after an item started a program that shows no
window of its own."""

import os
import shutil
import time

import kivra_e2e
from kivra_e2e import KivraTestCase, wait_until
from winlirc_standin import code_of, format_line

DOWN, ENTER, ESCAPE, RIGHT = 40, 13, 27, 39
F5, F7 = 116, 118

# Row 1 opens the menu; user key rows type Down and Right; the built-in rows type Enter and Esc.
BUTTONS = {1: "MENU", 21: "OK", 23: "BACK", 25: "DOWN", 26: "RIGHT"}
KEYS = {25: "Down", 26: "Right"}


def setUpModule():
    kivra_e2e.require_real_kivra()


def menu_file(*sections):
    """A menu file's text from (section, {key: value}) pairs."""
    return "".join("[%s]\r\n" % name + "".join("%s=%s\r\n" % item for item in keys.items())
                   for name, keys in sections)


class RemoteMenuTest(KivraTestCase):
    def start(self, menu_text, buttons=BUTTONS, keys=KEYS):
        # Menu files are in the ANSI code page, which is 1252 under the tests' Wine, so the
        # captions here keep to ASCII.
        with open(self.wine.windows_dir("Kivra.mnu"), "wb") as mnu:
            mnu.write(menu_text.encode("ascii"))
        self.start_typing(buttons, keys)

    def open_menu(self):
        self.press("MENU")
        return self.wait_for_popup()

    def assert_key_sink_in_front(self):
        self.assertEqual(self.win_control("get-foreground")[1].strip(), "KeySink")

    def test_the_sample_menu_beside_kivra_opens_with_no_file_chosen(self):
        # As the zip unpacks: Kivra.mnu beside Kivra.exe, nothing in the per-user folder or the
        # Windows directory, and Kivra.ini names the bare default.
        shutil.copy(os.path.join(kivra_e2e.SOURCE_DIR, "release", "Kivra.mnu"), self.dir)
        for elsewhere in (self.wine.user_folder("Kivra.mnu"), self.wine.windows_dir("Kivra.mnu")):
            self.assertFalse(os.path.exists(elsewhere), elsewhere)
        self.write_bindings({1: "MENU", 23: "BACK"})
        self.write_settings(MenuPath="Kivra.mnu")
        self.start_kivra()
        self.wait_connected()
        self.warm_up()
        left, top, right, bottom = self.open_menu()
        # Eight items of 32 points (43 pixels at 96 DPI) and a separator: the sample menu.
        self.assertGreater(bottom - top, 8 * 43)
        self.press("BACK")
        self.wait_for_popup(open_=False)
        self.assertTrue(self.has_control(self.wine.windows_path(os.path.join(self.dir, "Kivra.mnu"))),
                        "the menu page names the file in use")

    def test_remote_opens_the_menu_moves_down_twice_and_chooses_the_second_item(self):
        self.start(menu_file(("Sub", {"Subs": 2}),
                             ("Sub1", {"Caption": "First", "Command": "SENDKEY", "Parameters": "F5"}),
                             ("Sub2", {"Caption": "Second", "Command": "SENDKEY", "Parameters": "F7"})))
        self.open_menu()
        self.press("DOWN")
        self.press("DOWN")
        self.press("OK")
        self.wait_for_popup(open_=False)
        self.assertEqual(self.typed(), [(DOWN, "down"), (DOWN, "up")] * 2
                         + [(ENTER, "down"), (ENTER, "up"), (F7, "down"), (F7, "up")])
        self.assert_key_sink_in_front()

    def test_in_the_open_menu_a_hold_of_ok_goes_back_and_a_tap_chooses(self):
        # OK's long press is bound to a row typing Esc: held, it closes the menu and runs nothing;
        # tapped, OK chooses the item once its release time has passed.
        self.start(menu_file(("Sub", {"Subs": 1}),
                             ("Sub1", {"Caption": "First", "Command": "SENDKEY", "Parameters": "F5"})),
                   {**BUTTONS, 30: "OK long"}, {**KEYS, 30: "Esc"})
        self.open_menu()
        self.hold("OK", 14, 108)  # held 1.5 s
        self.wait_for_popup(open_=False)
        self.assertEqual(self.typed(), [(ESCAPE, "down"), (ESCAPE, "up")], "a hold: Esc, no Enter, no F5")
        time.sleep(0.5)
        self.open_menu()
        self.press("DOWN")
        self.hold("OK", 2, 108)  # a tap: the press and one repeat
        self.wait_for_popup(open_=False)
        self.assertEqual(self.typed()[2:], [(DOWN, "down"), (DOWN, "up"), (ENTER, "down"), (ENTER, "up"),
                                            (F5, "down"), (F5, "up")], "a tap: Enter, then the item's F5")
        self.assert_key_sink_in_front()

    def test_choosing_an_item_with_children_runs_nothing(self):
        self.start(menu_file(("Sub", {"Subs": 1}),
                             ("Sub1", {"Caption": "Folder", "Subs": 1, "Command": "SENDKEY", "Parameters": "F7"}),
                             ("Sub11", {"Caption": "Inside", "Command": "SENDKEY", "Parameters": "F5"})))
        self.open_menu()
        self.press("DOWN")
        self.press("OK")        # opens the submenu; the item's own command must not run
        self.press("BACK")
        self.press("BACK")
        self.wait_for_popup(open_=False)
        typed = self.typed()
        self.assertNotIn((F7, "down"), typed)
        self.assertNotIn((F5, "down"), typed)
        self.assert_key_sink_in_front()

    def count(self, key):
        return [e.short for e in self.keys()].count(key)

    def key_within(self, key, seconds, seen):
        """Whether the key sink has recorded more than `seen` of this key event within the given time."""
        try:
            wait_until(lambda: self.count(key) > seen, seconds, interval=0.05,
                       message="%s within %s s" % (key, seconds))
            return True
        except AssertionError:
            return False

    def test_a_press_read_together_with_the_menu_button_reaches_the_open_menu(self):
        self.start(menu_file(("Sub", {"Subs": 2}),
                             ("Sub1", {"Caption": "First", "Command": "SENDKEY", "Parameters": "F5"}),
                             ("Sub2", {"Caption": "Second", "Command": "SENDKEY", "Parameters": "F7"})))
        remote = self.next_remote()
        lines = format_line(code_of("MENU"), 0, "MENU", remote) + format_line(code_of("DOWN"), 0, "DOWN", remote)
        self.assertEqual(self.server.send_bytes(lines.encode("latin-1")), 1)  # one write, then nothing
        self._last_press = time.monotonic()  # the next press keeps its distance from these
        self.wait_for_popup()
        self.assertTrue(self.key_within((DOWN, "down"), 1.0, seen=0), "DOWN waited for another read")
        self.press("BACK")
        self.wait_for_popup(open_=False)
        self.assertEqual(self.typed(), [(DOWN, "down"), (DOWN, "up"), (ESCAPE, "down"), (ESCAPE, "up")])

    def test_the_menu_button_while_the_menu_is_open_closes_it_and_the_next_press_is_typed(self):
        self.start(menu_file(("Sub", {"Subs": 2}),
                             ("Sub1", {"Caption": "First", "Command": "SENDKEY", "Parameters": "F5"}),
                             ("Sub2", {"Caption": "Second", "Command": "SENDKEY", "Parameters": "F7"})))
        self.open_menu()
        self.press("MENU")      # back, as on a remote: no second menu opens inside the first
        self.wait_for_popup(open_=False)
        self.press("DOWN")
        self.assertEqual(self.typed(), [(DOWN, "down"), (DOWN, "up")])
        self.assert_key_sink_in_front()

    def test_after_starting_a_program_that_shows_no_window_the_next_press_is_typed_into_the_player(self):
        # A program that starts, shows no window and ends, as a script or a tool without a window
        # does: nothing takes the foreground from Kivra's hidden window, which had it for the
        # menu. A moment later the window in front before the menu has it back.
        silent = os.path.join(self.dir, "silent.exe")
        shutil.copy(os.path.join(self.wine.tools, "PlantedExe.exe"), silent)
        self.start(menu_file(("Sub", {"Subs": 1}),
                             ("Sub1", {"Caption": "Silent", "Command": "OPEN",
                                       "Parameters": self.wine.windows_path(silent)})))
        self.open_menu()
        self.press("DOWN")
        self.press("OK")
        self.wait_for_popup(open_=False)
        wait_until(lambda: os.path.exists(silent + ".started"), 30, interval=0.2, message="the program to run")
        started = time.monotonic()
        wait_until(lambda: self.win_control("get-foreground")[1].strip() == "KeySink", 10, interval=0.1,
                   message="the key sink in front again")
        self.assertGreater(time.monotonic() - started + 0.2, 1.0,
                           "the program was given its moment to come forward first")
        seen = self.count((DOWN, "down"))
        self.server.press("DOWN", self.next_remote())
        self.assertTrue(self.key_within((DOWN, "down"), 2.0, seen), "the next press did not reach the player")

    def test_closing_the_window_of_a_program_that_has_stopped_answering_leaves_kivra_free(self):
        title = "KivraTestHungWindow"
        hung = self.wine.spawn(["wine", os.path.join(self.wine.tools, "HungWindow.exe"), title],
                               os.path.join(self.dir, "hungwindow-wine.log"))
        self.addCleanup(self.wine.kill, hung)
        wait_until(lambda: self.win_control("find-title", title)[0] == 0, 30, interval=0.2, message=title)
        self.start(menu_file(("Sub", {"Subs": 1}),
                             ("Sub1", {"Caption": "Close it", "Command": "WINDOWCLOSE", "Parameters": title})))
        self.open_menu()
        self.press("DOWN")
        self.press("OK")
        self.wait_for_popup(open_=False)
        self.settled_keys()
        time.sleep(kivra_e2e.PRESS_SPACING)
        seen = self.count((DOWN, "down"))
        self.server.press("DOWN", self.next_remote())
        self.assertTrue(self.key_within((DOWN, "down"), 1.0, seen), "the next button was not typed within a second")
        self.assertEqual(self.win_control("find-title", title)[0], 0, "the hung window is still there")

    def test_screenshot_of_the_open_menu_with_a_submenu_and_a_separator(self):
        self.start(menu_file(
            ("Sub", {"Subs": 5}),
            ("Sub1", {"Caption": "&Notepad", "Command": "OPEN", "Parameters": "notepad.exe"}),
            ("Sub2", {"Caption": "Volume +", "Command": "VOLUMEUP"}),
            ("Sub3", {"Caption": "-"}),
            ("Sub4", {"Caption": "Keys", "Subs": 2}),
            ("Sub41", {"Caption": "Copy", "Command": "SENDKEY", "Parameters": "Ctrl+C"}),
            ("Sub42", {"Caption": "Paste", "Command": "SENDKEY", "Parameters": "Ctrl+V"}),
            ("Sub5", {"Caption": "A very long menu item whose caption goes on and on past the right edge of "
                                 "the screen, so that the painter has to cut it short with an ellipsis",
                      "Command": "MUTE"})))
        self.open_menu()
        for _ in range(3):      # Notepad, Volume +, (the separator is passed over) Keys
            self.press("DOWN")
        self.press("RIGHT")
        self.screenshot("remote-menu")
        self.press("BACK")
        self.press("BACK")
        self.wait_for_popup(open_=False)


if __name__ == "__main__":
    kivra_e2e.main()
