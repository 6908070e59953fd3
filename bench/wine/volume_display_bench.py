#!/usr/bin/env python3
"""What a volume press costs the real Kivra.exe under Wine, with the on-screen level and without.

    python3 bench/wine/volume_display_bench.py [--presses N]

One button is bound to a user key row that types A; the time from the stand-in's write to the
key sink's key-down of A is measured as kivra_bench.py measures button to keystroke. Then the
same button is bound also to "Громкость +" (row 8, which runs first), with the display switched
off and switched on: the growth of that time is what the volume step, and the display, add to
a press. Wine here has no audio device, so the step is the failed look-up of the endpoint and
of the wave device followed by the setting; the first press of a run also makes the display's
window. Figures are printed, nothing passes or fails on them.
"""

import os
import socket
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import kivra_bench  # noqa: E402  (also puts the end-to-end harness on the path)
from kivra_bench import LATENCY_BUTTON, LETTERS, USER_ROWS, Bench, drain, measure_latency  # noqa: E402
from timing import summary_ms  # noqa: E402

VOLUME_UP_ROW = 8
SPACING_S = 0.05

CASES = (("key only", False, 1), ("volume step + key, display off", True, 0),
         ("volume step + key, display on", True, 1))


def run(presses):
    bench = Bench()
    bench.setUp()
    rows = []
    try:
        for name, volume, display in CASES:
            buttons = {row: "K%02d" % i for i, row in enumerate(USER_ROWS)}
            if volume:
                buttons[VOLUME_UP_ROW] = LATENCY_BUTTON
            bench.write_bindings(buttons, {row: LETTERS[i] for i, row in enumerate(USER_ROWS)})
            bench.write_settings(KeyboardDelay=10, SignalTimeOut=10, MenuPath="none.mnu",
                                 interface={"VolumeOSD": display})
            bench.start_kivra()
            bench.wait_connected()
            with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as receiver:
                receiver.bind(("127.0.0.1", 0))
                bench.start_key_sink(udp_port=receiver.getsockname()[1])
                bench.warm_up()
                drain(receiver)
                latencies, missing = measure_latency(bench, receiver, presses, SPACING_S)
            rows.append((name, summary_ms(latencies), missing))
            bench.wine.kill(bench.key_sink)
            bench.stop_kivra()
            bench.server.close_clients()
    finally:
        bench.tearDown()
        bench.doCleanups()
        kivra_bench.kivra_e2e.session().stop()
    return rows


def main():
    presses = int(sys.argv[sys.argv.index("--presses") + 1]) if "--presses" in sys.argv else 200
    print("Button to keystroke under Wine, %d presses each, ms" % presses)
    print("  %-34s %8s %8s %8s %8s %8s" % ("", "median", "p95", "min", "max", "lost"))
    for name, s, missing in run(presses):
        print("  %-34s %8.2f %8.2f %8.2f %8.2f %8d" % (name, s["median"], s["p95"], s["min"], s["max"], missing))


if __name__ == "__main__":
    main()
