"""Every name the key-combination field writes is the key Kivra types, on the real Kivra.exe:
user rows with Alt+Enter, Space, Esc, MediaPlayPause and WheelDown reach the key sink as those
keys, each with its own scan code and the extended flag only on an extended key, and the wheel
as the wheel; a held MouseRight on "Повторять" moves the pointer further at each step; the field
records Alt+Enter, and a restart keeps it."""

import time

import kivra_e2e
from kivra_e2e import CATEGORY_ROWS, MAIN_TITLE, SAVE_BINDINGS, KivraTestCase, wait_until

ALT, ENTER, SPACE, ESC, PLAY_PAUSE = 164, 13, 32, 27, 179
VK_TAB, VK_MENU, VK_RETURN = 9, 18, 13
INJECTED, EXTENDED = 0x10, 0x01
TIMINGS = {"RepeatDelay": "350", "RepeatPeriod": "200"}


def setUpModule():
    kivra_e2e.require_real_kivra()


class KeyVocabularyTest(KivraTestCase):
    def start(self, buttons, keys, holds=None, **settings):
        self.write_bindings(buttons, keys)
        if holds:
            lines = ["" if row == 0 or row in CATEGORY_ROWS else holds.get(row, "Gap") for row in range(45)]
            with open(self.binding_path("LIRCHOLD.LST"), "wb") as out:
                out.write("".join(line + "\r\n" for line in lines).encode("ascii"))
        self.write_settings(interface=TIMINGS, **settings)
        self.start_kivra()
        self.wait_connected()

    def mouse(self):
        """The key sink's mouse lines: (kind, x, y, data)."""
        with open(self.key_log, "rb") as log:
            lines = log.read().decode("ascii", "replace").splitlines()
        return [(f[1], int(f[2]), int(f[3]), int(f[4])) for f in (line.split() for line in lines)
                if len(f) == 6 and f[0] == "mouse"]

    def test_user_rows_type_what_their_texts_name(self):
        self.start({25: "FULL", 26: "PAUSE", 27: "BACK", 28: "PLAY", 29: "SCROLL"},
                   {25: "Alt+Enter", 26: "Space", 27: "Esc", 28: "MediaPlayPause", 29: "WheelDown"},
                   KeyboardDelay=10)
        self.start_key_sink()
        self.warm_up()
        for button in ("FULL", "PAUSE", "BACK", "PLAY"):
            self.press(button)
        events = self.settled_keys()
        self.assertEqual([e.short for e in events], [
            (ALT, "down"), (ENTER, "down"), (ENTER, "up"), (ALT, "up"),
            (SPACE, "down"), (SPACE, "up"), (ESC, "down"), (ESC, "up"),
            (PLAY_PAUSE, "down"), (PLAY_PAUSE, "up")])
        for event in events:
            self.assertTrue(event.flags & INJECTED, event)
            self.assertEqual(event.extended, event.vk == PLAY_PAUSE, event)
            self.assertNotEqual(event.scan, 0, event)
        scans = {e.vk: e.scan for e in events}
        # A US keyboard's scan codes; the media key's after its E0 prefix.
        self.assertEqual([scans[vk] for vk in (ALT, ENTER, SPACE, ESC, PLAY_PAUSE)], [56, 28, 57, 1, 0x22])

        self.press("SCROLL")
        wheel = wait_until(lambda: [m for m in self.mouse() if m[0] == "wheel"], 10, message="the wheel")
        self.assertEqual([m[3] for m in wheel], [-120])
        self.assertEqual(len(self.settled_keys()), len(events), "the wheel presses no key")

    def test_a_held_mouse_right_moves_the_pointer_further_each_step(self):
        self.start({25: "RIGHT"}, {25: "MouseRight"}, holds={25: "Repeat"}, KeyboardDelay=10)
        self.start_key_sink()
        self.warm_up()
        self.win_control("cursor-to", 100, 500)
        time.sleep(0.5)
        before = len(self.mouse())
        self.hold("RIGHT", 20, 100)  # runs at 0 (4 px), then at 400, 600, ... 1800 ms
        moves = wait_until(lambda: [m for m in self.mouse()[before:] if m[0] == "move"], 10, message="pointer moves")
        xs = []
        for move in moves:  # the pointer put where a move went may be seen as a move of its own
            if not xs or move[1] != xs[-1]:
                xs.append(move[1])
        steps = [b - a for a, b in zip(xs, xs[1:])]  # the steps after the press's first
        print("pointer steps of a held MouseRight after the first:", steps)
        self.assertGreaterEqual(len(steps), 6, steps)
        self.assertLessEqual(steps[0], 15, steps)
        self.assertTrue(all(b >= a for a, b in zip(steps, steps[1:])), steps)
        self.assertGreaterEqual(steps[-1], 36, steps)
        self.assertEqual(len({m[2] for m in moves}), 1, moves)

    def test_the_field_records_alt_enter_and_a_restart_keeps_it(self):
        self.start({25: "FULL"}, {})
        self.assertEqual(self.win_control("tab", MAIN_TITLE, "Функции")[0], 0)
        for _ in range(10):
            if self.win_control("focused", MAIN_TITLE)[1].startswith("msctls_hotkey32"):
                break
            self.key(VK_TAB)
        self.assertEqual(self.win_control("key-chord", VK_MENU, VK_RETURN)[0], 0)
        wait_until(lambda: self.win_control("focused-hotkey", MAIN_TITLE)[1].strip() == "%d 4" % VK_RETURN, 5,
                   message="the field to record Alt+Enter")
        self.select_cell(25, 0)
        self.click("Добавить")
        self.click(SAVE_BINDINGS)
        wait_until(lambda: (self.read_binding_file("LIRCHT.LST") or b"").startswith(b"Alt+Enter\r\n"), 10,
                   message="Alt+Enter saved in LIRCHT.LST")
        self.stop_kivra()

        self.start_kivra()
        self.wait_connected()
        self.start_key_sink()
        self.warm_up()
        self.press("FULL")
        self.assertEqual([e.short for e in self.settled_keys()],
                         [(ALT, "down"), (ENTER, "down"), (ENTER, "up"), (ALT, "up")])


if __name__ == "__main__":
    kivra_e2e.main()
