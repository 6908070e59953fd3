"""The computer's sleep and wake, told to the real Kivra.exe as the system tells every top-level
window (WM_POWERBROADCAST): the settings are kept before the sleep, the link lost during it comes
back at once after the wake even with retrying off, no box waits on the screen, and the remote's
power button that woke the computer does not power it off again."""

import time

import kivra_e2e
from kivra_e2e import CONNECTED, MAIN_TITLE, KivraTestCase, wait_until

PBT_APMSUSPEND = 4
PBT_APMRESUMESUSPEND = 7
PBT_APMRESUMEAUTOMATIC = 0x12
POWER_IGNORED = "Команда питания пропущена после пробуждения"
F5 = 116


def setUpModule():
    kivra_e2e.require_real_kivra()


class SleepAndWakeTest(KivraTestCase):
    def power_event(self, event):
        status, answer = self.win_control("power-event", MAIN_TITLE, event)
        self.assertEqual((status, answer.strip()), (0, "ok"))

    def start(self):
        """Connected with retrying off (a first start's default), the key sink in the focus;
        row 14 powers the computer off, a user key row types F5."""
        self.write_bindings({14: "POWER", 30: "TYPE"}, {30: "F5"})
        self.write_settings(TryConnect=0)
        self.start_kivra()
        self.wait_connected()
        self.start_key_sink()
        self.warm_up()

    def sleep_and_lose_the_link(self):
        """The sleep, during which WinLIRC's connection breaks and the server stops listening."""
        self.power_event(PBT_APMSUSPEND)
        self.server.stop_listening()
        self.server.reset()
        self.assertTrue(self.server.wait_for_no_clients(5))
        time.sleep(1)  # Kivra has seen the loss
        self.assertNotEqual(self.panel(0), CONNECTED)

    def test_wake_reconnects_at_once_and_the_waking_power_press_is_ignored(self):
        self.start()
        self.sleep_and_lose_the_link()
        self.assertIn("VolumeOSD", self.read_settings()["Interface"], "the settings were saved before the sleep")
        self.server.start()
        time.sleep(2)
        self.assertEqual(self.server.accepted, 1, "with retrying off nothing connects before the wake")

        woke = time.monotonic()
        self.power_event(PBT_APMRESUMEAUTOMATIC)
        self.assertTrue(self.server.wait_for_clients(1, 2.0), "not connected within 2 s of the wake")
        print("connected %.0f ms after the wake message" % ((time.monotonic() - woke) * 1000))
        self.wait_for_panel(0, CONNECTED)

        # The power button that woke the computer, as WinLIRC passes it on.
        self.server.press("POWER", "R-WAKE")
        self.wait_for_panel(1, POWER_IGNORED, timeout=3)
        self.assertLess(time.monotonic() - woke, 5, "the press came too late to test the hold")
        self.assertIsNotNone(self.answers_within(2000), "Kivra answers")
        self.assertIsNone(self.kivra.poll(), "Kivra runs")
        self.assertIsNone(self.key_sink.poll(), "Wine's session runs")
        self.assertEqual(self.dialogs(), [])

        self.press("TYPE")
        self.assertEqual([e.short for e in self.settled_keys()], [(F5, "down"), (F5, "up")])

    def test_network_that_comes_back_late_is_found_within_two_seconds(self):
        self.start()
        self.sleep_and_lose_the_link()
        self.power_event(PBT_APMRESUMESUSPEND)
        time.sleep(3)  # the first attempts are refused, and no box reports them
        self.assertEqual(self.server.accepted, 1)
        self.assertEqual(self.dialogs(), [])

        self.server.start()
        back = time.monotonic()
        self.assertTrue(self.server.wait_for_clients(1, 3.0), "not connected by the attempts after the wake")
        print("connected %.0f ms after the server came back" % ((time.monotonic() - back) * 1000))
        self.wait_for_panel(0, CONNECTED)
        self.press("TYPE")
        self.assertEqual([e.short for e in self.settled_keys()], [(F5, "down"), (F5, "up")])


if __name__ == "__main__":
    kivra_e2e.main()
