"""The moment to undo a power command, on the real Kivra.exe: a press of the button bound to
"Выключить компьютер" brings up the countdown, large, topmost and without the focus, and any
further button cancels it; the cancelling press runs nothing, and the computer (here Wine's
session) stays on after the countdown would have ended. The same for the menu's SHUTDOWN."""

import time

import kivra_e2e
from kivra_e2e import KivraTestCase, wait_until

COUNTDOWN_CLASS = "KivraPowerCountdown"
VOLUME_CLASS = "KivraVolumeDisplay"
CANCELLED = "Команда питания отменена"
KEY_SINK_TITLE = "KeySink"
# Rows "Громкость +", "Выключить компьютер" and a user key row typing F5.
BINDINGS = {8: "VOL_UP", 14: "POWER", 30: "TYPE"}
F5 = 116


def setUpModule():
    kivra_e2e.require_real_kivra()


class PowerCountdownTest(KivraTestCase):
    def start(self):
        self.write_bindings(BINDINGS, {30: "F5"})
        self.write_settings()
        self.start_kivra()
        self.wait_connected()
        self.start_key_sink()
        self.warm_up()

    def countdown_visible(self):
        status, answer = self.win_control("visible-class", COUNTDOWN_CLASS)
        return status == 0 and answer.strip() == "1"

    def wait_for_countdown(self, shown=True):
        wait_until(lambda: self.countdown_visible() == shown, 10, interval=0.1,
                   message="the countdown to %s" % ("show" if shown else "go"))

    def cancel_with(self, button):
        """A press of button while the countdown runs; returns once Kivra has handled it."""
        self.press(button, wait=False)
        self.wait_for_panel(1, CANCELLED)
        self.wait_for_countdown(False)

    def assert_still_on(self, since):
        """Well past the countdown's 5 s, the session and Kivra run and nothing asked anything."""
        time.sleep(max(0.0, since + 7 - time.monotonic()))
        self.assertIsNone(self.kivra.poll(), "Kivra runs")
        self.assertIsNone(self.key_sink.poll(), "Wine's session runs")
        self.assertFalse(self.countdown_visible())
        self.assertEqual(self.dialogs(), [])

    def test_power_press_counts_down_and_a_second_press_cancels_and_runs_nothing(self):
        self.start()
        for second in ("POWER", "VOL_UP", "TYPE"):
            with self.subTest(second=second):
                self.focus_key_sink()
                pressed = time.monotonic()
                self.press("POWER")
                self.wait_for_countdown()
                # Shown without taking the focus: keys would still reach the player.
                self.assertEqual(self.win_control("get-foreground")[1].strip(), KEY_SINK_TITLE)
                self.cancel_with(second)
                self.assertEqual(self.settled_keys(), [], "the cancelling press typed nothing")
                status, _ = self.win_control("find-class", VOLUME_CLASS)
                self.assertNotEqual(status, 0, "the cancelling press set no volume")
                self.assert_still_on(pressed)

        # After the cancel the buttons work as ever.
        self.press("TYPE")
        self.assertEqual([e.short for e in self.settled_keys()], [(F5, "down"), (F5, "up")])

    def test_the_menu_shutdown_counts_down_too(self):
        menu = self.wine.drive_c("e2e", "power.mnu")
        with open(menu, "w", encoding="cp1251", newline="\r\n") as out:
            out.write("[Sub]\nSubs=1\n[Sub1]\nCaption=Выключить\nCommand=SHUTDOWN\nParameters=POWEROFF\n")
        self.write_bindings({1: "MENU", 21: "OK", 25: "DOWN"}, {25: "Down"})
        self.write_settings(MenuPath=self.wine.windows_path(menu))
        self.start_kivra()
        self.wait_connected()
        self.start_key_sink()
        self.warm_up()
        self.press("MENU")
        self.wait_for_popup()
        self.press("DOWN")  # the first item
        pressed = time.monotonic()
        self.press("OK")
        self.wait_for_countdown()
        self.cancel_with("OK")
        self.wait_for_popup(open_=False)
        self.assert_still_on(pressed)


if __name__ == "__main__":
    kivra_e2e.main()
