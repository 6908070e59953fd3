"""The volume level on the screen, on the real Kivra.exe: a press of a button bound to
"Громкость +" brings up a topmost display that never takes the focus, shows the level set and
goes by itself; the check box on "Настройки" switches it off, and that survives a restart.

Wine here has no audio device, so the level shown is the one the steps remember: every step up
sets 3275 (5 %) and a step down from there sets 0 ("Звук выключен").

A WinControl watcher samples the display's windows every 10 ms beside the test. Its times
count from the moment its ready file appears; that moment is taken as when the test saw the
file, which is no sooner, so the delays measured here are upper bounds."""

import collections
import os
import subprocess
import threading
import time

import kivra_e2e
from kivra_e2e import MAIN_TITLE, KivraTestCase, wait_until

DISPLAY_CLASS = "KivraVolumeDisplay"
DISPLAY_OPTION = "Показывать громкость на экране"
UP, DOWN, OK = "VOL_UP", "VOL_DOWN", "OK"
BINDINGS = {8: UP, 9: DOWN, 21: OK}  # rows "Громкость +", "Громкость -", "Enter"
ENTER, DOWN_KEY = 13, 40
WS_EX_TOPMOST, WS_EX_TRANSPARENT, WS_EX_TOOLWINDOW = 0x8, 0x20, 0x80
WS_EX_LAYERED, WS_EX_NOACTIVATE = 0x80000, 0x08000000

Sample = collections.namedtuple("Sample", "ms windows visible topmost exstyle foreground text")


def setUpModule():
    kivra_e2e.require_real_kivra()


class DisplayWatch:
    """WinControl watch-class running for `seconds` beside the test."""

    def __init__(self, case, seconds):
        self.seconds = seconds
        self.out = os.path.join(case.dir, "watch.txt")
        ready = os.path.join(case.dir, "watch.ready")
        for path in (self.out, ready):
            if os.path.exists(path):
                os.remove(path)
        wine = case.wine
        self.process = wine.spawn(["wine", os.path.join(wine.tools, "WinControl.exe"), "--out",
                                   wine.windows_path(self.out), "watch-class", DISPLAY_CLASS,
                                   str(int(seconds * 1000)), wine.windows_path(ready)],
                                  os.path.join(case.dir, "watch-wine.log"))
        wait_until(lambda: os.path.exists(ready), 30, interval=0.005, message="the watcher to start")
        self.start = time.monotonic()

    def at(self, sample):
        """The test's clock at a sample, at the latest."""
        return self.start + sample.ms / 1000.0

    def samples(self):
        """(samples, number of distinct display windows met) once the watch has ended."""
        self.process.wait(self.seconds + 30)
        with open(self.out, "rb") as answer:
            lines = answer.read().decode("utf-8").splitlines()
        samples = []
        for line in lines[:-1]:
            ms, windows, visible, topmost, exstyle, foreground, text = line.split("\t")
            samples.append(Sample(int(ms), int(windows), int(visible), topmost == "1", int(exstyle, 16),
                                  foreground, text))
        return samples, int(lines[-1].split()[1])


class VolumeDisplayTest(KivraTestCase):
    def start(self, key_sink=True, **settings):
        self.write_bindings(BINDINGS)
        self.write_settings(**settings)
        self.start_kivra()
        self.wait_connected()
        if key_sink:
            self.start_key_sink()
        self.warm_up()

    def assertShowsNothing(self, button):
        watch = DisplayWatch(self, 2.5)
        self.press(button)
        samples, _ = watch.samples()
        self.assertEqual([s for s in samples if s.visible], [], "a display showed")

    def test_press_shows_a_topmost_display_that_keeps_off_the_focus_and_goes(self):
        self.start()
        watch = DisplayWatch(self, 5)
        pressed = time.monotonic()
        self.press(UP)
        self.press(OK)  # typed while the display shows: it must reach the key sink
        samples, seen = watch.samples()

        shown = [s for s in samples if s.visible]
        self.assertTrue(shown, "no display showed: %r" % samples)
        first = shown[0]
        delay = watch.at(first) - pressed
        print("display up %.0f ms after the press (at most)" % (delay * 1000))
        self.assertLess(delay, 0.5)
        self.assertTrue(first.topmost, first)
        # Layered: Wine allows half-transparent windows (without a compositor they look opaque).
        for flag in (WS_EX_TOPMOST, WS_EX_TRANSPARENT, WS_EX_TOOLWINDOW, WS_EX_LAYERED, WS_EX_NOACTIVATE):
            self.assertTrue(first.exstyle & flag, "extended style %08x lacks %x" % (first.exstyle, flag))
        self.assertEqual(first.text, "Громкость 5 %")
        self.assertEqual({s.foreground for s in samples}, {"KeySink"}, "the focus moved")

        gone = next((s for s in samples if s.ms > first.ms and not s.visible), None)
        self.assertIsNotNone(gone, "the display did not go: %r" % samples)
        print("display gone %.0f ms after the press (at most)" % ((watch.at(gone) - pressed) * 1000))
        self.assertLess(watch.at(gone) - pressed, 3.0)
        self.assertEqual(seen, 1)
        self.assertEqual([e.short for e in self.settled_keys()], [(ENTER, "down"), (ENTER, "up")])

    def test_ten_presses_in_a_row_leave_one_display_with_the_last_level(self):
        self.start()
        watch = DisplayWatch(self, 9)
        for button in [UP] * 9 + [DOWN]:
            last_press = time.monotonic()
            remote = self.press(button, wait=False)
        self.wait_handled(remote, DOWN)
        samples, seen = watch.samples()
        print("display changes: %s" % ", ".join("%d ms %s" % (s.ms, s.text or "hidden") for s in samples))

        self.assertEqual(seen, 1, "one window for every press")
        self.assertEqual(max(s.windows for s in samples), 1)
        self.assertEqual(max(s.visible for s in samples), 1)
        shown = [s for s in samples if s.visible]
        self.assertEqual(shown[-1].text, "Звук выключен", "the last level, after the step down")
        self.assertEqual({s.text for s in shown}, {"Громкость 5 %", "Звук выключен"})
        gone = next((s for s in samples if s.ms > shown[-1].ms and not s.visible), None)
        self.assertIsNotNone(gone, "the display did not go")
        self.assertLess(watch.at(gone) - last_press, 3.0)
        self.assertEqual({s.foreground for s in samples}, {"KeySink"})

    def test_display_over_the_open_remote_menu_leaves_the_menu_its_keys(self):
        menu = os.path.join(self.dir, "volume.mnu")
        with open(menu, "wb") as out:
            out.write(b"[Sub]\r\nSubs=2\r\n[Sub1]\r\nCaption=Louder\r\nCommand=VOLUMEUP\r\n"
                      b"[Sub2]\r\nCaption=Mute\r\nCommand=MUTE\r\n")
        self.write_bindings({**BINDINGS, 1: "MENU", 25: "DOWN"}, {25: "Down"})
        self.write_settings(MenuPath=self.wine.windows_path(menu))
        self.start_kivra()
        self.wait_connected()
        self.start_key_sink()
        self.warm_up()
        watch = DisplayWatch(self, 8)
        self.press("MENU")
        self.wait_for_popup()
        self.press(UP)  # the display comes up over the open menu
        self.press("DOWN")
        self.press("DOWN")
        self.press(OK)  # the second item: MUTE
        self.wait_for_popup(open_=False)
        samples, seen = watch.samples()

        shown = [s for s in samples if s.visible]
        self.assertEqual((shown[0].text, shown[-1].text), ("Громкость 5 %", "Звук выключен"))
        self.assertEqual(seen, 1)
        self.assertNotIn(shown[0].text, {s.foreground for s in samples}, "the display took the focus")
        self.assertEqual([e.short for e in self.settled_keys()],
                         [(DOWN_KEY, "down"), (DOWN_KEY, "up")] * 2 + [(ENTER, "down"), (ENTER, "up")])

    def test_check_box_off_shows_nothing_and_survives_a_restart(self):
        self.start(key_sink=False)
        self.assertEqual(self.win_control("checked", MAIN_TITLE, DISPLAY_OPTION)[1].strip(), "1", "on by default")
        self.set_check(DISPLAY_OPTION, False)
        self.assertShowsNothing(UP)
        self.assertEqual(self.stop_kivra(), 0)

        interface = self.read_settings()["Interface"]
        self.assertEqual(list(interface), ["SkinPath", "Skin", "VolumeOSD", "RepeatDelay", "RepeatPeriod",
                                           "ConfirmShutdown", "RepeatPeriodRevised", "LongPress"],
                         "written after the keys the file had")
        self.assertEqual(interface["VolumeOSD"], "0")

        self.start_kivra()
        self.wait_connected()
        self.assertEqual(self.win_control("checked", MAIN_TITLE, DISPLAY_OPTION)[1].strip(), "0")
        self.warm_up()
        self.assertShowsNothing(UP)
        # Back on, the same press shows it again.
        self.set_check(DISPLAY_OPTION, True)
        watch = DisplayWatch(self, 2)
        self.press(UP)
        samples, _ = watch.samples()
        self.assertTrue([s for s in samples if s.visible], "no display after switching back on")


class VolumeDisplayScreens(KivraTestCase):
    """Screenshots of the display over the main window, unskinned and skinned, at 96 and 144
    DPI (build/win32/screenshots/volume-*.png), for a person to review."""

    def set_dpi(self, dpi):
        self.wine.set_dpi(dpi)

    def shoot(self, name, button=UP, level="Громкость 5 %"):
        """Keeps the display up with presses while the screen is taken; the picture is cut to
        the main window and the display (found by its title, the level it shows)."""
        stop = threading.Event()

        def keep_pressing():
            while not stop.is_set():
                self.server.press(button, self.next_remote())
                stop.wait(0.5)
        presser = threading.Thread(target=keep_pressing)
        presser.start()
        try:
            time.sleep(1.0)
            path = self.wine.screenshot(name)
            rects = [self.window_rect(MAIN_TITLE), self.window_rect(level)]
        finally:
            stop.set()
            presser.join()
        self.assertNotIn(None, rects, "the main window and the display")
        left, top = min(r[0] for r in rects), min(r[1] for r in rects)
        right, bottom = max(r[2] for r in rects), max(r[3] for r in rects)
        subprocess.run(["convert", path, "-crop", "%dx%d+%d+%d" % (right - left, bottom - top, left, top),
                        "+repage", path], check=True)
        colours = subprocess.run(["identify", "-format", "%k", path], capture_output=True, text=True).stdout
        self.assertGreater(int(colours.strip() or 0), 8, "%s looks empty" % path)
        return path

    def test_screenshots_at_96_and_144_dpi(self):
        self.addCleanup(self.set_dpi, 96)
        for dpi in (96, 144):
            self.set_dpi(dpi)
            for skinned in (0, 1):
                with self.subTest(dpi=dpi, skinned=skinned):
                    self.write_bindings(BINDINGS)
                    self.write_settings(isSkinned=skinned)
                    self.start_kivra()
                    self.wait_connected()
                    self.warm_up()
                    name = "volume-%s-%d" % ("skinned" if skinned else "plain", dpi)
                    print("screenshot: " + self.shoot(name))
                    if dpi == 96 and not skinned:  # the display that is up, changed in place
                        print("screenshot: " + self.shoot(name + "-muted", DOWN, "Звук выключен"))
                    self.stop_kivra()


if __name__ == "__main__":
    kivra_e2e.main()
