"""The remote menu made on the page "Kivra menu" of the real Kivra.exe: made from nothing (an OPEN
item, a SENDKEY item and a submenu with a WINDOWCLOSE item), saved as UTF-16 with its mark, shown
by the remote and walked, each item doing what it says, and read back into the tree after a
restart. And a menu file as Notepad on Windows 11 saves it (UTF-8 without a mark, Cyrillic
captions and a Cyrillic window title) works from the remote."""

import os

import kivra_e2e
from kivra_e2e import KivraTestCase, MAIN_TITLE, wait_until

F5 = 116
PLAY_PAUSE = 179
VK_RETURN, VK_ESCAPE, VK_INSERT, VK_DELETE, VK_F2 = 13, 27, 45, 46, 113
PLAYER_TITLE = "Плеер — фильм"

BUTTONS = {1: "MENU", 21: "OK", 23: "BACK", 25: "DOWN", 26: "RIGHT"}
KEYS = {25: "Down", 26: "Right"}


def setUpModule():
    kivra_e2e.require_real_kivra()


class MenuEditorTest(KivraTestCase):
    def start(self):
        self.write_bindings(BUTTONS, KEYS)
        self.write_settings()
        self.start_kivra()
        self.wait_connected()

    def start_player(self):
        player = self.wine.spawn(["wine", os.path.join(self.wine.tools, "LightAlloyFront.exe"),
                                  "--class", "KivraTestPlayer", "--title", PLAYER_TITLE],
                                 os.path.join(self.dir, "player-wine.log"))
        self.addCleanup(self.wine.kill, player)
        wait_until(lambda: self.win_control("find-title", PLAYER_TITLE)[0] == 0, 30, interval=0.2,
                   message="the player's window")

    def player_open(self):
        return self.win_control("find-title", PLAYER_TITLE)[0] == 0

    def control(self, *args):
        status, answer = self.win_control(*args)
        self.assertEqual(status, 0, "%s: %s" % (args, answer))
        return answer

    def edit(self, index, text):
        self.control("set-text", MAIN_TITLE, index, text)

    def edit_fields(self):
        return sum(1 for line in self.control("children", MAIN_TITLE).splitlines() if line.startswith("Edit\t"))

    def end_in_place_edit(self, edits, vk):
        """Waits for the tree's in-place edit field, then ends it with the key."""
        wait_until(lambda: self.edit_fields() == edits + 1, 10, interval=0.2, message="the in-place edit field")
        for index in range(edits + 1):  # the key reaches the field wherever it stands among the others
            self.win_control("post-key", MAIN_TITLE, "Edit", index, vk)
        wait_until(lambda: self.edit_fields() == edits, 10, interval=0.2, message="the in-place edit to end")

    def open_menu(self):
        self.press("MENU")
        self.wait_for_popup()

    def choose(self, *buttons):
        self.open_menu()
        for button in buttons:
            self.press(button)
        self.wait_for_popup(open_=False)

    def test_a_menu_made_on_the_page_is_saved_as_utf16_and_works_from_the_remote(self):
        marker = os.path.join(self.dir, "opened.txt")
        with open(os.path.join(self.dir, "mark.bat"), "w") as batch:
            batch.write("@echo opened> \"%s\"\r\n" % self.wine.windows_path(marker))
        self.start_player()
        self.start()
        self.control("tab", MAIN_TITLE, "Kivra menu")

        # Edit fields shown on the page: 0 the item's text, 1 the parameter; combo boxes: 0 the
        # command, 1 the parameter's choices (for SENDKEY the mouse and media names). Entry 0 of
        # the commands is "(нет)".
        self.click("Добавить пункт")
        self.edit(0, "Open it")
        self.control("combo-select-in", MAIN_TITLE, 0, 1)   # OPEN
        self.edit(1, self.wine.windows_path(os.path.join(self.dir, "mark.bat")))
        self.click("Добавить пункт")
        self.edit(0, "Refresh")
        self.control("combo-select-in", MAIN_TITLE, 0, 2)   # SENDKEY
        self.edit(1, "F5")
        self.click("Добавить пункт")
        self.edit(0, "Pause")
        self.control("combo-select-in", MAIN_TITLE, 0, 2)   # SENDKEY
        # Beside the key field, the names it cannot record: the mouse and the media keys.
        names = self.control("combo-items-in", MAIN_TITLE, 1).splitlines()
        self.control("combo-select-in", MAIN_TITLE, 1, names.index("MediaPlayPause — воспроизведение/пауза"))
        self.click("Добавить пункт")
        self.edit(0, "Windows")
        self.click("Вложенный")
        self.edit(0, "Close the player")
        self.control("combo-select-in", MAIN_TITLE, 0, 3)   # WINDOWCLOSE
        titles = self.control("combo-items-in", MAIN_TITLE, 1).splitlines()
        self.assertIn(PLAYER_TITLE, titles)  # the windows open now
        self.control("combo-select-in", MAIN_TITLE, 1, titles.index(PLAYER_TITLE))
        self.screenshot("menu-editor-made", MAIN_TITLE, "Close the player", kivra_e2e.main_client_size())
        # The edited menu as the remote would show it, before anything is saved.
        self.control("foreground", MAIN_TITLE)
        self.click("Показать меню")
        self.wait_for_popup()
        self.screenshot("menu-editor-shown")
        self.key(27)
        self.wait_for_popup(open_=False)
        self.assertFalse(os.path.exists(self.wine.windows_dir("Kivra.mnu")), "nothing is saved by showing")
        self.click("Сохранить меню")

        with open(self.wine.windows_dir("Kivra.mnu"), "rb") as saved:
            data = saved.read()
        self.assertEqual(data[:2], b"\xff\xfe", "UTF-16 LE with its byte-order mark")
        text = data[2:].decode("utf-16-le")
        for line in ["[Sub]\r\nSubs=4\r\n", "[Sub1]\r\nCaption=Open it\r\nCommand=OPEN\r\n",
                     "[Sub2]\r\nCaption=Refresh\r\nCommand=SENDKEY\r\nParameters=F5\r\n",
                     "[Sub3]\r\nCaption=Pause\r\nCommand=SENDKEY\r\nParameters=MediaPlayPause\r\n",
                     "[Sub4]\r\nCaption=Windows\r\nSubs=1\r\n",
                     "[Sub41]\r\nCaption=Close the player\r\nCommand=WINDOWCLOSE\r\nParameters=%s\r\n" % PLAYER_TITLE]:
            self.assertIn(line, text)

        self.start_key_sink()
        self.warm_up()
        self.choose("DOWN", "OK")
        wait_until(lambda: os.path.exists(marker), 30, interval=0.2, message="OPEN to run mark.bat")
        # The batch file shows no window: a moment after the start Kivra hands the foreground
        # back to the window that was in front before the menu, and the next menu's keys reach it.
        self.choose("DOWN", "DOWN", "OK")
        self.assertIn((F5, "down"), [e.short for e in self.settled_keys()])
        self.choose("DOWN", "DOWN", "DOWN", "OK")
        self.assertIn((PLAY_PAUSE, "down"), [e.short for e in self.settled_keys()])
        self.assertTrue(self.player_open())
        self.choose("DOWN", "DOWN", "DOWN", "DOWN", "RIGHT", "OK")
        wait_until(lambda: not self.player_open(), 15, interval=0.2, message="the player's window to close")

        # After a restart the page shows the saved tree.
        self.stop_kivra()
        self.start_kivra()
        self.control("tab", MAIN_TITLE, "Kivra menu")
        self.control("tree-select", MAIN_TITLE, "3.0")
        wait_until(lambda: self.has_control("Close the player"), 10, interval=0.2, message="the item's text")

    def test_a_menu_file_saved_by_notepad_as_utf8_without_a_mark_works_from_the_remote(self):
        with open(self.wine.windows_dir("Kivra.mnu"), "wb") as mnu:
            mnu.write(("[Sub]\r\nSubs=2\r\n[Sub1]\r\nCaption=Громкость\r\nCommand=VOLUMEUP\r\n"
                       "[Sub2]\r\nCaption=Закрыть плеер\r\nCommand=WINDOWCLOSE\r\nParameters=%s\r\n"
                       % PLAYER_TITLE).encode("utf-8"))
        self.start_player()
        self.start()
        self.start_key_sink()
        self.warm_up()
        self.control("tab", MAIN_TITLE, "Kivra menu")
        self.control("tree-select", MAIN_TITLE, "1")
        wait_until(lambda: self.has_control("Закрыть плеер"), 10, interval=0.2, message="the Cyrillic caption")
        self.choose("DOWN", "DOWN", "OK")
        wait_until(lambda: not self.player_open(), 15, interval=0.2, message="the player's window to close")


    def test_a_hand_written_menu_saved_from_the_page_keeps_its_comment_and_hidden_item(self):
        # As written in Notepad (UTF-8, as it saves on Windows 10 and 11): a note, a key of the
        # writer's own, and a SHUTDOWN item kept off the remote on purpose by a count of 1.
        written = ("; пульт в гостиной\r\n[Sub]\r\nSubs=1\r\n\r\n[Sub1]\r\nCaption=Громче\r\nCommand=VOLUMEUP\r\n"
                   "Icon=vol.ico\r\n\r\n; скрыт, чтобы не выключить случайно\r\n[Sub2]\r\nCaption=Выключить\r\n"
                   "Command=SHUTDOWN\r\nParameters=POWEROFF\r\n")
        with open(self.wine.windows_dir("Kivra.mnu"), "wb") as mnu:
            mnu.write(written.encode("utf-8"))
        self.start()
        self.control("tab", MAIN_TITLE, "Kivra menu")
        self.control("tree-select", MAIN_TITLE, "1")
        wait_until(lambda: self.has_control("Не показан: за пределами счётчика Subs"), 10, interval=0.2,
                   message="the page to say why the item is not shown")
        self.control("tree-select", MAIN_TITLE, "0")
        wait_until(lambda: self.has_control("Громче"), 10, interval=0.2, message="the item's text")
        self.edit(0, "Громче на шаг")
        self.click("Сохранить меню")
        with open(self.wine.windows_dir("Kivra.mnu"), "rb") as saved:
            data = saved.read()
        self.assertEqual(data[:2], b"\xff\xfe")
        self.assertEqual(data[2:].decode("utf-16-le"), written.replace("Caption=Громче", "Caption=Громче на шаг"),
                         "every line but the edited one as it was written")
        # The remote shows the one item; moved in with "Выше", the hidden one joins it there.
        self.open_menu()
        top, bottom = self.popup_menu()[1], self.popup_menu()[3]
        self.press("BACK")
        self.wait_for_popup(open_=False)
        self.control("tree-select", MAIN_TITLE, "1")
        self.click("Выше")
        self.click("Сохранить меню")
        self.open_menu()
        self.assertGreater(self.popup_menu()[3] - self.popup_menu()[1], bottom - top,
                           "moved in, the item is on the remote")
        self.press("BACK")
        self.wait_for_popup(open_=False)

    def test_keys_in_the_tree_edit_in_place_add_and_delete_items(self):
        with open(self.wine.windows_dir("Kivra.mnu"), "wb") as mnu:
            mnu.write(b"[Sub]\r\nSubs=2\r\n[Sub1]\r\nCaption=First\r\n[Sub2]\r\nCaption=Second\r\n")
        self.start()
        self.control("tab", MAIN_TITLE, "Kivra menu")
        self.control("tree-select", MAIN_TITLE, "0")
        wait_until(lambda: self.has_control("First"), 10, interval=0.2, message="the first item's text")
        # F2: the item's text is edited in place, and Enter ends the edit.
        edits = self.edit_fields()
        self.control("post-key", MAIN_TITLE, "SysTreeView32", 0, VK_F2)
        self.end_in_place_edit(edits, VK_RETURN)
        self.edit(0, "Renamed")
        # Insert adds an item after the selected one; Delete asks, then removes it.
        self.control("post-key", MAIN_TITLE, "SysTreeView32", 0, VK_INSERT)
        wait_until(lambda: self.has_control("Новый пункт"), 10, interval=0.2, message="the new item")
        self.end_in_place_edit(edits, VK_ESCAPE)
        self.control("post-key", MAIN_TITLE, "SysTreeView32", 0, VK_DELETE)
        dialog = self.wait_for_dialog("Удалить пункт")
        self.assertIn("Удалить пункт «Новый пункт»?", dialog)
        self.control("dialog-click", "Удалить пункт", "&Yes")
        self.click("Сохранить меню")
        with open(self.wine.windows_dir("Kivra.mnu"), "rb") as saved:
            text = saved.read()[2:].decode("utf-16-le")
        self.assertIn("[Sub]\r\nSubs=2\r\n", text)
        self.assertIn("[Sub1]\r\nCaption=Renamed\r\n", text)

    def test_screenshots_of_the_page_at_96_and_144_dpi_plain_and_skinned(self):
        from test_window_scaling import set_dpi
        self.addCleanup(set_dpi, self.wine, 96)
        self.write_bindings(BUTTONS, KEYS)
        for dpi, skinned in ((96, 0), (96, 1), (144, 0), (144, 1)):
            with self.subTest(dpi=dpi, skinned=skinned):
                with open(self.wine.windows_dir("Kivra.mnu"), "wb") as mnu:
                    mnu.write(("[Sub]\r\nSubs=4\r\n[Sub1]\r\nCaption=&Фильмы\r\nCommand=OPEN\r\n"
                               "Parameters=D:\\Фильмы\r\n[Sub2]\r\nCaption=-\r\n[Sub3]\r\nCaption=Плеер\r\nSubs=2\r\n"
                               "[Sub31]\r\nCaption=Пауза\r\nCommand=SENDKEY\r\nParameters=Space\r\n"
                               "[Sub32]\r\nCaption=Закрыть\r\nCommand=WINDOWCLOSE\r\nParameters=%s\r\n"
                               "[Sub4]\r\nCaption=Выключить\r\nCommand=SHUTDOWN\r\nParameters=POWEROFF\r\n"
                               "[Sub5]\r\nCaption=Забытый пункт\r\nCommand=MUTE\r\n" % PLAYER_TITLE).encode("utf-8"))
                set_dpi(self.wine, dpi)
                self.write_settings(isSkinned=skinned)
                self.start_kivra()
                self.control("tab", MAIN_TITLE, "Kivra menu")
                self.control("tree-select", MAIN_TITLE, "0")
                wait_until(lambda: self.has_control("Выбрать..."), 10, interval=0.2, message="OPEN's chooser")
                self.screenshot("menu-editor-%d%s" % (dpi, "-skinned" if skinned else ""), MAIN_TITLE, "Выбрать...",
                                kivra_e2e.main_client_size(dpi))
                self.stop_kivra()


if __name__ == "__main__":
    kivra_e2e.main()
