"""The windows of the real Kivra.exe at 96, 120, 144 and 192 DPI (Wine takes the DPI from
LogPixels in the registry): every caption fits its control, the window grows with the DPI, Tab
walks the controls, and screenshots of every page, the about window and the remote menu at
each scale (build/win32/screenshots/scaled-*.png) for a person to review."""

import os
import subprocess

import kivra_e2e
from kivra_e2e import MAIN_TITLE, KivraTestCase, wait_until

ABOUT_TITLE = "О программе Kivra 0.91 beta"
PAGES = ("Функции", "Kivra menu", "Настройки")
BIG_BUTTONS = {"Активен", "Не активен", "Помощь", "Свернуть", "Выход"}
BIG_BUTTON_FONT = 19
PROGRAM_NAME_FONT = 28  # "Kivra" beside the icon in the about window
VK_TAB, VK_RETURN, VK_SHIFT, VK_CONTROL, VK_MENU, VK_ESCAPE = 9, 13, 16, 17, 18, 27

_xvfb = None


def setUpModule():
    # At 192 DPI the main window is wider than the usual 1280-pixel screen: a larger one of our
    # own, in place before the Wine session starts.
    global _xvfb
    number = 170
    while os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists("/tmp/.X%d-lock" % number):
        number += 1
    _xvfb = subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0", "2560x1600x24", "-nolisten", "tcp"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    wait_until(lambda: os.path.exists("/tmp/.X11-unix/X%d" % number), 10, message="Xvfb")
    os.environ["DISPLAY"] = ":%d" % number
    kivra_e2e.require_real_kivra()


def tearDownModule():
    set_dpi(kivra_e2e.session(), 96)
    kivra_e2e.session().stop()
    if _xvfb is not None:
        _xvfb.terminate()
        _xvfb.wait(10)


def set_dpi(wine, dpi):
    """The DPI every Wine program of the prefix sees from its next start on."""
    wine.set_dpi(dpi)


def scaled(pixels, dpi):
    return (pixels * dpi + 48) // 96


class WindowScalingTest(KivraTestCase):
    def start_at(self, dpi, **settings):
        set_dpi(self.wine, dpi)
        self.addCleanup(set_dpi, self.wine, 96)
        self.write_bindings({1: "MENU", 17: "WIN", 25: "A"}, {25: "Shift+Ctrl+Alt+F10"})
        self.write_settings(**settings)
        self.start_kivra()
        self.wait_connected()

    def extents(self, title, height=None):
        """(class, style, width, height, text width, text height, text) of every visible caption."""
        args = ("text-extents-at", title, height) if height else ("text-extents", title)
        status, text = self.win_control(*args)
        self.assertEqual(status, 0, text)
        rows = []
        for line in text.splitlines():
            parts = line.split("\t", 6)
            if len(parts) == 7:
                rows.append((parts[0], int(parts[1], 16)) + tuple(int(v) for v in parts[2:6]) + (parts[6],))
        return rows

    def assertCaptionsFit(self, title, dpi, where):
        """Each caption on one line in the control's font, with the room the control itself takes
        (a check box's square, a button's edges), fits inside the control."""
        s = lambda pixels: scaled(pixels, dpi)
        special = {}
        for caption_font, captions in ((BIG_BUTTON_FONT, BIG_BUTTONS), (PROGRAM_NAME_FONT, {"Kivra"})):
            for row in self.extents(title, s(caption_font)):
                if row[6] in captions:
                    special[row[6]] = row
        checked = 0
        for cls, style, width, height, text_width, text_height, caption in self.extents(title):
            kind = style & 0xF
            if cls == "Static" and kind == 0:  # SS_LEFT: a label
                room = width
            elif cls == "Button" and kind in (2, 3):  # a check box
                room = width - s(20)
            elif cls == "Button" and kind in (0, 1):  # a push button
                room = width - s(8)
            elif cls == "Button" and kind == 0xB and caption in special:  # a big button, in its own font
                _, _, width, height, text_width, text_height, _ = special[caption]
                room = width - s(8)
            elif cls == "Button" and kind == 0xB:  # a link
                room = width
            elif caption in special:
                _, _, width, height, text_width, text_height, _ = special[caption]
                room = width
            else:
                continue
            checked += 1
            with self.subTest(where=where, dpi=dpi, caption=caption):
                self.assertLessEqual(text_width, room, "%r needs %d pixels, has %d" % (caption, text_width, room))
                self.assertLessEqual(text_height, height, "%r is %d high in %d" % (caption, text_height, height))
        self.assertGreater(checked, 0, "no caption measured in " + where)

    def test_captions_fit_their_controls_at_every_scale_skinned_and_not(self):
        for dpi, skinned in ((96, 0), (96, 1), (120, 0), (144, 0), (144, 1), (192, 0)):
            with self.subTest(dpi=dpi, skinned=skinned):
                self.start_at(dpi, isSkinned=skinned)
                width, height = (int(v) for v in self.win_control("client-size", MAIN_TITLE)[1].split())
                self.assertEqual((width, height), (scaled(656, dpi), scaled(502, dpi)))
                for page in PAGES:
                    self.assertEqual(self.win_control("tab", MAIN_TITLE, page)[0], 0)
                    self.assertCaptionsFit(MAIN_TITLE, dpi, page)
                self.click("Помощь")
                self.wait_visible(True, ABOUT_TITLE)
                self.assertCaptionsFit(ABOUT_TITLE, dpi, "about")
                self.stop_kivra()

    def test_a_window_moved_to_a_monitor_of_another_dpi_takes_its_scale(self):
        self.start_at(96)
        self.win_control("tab", MAIN_TITLE, "Функции")
        for dpi in (144, 96):
            with self.subTest(dpi=dpi):
                self.assertEqual(self.win_control("dpi-changed", MAIN_TITLE, dpi)[1].strip(), "ok")
                width, height = (int(v) for v in self.win_control("client-size", MAIN_TITLE)[1].split())
                self.assertEqual((width, height), (scaled(656, dpi), scaled(502, dpi)))
                rows = {row[6]: row for row in self.extents(MAIN_TITLE)}
                self.assertEqual(rows["Добавить"][2:4], (scaled(110, dpi), scaled(26, dpi)))
                self.screenshot("scaled-moved-to-%d" % dpi, MAIN_TITLE, "Добавить", (scaled(656, dpi), scaled(502, dpi)))

    def focused(self, title=MAIN_TITLE):
        return wait_until(lambda: self.win_control("focused", title)[1].strip(), 5, message="a focused control")

    def test_about_window_links_open_the_settings_folder_and_the_menu_file(self):
        with open(self.wine.windows_dir("Kivra.mnu"), "wb") as mnu:
            mnu.write(b"[Sub]\r\nSubs=0\r\n")
        self.start_at(96)
        self.click("Помощь")
        self.wait_visible(True, ABOUT_TITLE)
        self.assertEqual(self.win_control("foreground", ABOUT_TITLE)[1].strip(), "1")
        # Tab walks the about window too; Enter on the focused link follows it.
        for _ in range(6):
            if self.focused(ABOUT_TITLE) == "Button\tФайл меню Kivra":
                break
            self.key(VK_TAB)
        self.assertEqual(self.focused(ABOUT_TITLE), "Button\tФайл меню Kivra")
        self.key(VK_RETURN)
        wait_until(lambda: self.win_control("find-class", "Notepad")[0] == 0, 15, message="Notepad with the menu file")
        self.click("Папка настроек и привязок", ABOUT_TITLE)
        wait_until(lambda: self.win_control("find-class", "ExplorerWClass")[0] == 0, 15,
                   message="Explorer with the settings folder")

    def test_keyboard_walks_the_main_window(self):
        self.start_at(96)
        self.win_control("tab", MAIN_TITLE, "Настройки")
        self.assertEqual(self.win_control("foreground", MAIN_TITLE)[1].strip(), "1")
        seen = []
        for _ in range(30):  # more than one round of the window's controls
            self.key(VK_TAB)
            seen.append(self.focused())
        # In reading order: the tabs, the page on show from the top, the big buttons, the rest.
        tabs = seen.index("SysTabControl32")
        walk = seen[tabs:] + seen[:tabs]
        expected = ["SysTabControl32", "Button\tЗапускаться свёрнутым в трей", "Button\tЗапускаться вместе с Windows",
                    "Button\tЗапускать WinLIRC при старте"]
        self.assertEqual(walk[:4], expected, seen)
        self.assertLess(walk.index("Button\tИспользовать скины"), walk.index("Button\tАктивен"), seen)
        self.assertLess(walk.index("Button\tСохранить настройки"), walk.index("Button\tРежим настройки"), seen)
        # Shift+Tab goes back; Enter presses the focused box; Ctrl+Tab turns to the next page.
        self.assertEqual(self.win_control("key-chord", VK_SHIFT, VK_TAB)[0], 0)
        self.assertEqual(self.focused(), seen[-2])
        while self.focused() != "Button\tРежим настройки":
            self.key(VK_TAB)
        self.assertEqual(self.win_control("checked", MAIN_TITLE, "Режим настройки")[1].strip(), "0")
        self.key(VK_RETURN)
        wait_until(lambda: self.win_control("checked", MAIN_TITLE, "Режим настройки")[1].strip() == "1", 5,
                   message="Enter to tick the focused box")
        self.assertEqual(self.win_control("key-chord", VK_CONTROL, VK_TAB)[0], 0)
        wait_until(lambda: self.win_control("tab-selected", MAIN_TITLE)[1].strip() == "Функции", 5,
                   message="Ctrl+Tab to turn from the last page to the first")

    def test_the_key_combination_field_keeps_its_keys_and_ctrl_tab_leaves_it(self):
        self.start_at(96)
        self.win_control("tab", MAIN_TITLE, "Функции")
        self.assertEqual(self.win_control("foreground", MAIN_TITLE)[1].strip(), "1")
        for _ in range(10):
            if self.focused().startswith("msctls_hotkey32"):
                break
            self.key(VK_TAB)
        self.assertTrue(self.focused().startswith("msctls_hotkey32"), self.focused())
        # Each key is recorded by the field (no modifiers), and the focus stays in it.
        for vk in (VK_TAB, VK_RETURN, VK_ESCAPE):
            self.key(vk)
            wait_until(lambda: self.win_control("focused-hotkey", MAIN_TITLE)[1].strip() == "%d 0" % vk, 5,
                       message="the field to record key %d" % vk)
        self.assertEqual(self.win_control("key-chord", VK_SHIFT, VK_TAB)[0], 0)
        wait_until(lambda: self.win_control("focused-hotkey", MAIN_TITLE)[1].strip() == "%d 1" % VK_TAB, 5,
                   message="the field to record Shift+Tab")
        self.assertEqual(self.win_control("key-chord", VK_MENU, ord("A"))[0], 0)
        wait_until(lambda: self.win_control("focused-hotkey", MAIN_TITLE)[1].strip() == "%d 4" % ord("A"), 5,
                   message="the field to record Alt+A")
        self.assertEqual(self.win_control("key-chord", VK_CONTROL, VK_TAB)[0], 0)
        wait_until(lambda: self.win_control("tab-selected", MAIN_TITLE)[1].strip() == "Kivra menu", 5,
                   message="Ctrl+Tab to leave the field for the next page")

    def test_screenshots_at_each_dpi(self):
        for dpi in (96, 144, 192):
            with self.subTest(dpi=dpi):
                with open(self.wine.windows_dir("Kivra.mnu"), "wb") as mnu:
                    mnu.write(b"[Sub]\r\nSubs=3\r\n[Sub1]\r\nCaption=Notepad\r\nCommand=OPEN\r\nParameters=notepad.exe\r\n"
                              b"[Sub2]\r\nCaption=-\r\n[Sub3]\r\nCaption=Volume up\r\nCommand=VOLUMEUP\r\n")
                self.start_at(dpi)
                for page in PAGES:
                    self.win_control("tab", MAIN_TITLE, page)
                    self.screenshot("scaled-%d-main-%s" % (dpi, page), MAIN_TITLE, kivra_e2e.PAGE_CONTROLS[page],
                                    (scaled(656, dpi), scaled(502, dpi)))
                self.click("Помощь")
                self.wait_visible(True, ABOUT_TITLE)
                self.screenshot("scaled-%d-about" % dpi, ABOUT_TITLE, "версия 0.91 beta")
                self.win_control("close", ABOUT_TITLE)
                self.press("MENU")
                self.wait_for_popup()
                self.screenshot("scaled-%d-remote-menu" % dpi)
                self.key(27)
                self.wait_for_popup(open_=False)
                self.stop_kivra()
        self.start_at(144, isSkinned=1, interface={"Skin": "Marine"})
        for page in PAGES:
            self.win_control("tab", MAIN_TITLE, page)
            self.screenshot("scaled-144-skinned-main-%s" % page, MAIN_TITLE, kivra_e2e.PAGE_CONTROLS[page],
                            (scaled(656, 144), scaled(502, 144)))


if __name__ == "__main__":
    kivra_e2e.main()
