"""The first connection as a newcomer meets it, on the real Kivra.exe: the empty port field shows
the port in effect as its grey cue, a refused connection comes with words beside its code, and a
port typed into the field takes effect through "Активен" off and on, or Enter in the field,
without a restart. And the skin for a dark room reaches the remote menu: under Cinema the menu
on the screen is dark, as the picture's mean brightness shows."""

import os
import shutil
import socket
import subprocess

import kivra_e2e
from kivra_e2e import ACTIVE, CONNECTED, INACTIVE, MAIN_TITLE, REFUSED, KivraTestCase, free_port, wait_until

REFUSED_WORDS = "WinLIRC не запущен или слушает другой порт"
PORT_FIELD = 1  # the shown edit fields of "Настройки": 0 the WinLIRC path, 1 the port
VK_RETURN = 13
DEFAULT_PORT = 8765


def setUpModule():
    kivra_e2e.require_real_kivra()


def port_answers(port):
    with socket.socket() as probe:
        probe.settimeout(0.5)
        return probe.connect_ex(("127.0.0.1", port)) == 0


class FirstConnectionTest(KivraTestCase):
    def wait_for_note(self, text, timeout=15):
        wait_until(lambda: self.panel(2) == text, timeout, interval=0.2, message="the note %r" % text)

    def type_port(self, port):
        self.assertEqual(self.win_control("set-text", MAIN_TITLE, PORT_FIELD, str(port))[0], 0)

    def test_first_start_shows_the_default_port_as_a_cue_and_words_for_a_refused_connection(self):
        if port_answers(DEFAULT_PORT):
            self.skipTest("something listens on port %d here: the refusal cannot be seen" % DEFAULT_PORT)
        self.write_settings(WinLIRCPort="")
        self.start_kivra()
        status, cue = self.win_control("cue", MAIN_TITLE, PORT_FIELD)
        self.assertEqual((status, cue.strip()), (0, str(DEFAULT_PORT)))
        self.wait_for_panel(0, REFUSED)
        self.wait_for_note(REFUSED_WORDS)
        self.assertEqual(self.stop_kivra(), 0)
        self.assertEqual(self.read_settings()["Common"]["WinLIRCPort"], "", "the cue is not stored")

    def test_a_port_typed_into_the_field_is_applied_by_the_active_toggle_and_by_enter(self):
        dead = free_port()
        self.write_settings(WinLIRCPort=dead)
        self.start_kivra()
        self.wait_for_panel(0, REFUSED)
        self.wait_for_note(REFUSED_WORDS)

        self.type_port(self.server.port)
        self.click(ACTIVE)
        self.click(INACTIVE)
        self.wait_connected()
        self.assertEqual(self.panel(2), "", "the words go once the link is up")

        # Enter in the field: a port nobody listens on is refused at once, the right one
        # connects again; no restart either way.
        self.type_port(dead)
        self.assertEqual(self.win_control("post-key", MAIN_TITLE, "Edit", PORT_FIELD, VK_RETURN)[0], 0)
        self.wait_for_panel(0, REFUSED)
        self.type_port(self.server.port)
        self.assertEqual(self.win_control("post-key", MAIN_TITLE, "Edit", PORT_FIELD, VK_RETURN)[0], 0)
        self.wait_for_panel(0, CONNECTED)
        self.assertEqual(self.panel(2), "Порт %d применён" % self.server.port)
        self.assertEqual(self.stop_kivra(), 0)


class CinemaMenuTest(KivraTestCase):
    """The remote menu under the sample skin Cinema and without skins, cut out of the screen;
    the pictures stay in build/win32/screenshots/ for a person to look at."""

    MENU = ("[Sub]\r\nSubs=4\r\n[Sub1]\r\nCaption=&Фильмы\r\nCommand=OPEN\r\nParameters=notepad.exe\r\n"
            "[Sub2]\r\nCaption=Громкость +\r\nCommand=VOLUMEUP\r\n[Sub3]\r\nCaption=-\r\n"
            "[Sub4]\r\nCaption=Выключить звук\r\nCommand=MUTE\r\n")

    def menu_brightness(self, skinned):
        shutil.copy(os.path.join(kivra_e2e.SOURCE_DIR, "release", "Cinema.skin"), self.dir)
        menu = os.path.join(self.dir, "cinema.mnu")
        with open(menu, "wb") as out:
            out.write(b"\xef\xbb\xbf" + self.MENU.encode("utf-8"))  # readable in any code page
        folder = self.wine.windows_path(self.dir)
        self.write_bindings({1: "MENU", 23: "BACK"})
        self.write_settings(isSkinned=1 if skinned else 0, MenuPath=self.wine.windows_path(menu),
                            interface={"SkinPath": folder, "Skin": "Cinema"})
        self.start_kivra()
        self.wait_connected()
        self.warm_up()
        self.press("MENU")
        rect = self.wait_for_popup()
        path = self.wine.screenshot("remote-menu-%s" % ("cinema" if skinned else "plain"), rect)
        self.press("BACK")
        self.wait_for_popup(open_=False)
        self.assertEqual(self.stop_kivra(), 0)
        mean = subprocess.run(["convert", path, "-colorspace", "Gray", "-format", "%[fx:mean]", "info:"],
                              capture_output=True, text=True, check=True).stdout
        print("%s: mean brightness %s" % (path, mean))
        return float(mean)

    def test_cinema_draws_the_remote_menu_dark_and_no_skin_draws_it_light(self):
        self.assertLess(self.menu_brightness(True), 0.3, "the menu under Cinema is not dark")
        self.assertGreater(self.menu_brightness(False), 0.6, "the menu without skins is not light")


if __name__ == "__main__":
    kivra_e2e.main()
