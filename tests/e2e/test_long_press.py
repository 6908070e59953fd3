"""A short and a long press on one button, on the real Kivra.exe: OK bound to " Enter" and OK's
long press ("OK long" in LIRCAC.LST, "OK (долго)" in the table) bound to a user key row typing
F10. A tap types Enter once, after the release; a 1.5 s hold types F10 once and no Enter; a
button without long bindings types at once."""

import time

import kivra_e2e
from kivra_e2e import SAVE_BINDINGS, KivraTestCase, wait_until

ENTER, ESC, F10 = 13, 27, 121


def setUpModule():
    kivra_e2e.require_real_kivra()


class LongPressTest(KivraTestCase):
    def start(self, **settings):
        settings.setdefault("KeyboardDelay", 10)
        self.start_typing({21: "OK", 23: "ESC", 30: "OK long"}, {30: "F10"}, interface={"LongPress": "700"}, **settings)

    def test_a_tap_types_the_short_action_and_a_hold_the_long_one(self):
        self.start()
        self.hold("OK", 2, 108)  # a tap: the press and one repeat
        self.assertEqual(self.typed(), [(ENTER, "down"), (ENTER, "up")], "a tap")
        time.sleep(0.5)
        self.hold("OK", 14, 108)  # held 1.5 s
        self.assertEqual(self.typed(), [(ENTER, "down"), (ENTER, "up"), (F10, "down"), (F10, "up")],
                         "a 1.5 s hold: F10 once, no Enter")
        time.sleep(0.5)
        self.hold("OK", 1, 108, counting=False)  # a tap of one line
        self.assertEqual(self.typed()[4:], [(ENTER, "down"), (ENTER, "up")], "a tap of one line")

    def test_a_button_without_long_bindings_types_at_once(self):
        self.start()
        # Esc (no long binding) and then a one-line tap of OK, sent together: Esc is typed while
        # its line is handled, OK's Enter only when its release time (300 ms for a press that
        # showed no repeat) has passed. Measured on the sink's own clock, Esc comes that much
        # earlier; were Esc held back like OK, the two would come together.
        remote = self.next_remote()
        self.server.send_line("ESC", remote, 0)
        self.server.send_line("OK", remote, 0)
        events = wait_until(lambda: len(self.keys()) >= 4 and self.keys(), 10, message="Esc and Enter")
        self.assertEqual([e.short for e in events], [(ESC, "down"), (ESC, "up"), (ENTER, "down"), (ENTER, "up")])
        print("Esc to Enter: %d ms" % (events[2].time - events[0].time))
        self.assertGreaterEqual(events[2].time - events[0].time, 250)

    def test_the_long_cell_is_saved_as_it_was_read(self):
        self.start()
        self.click(SAVE_BINDINGS)
        data = wait_until(lambda: self.read_binding_file("LIRCAC.LST"), 10, message="LIRCAC.LST")
        lines = data.split(b"\r\n")
        self.assertEqual(lines[30], b"OK long")
        self.assertEqual(lines[21], b"OK")


if __name__ == "__main__":
    kivra_e2e.main()
