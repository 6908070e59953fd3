"""One Kivra per session: two starts at the same moment leave one instance, with one
connection, that types each press once; another program's window that bears Kivra's title
neither stops Kivra from starting nor is shown by it; a second start brings the running Kivra
out of the tray, with its taskbar button, to the front."""

import os
import time

import kivra_e2e
from kivra_e2e import MAIN_TITLE, KivraTestCase, wait_until

ROUNDS = 4
KEY_ROW, BUTTON, KEY_VK = 25, "ONE", ord("Q")
FOLDER_CLASS = "CabinetWClass"  # an Explorer folder
APPLICATION_TITLE = "Kivra"      # the application window, which carries the taskbar button


def setUpModule():
    kivra_e2e.require_real_kivra()


class OneInstanceTest(KivraTestCase):
    def setUp(self):
        super().setUp()
        self.write_bindings({KEY_ROW: BUTTON}, {KEY_ROW: "Q"})
        self.write_settings()

    def spawn_kivra(self, name):
        return self.wine.spawn(["wine", os.path.join(self.dir, "Kivra.exe")],
                               os.path.join(self.dir, name + "-wine.log"), cwd=self.dir)

    def start_again(self):
        """A second start while Kivra runs: it must end at once, with success."""
        second = self.spawn_kivra("second")
        try:
            second.wait(30)
        finally:
            self.wine.kill(second)
        self.assertEqual(second.returncode, 0)

    def wait_for_kivra_window(self):
        wait_until(lambda: self.win_control("find-class", "KivraForm")[0] == 0, 30, interval=0.2,
                   message="Kivra's main window")

    def presses_typed(self):
        """Key-downs of the bound key after one press: one per running instance."""
        before = len([e for e in self.keys() if e.vk == KEY_VK and e.down])
        self.press(BUTTON)
        return len([e for e in self.settled_keys() if e.vk == KEY_VK and e.down]) - before

    def test_two_starts_at_the_same_moment_leave_one_instance_that_types_each_press_once(self):
        self.start_key_sink()
        for round_ in range(ROUNDS):
            with self.subTest(round=round_):
                accepted = self.server.accepted
                starts = [self.spawn_kivra("first-%d" % round_), self.spawn_kivra("second-%d" % round_)]
                try:
                    # The start that loses shows the winner's window and ends.
                    ended = wait_until(lambda: [p for p in starts if p.poll() is not None], 60, interval=0.2,
                                       message="one of the two starts to end")
                    self.assertEqual([p.returncode for p in ended], [0])
                    self.kivra = next(p for p in starts if p.poll() is None)
                    self.wait_connected()
                    self.warm_up()
                    self.assertEqual(self.presses_typed(), 1)
                    self.assertEqual(self.server.accepted - accepted, 1, "one connection reached WinLIRC")
                    self.assertIsNone(self.kivra.poll(), "the winner runs on")
                    self.assertEqual(self.stop_kivra(), 0)
                finally:
                    for start in starts:
                        self.wine.kill(start)
                self.assertTrue(self.server.wait_for_no_clients(10))

    def open_folder_titled_like_kivra(self):
        folder = self.wine.spawn(["wine", os.path.join(self.wine.tools, "LightAlloyFront.exe"), "--class", FOLDER_CLASS,
                                  "--title", MAIN_TITLE, "--hidden"], os.path.join(self.dir, "folder-wine.log"))
        self.addCleanup(self.wine.kill, folder)
        wait_until(lambda: self.win_control("find-class", FOLDER_CLASS)[0] == 0, 30, interval=0.2,
                   message="the folder window")

    def folder_shown(self):
        status, text = self.win_control("visible-class", FOLDER_CLASS)
        self.assertEqual(status, 0, text)
        return text.strip() == "1"

    def test_a_window_of_another_program_titled_like_kivra_neither_stops_it_nor_is_shown(self):
        self.open_folder_titled_like_kivra()
        self.start_kivra(expect_window=False)
        self.wait_for_kivra_window()
        self.wait_connected()
        self.start_key_sink()
        self.warm_up()
        self.assertEqual(self.presses_typed(), 1)
        self.assertFalse(self.folder_shown())

        # In the tray, then started again: the second start finds Kivra's window, not the folder.
        self.win_control("sysmin", MAIN_TITLE)
        self.wait_visible(False)
        self.start_again()
        self.wait_visible(True)
        time.sleep(0.5)
        self.assertFalse(self.folder_shown())
        self.assertEqual(self.server.accepted, 1)
        self.assertIsNone(self.kivra.poll())

    def test_a_second_start_brings_the_running_kivra_out_of_the_tray_to_the_front(self):
        self.start_kivra()
        self.wait_connected()
        self.start_key_sink()
        self.win_control("sysmin", MAIN_TITLE)
        self.wait_visible(False)
        self.wait_visible(False, title=APPLICATION_TITLE)
        self.start_again()
        self.wait_visible(True)
        self.wait_visible(True, title=APPLICATION_TITLE)  # the taskbar button is back
        wait_until(lambda: self.win_control("get-foreground")[1].strip() == MAIN_TITLE, 10, interval=0.2,
                   message="Kivra in front of the key sink")
        self.assertIsNone(self.kivra.poll())


if __name__ == "__main__":
    kivra_e2e.main()
