"""The pictures in docs/screens, as a user sees Kivra: a Russian Windows (code pages 1251 and
866), the default port 8765, the sample menu from the release beside Kivra.exe, a remote with
plausible button names, and each picture cropped to the window it shows. Wine draws the title
bars itself (there is no window manager on Xvfb), so no black band takes their place.

    python3 scripts/lib/screens.py [OUT_DIR]     # default docs/screens

At 96, 144 and 192 DPI, on an Xvfb of its own large enough for the biggest window.
"""

import os
import shutil
import socket
import subprocess
import sys
import time

SOURCE_DIR = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE_DIR, "tests", "e2e"))
sys.path.insert(0, os.path.join(SOURCE_DIR, "tools"))
import kivra_e2e  # noqa: E402
from kivra_e2e import BUILD_DIR, MAIN_TITLE, crlf_lines, wait_until  # noqa: E402
from winlirc_standin import WinLircStandIn  # noqa: E402

RUSSIAN = {"LANG": "ru_RU.UTF-8", "LC_ALL": "ru_RU.UTF-8"}
REMOTE = "mceusb"
# Rows of the table and the names a remote's configuration gives its buttons.
BUTTONS = {1: "Home", 8: "VolUp", 9: "VolDown", 13: "Clear", 14: "Power", 19: "Blue", 21: "OK", 23: "Back",
           24: "Play", 25: "Up", 26: "Down", 27: "Left", 28: "Right", 29: "Record"}
KEYS = {25: "Up", 26: "Down", 27: "Left", 28: "Right", 29: "Ctrl+Alt+F10"}
HEADER = " Команда WinLIRC"


class RussianWine(kivra_e2e.WineSession):
    """A prefix of its own whose every program sees a Russian Windows."""

    def start(self):
        super().start()
        self.env.update(RUSSIAN)
        # Wine paints the title bars and frames itself.
        self.run(["wine", "reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v", "Decorated", "/d", "N", "/f"],
                 log="reg", check=False)
        return self


def port_8765_free():
    with socket.socket() as probe:
        try:
            probe.bind(("127.0.0.1", 8765))
            return True
        except OSError:
            return False


def private_display(width=2600, height=2000):
    """An Xvfb of our own, large enough for the main window at 192 DPI; (process, DISPLAY)."""
    number = 150
    while os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists("/tmp/.X%d-lock" % number):
        number += 1
    process = subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0", "%dx%dx24" % (width, height), "-nolisten",
                                "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_until(lambda: os.path.exists("/tmp/.X11-unix/X%d" % number), 10, message="Xvfb")
    return process, ":%d" % number


class Screens:
    def __init__(self, out_dir):
        self.out_dir = out_dir
        self.xvfb, display = private_display()
        os.environ["DISPLAY"] = display
        self.wine = RussianWine(prefix=os.path.join(BUILD_DIR, "screens-prefix")).start()
        self.dir = self.wine.drive_c("Kivra")
        shutil.rmtree(self.dir, ignore_errors=True)
        os.makedirs(self.dir)
        shutil.copy(self.wine.kivra_exe, os.path.join(self.dir, "Kivra.exe"))
        shutil.copy(os.path.join(SOURCE_DIR, "release", "Kivra.mnu"), self.dir)
        ac = [HEADER] + [BUTTONS.get(row, "") for row in range(1, 45)]
        ht = [KEYS.get(row, "") for row in range(25, 45)]
        for name, lines in (("LIRCAC.LST", ac), ("LIRCHT.LST", ht)):
            with open(os.path.join(self.dir, name), "wb") as out:
                out.write(crlf_lines(lines))
        self.port = 8765 if port_8765_free() else kivra_e2e.free_port()
        if self.port != 8765:
            print("port 8765 is taken: the settings page shows %d" % self.port, file=sys.stderr)
        self.server = WinLircStandIn(self.port)
        self.server.start()
        self.kivra = None

    def start_kivra(self, dpi, skin=None):
        self.wine.set_dpi(dpi)
        kivra_e2e.clean_settings(self.wine)
        settings = self.wine.settings_path()
        os.makedirs(os.path.dirname(settings), exist_ok=True)
        with open(settings, "wb") as out:
            text = "[Common]\r\nisMode=0\r\nTryConnect=1\r\nisSkinned=%d\r\n" % (1 if skin else 0)
            if self.port != 8765:
                text += "WinLIRCPort=%d\r\n" % self.port
            if skin:
                text += "[Interface]\r\nSkin=%s\r\n" % skin
            out.write(text.encode("cp1251"))
        self.server.reset()
        self.kivra = self.wine.spawn(["wine", os.path.join(self.dir, "Kivra.exe")],
                                     os.path.join(self.wine.logs, "screens-kivra.log"), cwd=self.dir)
        wait_until(lambda: self.control("find-title", MAIN_TITLE)[0] == 0, 60, interval=0.3,
                   message="the main window")
        assert self.server.wait_for_clients(1, 30), "Kivra did not connect"
        wait_until(lambda: "WinLIRC" in self.control("status", MAIN_TITLE)[1], 10, interval=0.2,
                   message="the link in the status bar")

    def stop_kivra(self):
        if self.kivra is None:
            return
        self.control("close", MAIN_TITLE)
        try:
            self.kivra.wait(15)
        except subprocess.TimeoutExpired:
            pass
        self.wine.kill(self.kivra)
        self.kivra = None

    def control(self, *args):
        return self.wine.win_control(*args)

    def press(self, button):
        self.server.press(button, REMOTE)
        wait_until(lambda: REMOTE + "->" + button in self.control("status", MAIN_TITLE)[1], 10, interval=0.2,
                   message="Kivra to show " + button)
        time.sleep(0.5)

    def tap(self, button):
        """A press that waits for nothing, well apart from the one before (the minimum gap)."""
        time.sleep(0.5)
        self.server.press(button, REMOTE)

    def rect_of(self, *command):
        status, text = self.control(*command)
        if status != 0:
            return None
        fields = text.split("\n")[0].split()
        return tuple(int(v) for v in fields[-4:])

    def shoot(self, name, rect):
        left, top, right, bottom = rect
        left, top = max(left, 0), max(top, 0)
        path = os.path.join(self.out_dir, name + ".png")
        subprocess.run(["import", "-display", self.wine.env["DISPLAY"], "-window", "root", "-crop",
                        "%dx%d+%d+%d" % (right - left, bottom - top, left, top), "+repage", path],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        print(path)

    def run(self, dpi, displays):
        self.start_kivra(dpi)
        self.control("foreground", MAIN_TITLE)
        self.press("VolUp")
        time.sleep(2)  # the volume display goes
        for page, name in (("Функции", "functions"), ("Kivra menu", "menu-page"), ("Настройки", "settings")):
            self.control("tab", MAIN_TITLE, page)
            time.sleep(0.7)
            self.shoot("%d-%s" % (dpi, name), self.rect_of("rect", MAIN_TITLE))

        if displays:
            self.press("VolUp")
            self.shoot("volume-display-plain-%d" % dpi, self.rect_of("rect-class", "KivraVolumeDisplay"))
            if dpi == 96:
                self.press("VolDown")
                self.press("VolDown")
                self.shoot("volume-display-plain-96-muted", self.rect_of("rect-class", "KivraVolumeDisplay"))
            time.sleep(2)

        self.tap("Home")
        rect = wait_until(lambda: self.rect_of("menu-popup-items"), 10, interval=0.2, message="the remote menu")
        time.sleep(0.7)
        self.shoot("%d-remote-menu" % dpi, rect)
        self.tap("Back")
        wait_until(lambda: self.rect_of("menu-popup-items") is None, 10, interval=0.2, message="the menu to close")

        if displays:
            self.tap("Power")
            rect = wait_until(lambda: self.rect_of("rect-class", "KivraPowerCountdown"), 10, interval=0.1,
                              message="the power countdown")
            time.sleep(0.3)
            self.shoot("power-countdown-%d" % dpi, rect)
            self.tap("Back")  # cancels: nothing is powered off
            wait_until(lambda: self.rect_of("rect-class", "KivraPowerCountdown") is None, 10, interval=0.1,
                       message="the countdown to go")

        self.control("click", MAIN_TITLE, "Помощь")
        about = "О программе " + MAIN_TITLE
        wait_until(lambda: self.control("visible", about)[1].strip() == "1", 10, interval=0.2,
                   message="the about window")
        time.sleep(0.7)
        self.shoot("%d-about" % dpi, self.rect_of("rect", about))
        self.stop_kivra()

    def run_skinned(self, dpi, skin="Marine"):
        """The settings page and the volume display in a built-in skin."""
        self.start_kivra(dpi, skin)
        self.control("foreground", MAIN_TITLE)
        self.press("VolUp")
        self.shoot("volume-display-skinned-%d" % dpi, self.rect_of("rect-class", "KivraVolumeDisplay"))
        time.sleep(2)
        if dpi == 144:
            self.control("tab", MAIN_TITLE, "Настройки")
            time.sleep(0.7)
            self.shoot("%d-settings-skinned" % dpi, self.rect_of("rect", MAIN_TITLE))
        self.stop_kivra()

    def stop(self):
        self.stop_kivra()
        self.wine.set_dpi(96)
        self.server.stop()
        self.wine.stop()
        self.xvfb.terminate()


def main():
    out_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(SOURCE_DIR, "docs", "screens"))
    os.makedirs(out_dir, exist_ok=True)
    screens = Screens(out_dir)
    try:
        for dpi, displays in ((96, True), (144, True), (192, False)):
            screens.run(dpi, displays)
        for dpi in (96, 144):
            screens.run_skinned(dpi)
    finally:
        screens.stop()


if __name__ == "__main__":
    main()
