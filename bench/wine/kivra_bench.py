#!/usr/bin/env python3
"""Benchmarks of the real Kivra.exe under Wine; prints one table and writes it as JSON.

    python3 bench/wine/kivra_bench.py [--quick] [--keystroke-only] [--in-tray] [--holds WORD] [--long-press]
                                      [--json FILE]

--keystroke-only measures button to keystroke alone, with the window shown or, with --in-tray,
started in the tray; the full run measures both. --holds Once|Repeat|Gap writes LIRCHOLD.LST
with that hold behaviour on every row and first sends a line with a repeat count above 0, so the
presses that follow closer than 200 ms still count as presses; without it the binding files are
those of an earlier version (every row "По паузе").

What is measured, and how:
  * Start-up: Kivra is started several times; its probe (KIVRA_PROBE) marks the entry to WinMain,
    the end of each step of start-up, the menu load, the tray icon and the first connection
    attempt on the performance counter, which under Wine is CLOCK_MONOTONIC_RAW, the clock this
    script reads too. Each step is printed with its time since the mark before it.
  * The first press after a start: Kivra started afresh (in the tray: "StartInTray", as it runs
    from autostart; and with the window shown), a second after it connected, one press; then
    the bare client started afresh and pressed the same way; several starts of each.
  * Button to keystroke: the stand-in writes one line for a user key row (key delay and gap at
    10 ms), stamped just before the write; the key sink stamps the key-down in its low-level
    hook and sends the stamp back by datagram. Presses are spaced beyond the gap. A bare Win32
    client (tools/bareclient) is measured the same way from its own stand-in, in blocks of 25
    presses alternating with Kivra's; the probe's marks cut each of Kivra's presses in stages.
    Both are started afresh for the run (in the tray and with the window shown) and every press
    counts from the first one after the start; no warm-up press goes before it.
  * Burst: 1000 lines in one write, cycling through the 20 bound buttons; the probe tells when
    the last byte was read and the last line handled, and how many lines were dispatched.
  * At rest: the process's CPU time (the kernel's per-process CPU clock), its threads' context
    switches (each wake-up of a sleeping thread is one) and the messages and timer ticks its
    loop took (probe), over a quiet window while connected and while WinLIRC is away.
  * Memory: Windows' view (GetProcessMemoryInfo, through the probe) and Linux's (VmRSS and the
    private pages of /proc/PID/smaps_rollup).
  * Short press of a button with a long binding (also alone with --long-press): its rows wait
    for the release; the delay from the press's last line to the key-down, tapped (one line)
    and held short (four lines 108 ms apart), and that delay beyond the release time.
  * Reference: irxevent measured the same way in the same run (irxevent_reference.py).
Nothing here passes or fails on a figure; an exception means the benchmark itself broke.
"""

import collections
import json
import os
import platform
import socket
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))

import irxevent_reference  # noqa: E402
import kivra_e2e  # noqa: E402
from kivra_e2e import MAIN_TITLE, KivraTestCase, wait_until  # noqa: E402
from timing import now_ns, summary, summary_ms  # noqa: E402
from winlirc_standin import WinLircStandIn, code_of, format_line  # noqa: E402

USER_ROWS = range(25, 45)           # the 20 rows bound to key combinations
LETTERS = [chr(ord("A") + i) for i in range(20)]
LATENCY_BUTTON, LATENCY_VK = "K00", ord("A")
MENU_ITEMS = 1000
BURST_LINES = 1000
HANDLING_AFTER_RELEASE_NS = 60_000_000  # the key delay (10 ms), the gap (10 ms) and room for a late Sleep
BARE_VK = ord("B")                      # the bare client's key: a late key is never taken for Kivra's
PRESS_BLOCK = 25
SLOWEST_SHOWN = 8
HOLDS = None                            # --holds: the word every row gets in LIRCHOLD.LST
SETTLE_S = 1.0                          # from the connection to a first press


def menu_file(items):
    """A menu of `items` entries: ten top-level items with the rest spread beneath them."""
    tops = 10
    children = (items - tops) // tops
    lines = ["[Sub]", "Subs=%d" % tops]
    for top in range(1, tops + 1):
        lines += ["[Sub%d]" % top, "Caption=Group %d" % top, "Subs=%d" % children]
        for child in range(1, children + 1):
            lines += ["[Sub%d%d]" % (top, child), "Caption=Item %d.%d" % (top, child), "Command=SENDKEY",
                      "Parameters=Ctrl+%s" % LETTERS[child % 20]]
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


# ---- the process, seen from Linux -----------------------------------------------------------------
class ProcessView:
    def __init__(self, pid):
        self.pid = pid

    def cpu_ns(self):
        # The kernel's CPU-time clock of another process: ((~pid) << 3) | CPUCLOCK_SCHED.
        return time.clock_gettime_ns(((~self.pid) << 3) | 2)

    def context_switches(self):
        total = 0
        for task in os.listdir("/proc/%d/task" % self.pid):
            try:
                with open("/proc/%d/task/%s/status" % (self.pid, task)) as status:
                    for line in status:
                        if line.startswith(("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")):
                            total += int(line.split()[1])
            except OSError:
                pass
        return total

    def threads(self):
        return len(os.listdir("/proc/%d/task" % self.pid))

    def memory_kb(self):
        sizes = {}
        with open("/proc/%d/status" % self.pid) as status:
            for line in status:
                key, _, value = line.partition(":")
                if key == "VmRSS":
                    sizes["rss"] = int(value.split()[0])
        with open("/proc/%d/smaps_rollup" % self.pid) as rollup:
            private = 0
            for line in rollup:
                if line.startswith(("Private_Clean:", "Private_Dirty:")):
                    private += int(line.split()[1])
            sizes["private"] = private
        return sizes


def wineserver_of(prefix):
    """The wineserver serving this prefix: it does the work behind every Wine call that waits."""
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/comm" % pid) as comm:
                if not comm.read().startswith("wineserver"):
                    continue
            with open("/proc/%s/environ" % pid, "rb") as environ:
                if ("WINEPREFIX=" + prefix).encode() in environ.read().split(b"\0"):
                    return ProcessView(int(pid))
        except OSError:
            continue
    return None


# ---- the probe ------------------------------------------------------------------------------------
class Report:
    """What Kivra's probe wrote: events (count, sum, first ns, last ns), memory and CPU."""

    def __init__(self, text):
        self.events, self.memory, self.cpu_ns = {}, None, None
        frequency = 10_000_000
        rows = [line.split() for line in text.splitlines()]
        for row in rows:
            if row[0] == "frequency":
                frequency = int(row[1])
        self.occurrences = {}
        for row in rows:
            if row[0] == "at":
                self.occurrences.setdefault(row[1], []).append(int(row[3]) * 10**9 // frequency)
            elif row[0] == "event":
                count, total, first, last = (int(v) for v in row[2:6])
                self.events[row[1]] = (count, total, first * 10**9 // frequency, last * 10**9 // frequency)
            elif row[0] == "memory":
                self.memory = {"working_set": int(row[1]), "peak_working_set": int(row[2]), "private": int(row[3])}
            elif row[0] == "cpu":
                self.cpu_ns = (int(row[1]) + int(row[2])) * 100

    def count(self, event):
        return self.events.get(event, (0, 0, 0, 0))[0]

    def sum(self, event):
        return self.events.get(event, (0, 0, 0, 0))[1]

    def first(self, event):
        return self.events[event][2]

    def last(self, event):
        return self.events[event][3]

    def first_between(self, event, begin_ns, end_ns):
        """The time of the event's first kept occurrence in [begin_ns, end_ns), or None."""
        return next((t for t in self.occurrences.get(event, ()) if begin_ns <= t < end_ns), None)


class Bench(KivraTestCase):
    """The harness of the end-to-end tests, used for one long session instead of a test."""

    def runTest(self):
        pass

    def start_probed(self):
        self.probe_path = os.path.join(self.dir, "probe.txt")
        spawned = now_ns()
        self.start_kivra(extra_env={"KIVRA_PROBE": self.wine.windows_path(self.probe_path)})
        return spawned

    def report(self):
        return Report(self.probe_report(self.probe_path))

    def start_bare_client(self, server, vk):
        """The reference: tools/bareclient, typing vk once per line from its own stand-in."""
        self.bare_client = self.wine.spawn(["wine", os.path.join(self.wine.tools, "BareClient.exe"), str(server.port),
                                            str(vk)], os.path.join(self.dir, "bareclient-wine.log"))
        assert server.wait_for_clients(1, 30), "the bare client did not connect"

    def stop_bare_client(self):
        self.wine.kill(self.bare_client)

    def bind_user_rows(self):
        self.write_bindings({row: "K%02d" % i for i, row in enumerate(USER_ROWS)},
                            {row: LETTERS[i] for i, row in enumerate(USER_ROWS)})
        if HOLDS:
            lines = ["" if row in (0, 2, 6, 11, 15) else HOLDS for row in range(45)]
            with open(self.binding_path("LIRCHOLD.LST"), "wb") as out:
                out.write("".join(line + "\r\n" for line in lines).encode("ascii"))

    def fast_settings(self, menu, in_tray=False):
        self.write_settings(KeyboardDelay=10, SignalTimeOut=10, TryConnect=1, TryPeriod=5,
                            MenuPath="Kivra.mnu" if menu else "none.mnu", StartInTray=int(in_tray))
        if menu:
            with open(self.wine.windows_dir("Kivra.mnu"), "wb") as out:
                out.write(menu_file(MENU_ITEMS))


# ---- the measurements -----------------------------------------------------------------------------
def measure_startups(bench, starts):
    """Start-up figures per start with the 1000-item menu, and memory after a start without it."""
    runs = []
    memory_plain = None
    for index in range(starts + 1):
        with_menu = index > 0
        bench.fast_settings(menu=with_menu)
        bench.server.start()
        spawned = bench.start_probed()
        assert bench.server.wait_for_clients(1, 20), "Kivra did not connect"
        report = bench.report()
        start = report.first("start")
        run = {"loader_ms": (start - spawned) / 1e6, "steps": startup_steps(report),
               "to_connect_ms": (report.first("connect-attempt") - start) / 1e6,
               "to_tray_ms": (report.first("tray-icon") - start) / 1e6,
               "spawn_to_connect_ms": (report.first("connect-attempt") - spawned) / 1e6,
               "menu_load_ms": (report.last("menu-load-end") - report.first("menu-load-begin")) / 1e6}
        if with_menu:
            runs.append(run)
        else:
            memory_plain = dict(windows=report.memory, linux=ProcessView(bench.kivra.pid).memory_kb())
        bench.stop_kivra()
        bench.server.close_clients()
    return runs, memory_plain


def startup_steps(report):
    """Start-up cut at the probe's marks: each "step-..." mark, the tray icon and the first
    connection attempt, in the order they came, with the time since the mark before (ms)."""
    marks = sorted((report.first(name), name) for name in report.events
                   if name.startswith("step-") or name in ("tray-icon", "connect-attempt"))
    steps, previous = [], report.first("start")
    for at, name in marks:
        steps.append((name[5:] if name.startswith("step-") else name, (at - previous) / 1e6))
        previous = at
    return steps


def key_event(receiver, vk, released, timeout_s):
    """The performance-counter stamp (ns) of the sink's next press (or release) of vk, or None
    after timeout_s."""
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline:
        receiver.settimeout(max(0.001, deadline - time.monotonic()))
        try:
            fields = receiver.recv(256).split()
        except socket.timeout:
            return None
        if int(fields[0]) == vk and bool(int(fields[2]) & 0x80) == released:
            return int(fields[4]) * 100
    return None


class PressRow:
    """One client typing one key per line from its own stand-in, all presses in the same run."""

    def __init__(self, name, server, button, vk):
        self.name, self.server, self.vk = name, server, vk
        # Two remote names in turn: Kivra's status bar shows each press's "remote->button", so
        # every press changes it, as presses of different buttons do.
        self.lines = [format_line(code_of(button), 0, button, remote).encode("ascii") for remote in ("BENCH1", "BENCH2")]
        self.presses = []  # (written ns, key-down ns or None)

    def next_line(self):
        return self.lines[len(self.presses) % 2]

    def latencies(self):
        return [down - written for written, down in self.presses if down is not None]

    def lost(self):
        return [i for i, (_, down) in enumerate(self.presses) if down is None]


def press_once(row, receiver, spacing_s):
    line = row.next_line()
    written = now_ns()
    row.server.send_bytes(line)
    down = key_event(receiver, row.vk, False, 1.0)
    row.presses.append((written, down))
    # The gap counts from the end of the handling, a key delay after the key's release: the
    # next press waits for that, however late this one's release came. Both rows keep the rule.
    up = key_event(receiver, row.vk, True, 1.0) if down is not None else None
    next_ns = max(written + spacing_s * 1e9, (up if up is not None else now_ns()) + HANDLING_AFTER_RELEASE_NS)
    time.sleep(max(0.0, (next_ns - now_ns()) / 1e9))


def measure_interleaved(rows, receiver, presses, spacing_s):
    """Blocks of PRESS_BLOCK presses, row after row, until each row has `presses` measured (a
    lost press is replaced, at most a tenth more): whatever else the machine does falls on both."""
    while any(len(r.latencies()) < presses and len(r.lost()) <= presses // 10 for r in rows):
        for row in rows:
            for _ in range(PRESS_BLOCK):
                if len(row.latencies()) < presses and len(row.lost()) <= presses // 10:
                    press_once(row, receiver, spacing_s)
    drain(receiver)


def kivra_stages(row, report):
    """Each measured press of Kivra cut at the probe's marks: the line written -> Kivra's loop
    takes the socket's notice -> the notice reaches the link's handler -> recv done -> the
    dispatch -> the sink's key-down."""
    stages = []
    for index, (written, down) in enumerate(row.presses):
        if down is None:
            continue
        taken = report.first_between("message", written, down)
        notice = report.first_between("read-notice", written, down)
        read = report.first_between("read", written, down)
        dispatch = report.first_between("dispatch", written, down)
        if None in (taken, notice, read, dispatch):
            continue
        stages.append({"press": index, "total": down - written, "to_loop": taken - written,
                       "loop_to_notice": notice - taken, "recv": read - notice, "own": dispatch - read,
                       "to_key": down - dispatch})
    return stages


def mode_name(in_tray):
    return "in the tray" if in_tray else "window shown"


def settle(bench, in_tray):
    """A person's first press comes a moment after the start, never within the same
    millisecond; the key sink gets the focus back (a shown Kivra took it)."""
    if in_tray:
        bench.wait_visible(False)
    time.sleep(SETTLE_S)
    bench.focus_key_sink()


def start_for_presses(bench, in_tray):
    """Kivra started afresh with the 1000-item menu, shown or in the tray ("StartInTray"), and
    connected: the stand-in's accept tells, not the status bar (reading it would be a request
    to Kivra's thread before the first press)."""
    bench.fast_settings(menu=True, in_tray=in_tray)
    bench.server.start()
    bench.start_probed()
    assert bench.server.wait_for_clients(1, 20), "Kivra did not connect"


def measure_first_presses(bench, receiver, starts, in_tray):
    """The first press after a start, `starts` times: Kivra started afresh and pressed once,
    then the bare client started afresh and pressed once, each after the same settling."""
    kivra, bare = [], []
    for _ in range(starts):
        start_for_presses(bench, in_tray)
        settle(bench, in_tray)
        drain(receiver)
        row = PressRow("Kivra", bench.server, LATENCY_BUTTON, LATENCY_VK)
        press_once(row, receiver, 0.05)
        kivra.append(row.presses[0])
        bench.stop_kivra()
        bench.server.close_clients()
        bare_server = WinLircStandIn(kivra_e2e.free_port()).start()
        try:
            bench.start_bare_client(bare_server, BARE_VK)
            settle(bench, False)
            drain(receiver)
            row = PressRow("bare client", bare_server, LATENCY_BUTTON, BARE_VK)
            press_once(row, receiver, 0.05)
            bare.append(row.presses[0])
        finally:
            bench.stop_bare_client()
            bare_server.stop()
    drain(receiver)

    def of(presses):
        measured = [down - written for written, down in presses if down is not None]
        return dict(summary_ms(measured), missing=len(presses) - len(measured),
                    each=[(down - written) / 1e6 if down is not None else None for written, down in presses])
    return {"kivra": of(kivra), "bare": of(bare)}


def measure_keystrokes(bench, receiver, presses, spacing_s, in_tray):
    """Kivra and the bare client, each started afresh, pressed alternately in blocks, counting
    every press from the first one after the start; the first press of each is also given alone."""
    start_for_presses(bench, in_tray)
    results = {}
    bare_server = WinLircStandIn(kivra_e2e.free_port()).start()
    try:
        bench.start_bare_client(bare_server, BARE_VK)
        settle(bench, in_tray)
        drain(receiver)
        kivra_row = PressRow("Kivra", bench.server, LATENCY_BUTTON, LATENCY_VK)
        bare_row = PressRow("bare client", bare_server, LATENCY_BUTTON, BARE_VK)
        # The first press of each before anything else reaches either program.
        press_once(kivra_row, receiver, spacing_s)
        press_once(bare_row, receiver, spacing_s)
        if HOLDS:
            # One line with a repeat count above 0 from each remote the presses name: from then
            # on Kivra trusts that remote's count, and each press (count 0) is a new press however
            # soon it follows the last.
            for remote in ("BENCH1", "BENCH2"):
                bench.server.send_line("KIVRA_BENCH_TRUST", remote, 1)
        before = bench.report()
        results["memory"] = dict(windows=before.memory, linux=ProcessView(bench.kivra.pid).memory_kb())
        processes = {"kivra": ProcessView(bench.kivra.pid), "bare": ProcessView(bench.bare_client.pid)}
        cpu_before = {name: view.cpu_ns() for name, view in processes.items()}
        done_before = {"kivra": len(kivra_row.presses), "bare": len(bare_row.presses)}
        measure_interleaved([kivra_row, bare_row], receiver, presses, spacing_s)
        # The processor time each spent per press, its own work and Wine's in its process.
        cpu_per_press = {name: (view.cpu_ns() - cpu_before[name]) / 1e6 / (len(row.presses) - done_before[name])
                         for (name, view), row in zip(processes.items(), (kivra_row, bare_row))}
    finally:
        bench.stop_bare_client()
        bare_server.stop()
    report = bench.report()
    # Whatever else woke Kivra's loop during the run shows beside its one notice per press.
    results["kivra_loop"] = {name: report.count(name) - before.count(name) - (name == "message")
                             for name in ("message", "timer", "read-notice", "read", "signal", "dispatch")}
    results["kivra_loop"]["lines"] = len(kivra_row.presses) - done_before["kivra"]
    results["cpu_ms_per_press"] = cpu_per_press
    logged = collections.Counter(e.vk for e in bench.keys() if e.down)

    def first(row):
        written, down = row.presses[0]
        return (down - written) / 1e6 if down is not None else None
    results["latency"] = dict(summary_ms(kivra_row.latencies()), missing=len(kivra_row.lost()), first=first(kivra_row),
                              lost=[why_lost(kivra_row, i, report, logged[LATENCY_VK]) for i in kivra_row.lost()])
    results["bare"] = dict(summary_ms(bare_row.latencies()), missing=len(bare_row.lost()), first=first(bare_row),
                           lost=[why_lost(bare_row, i, None, logged[BARE_VK]) for i in bare_row.lost()])
    stages = kivra_stages(kivra_row, report)
    results["stages"] = {name: summary_ms(p[name] for p in stages)
                         for name in ("to_loop", "loop_to_notice", "recv", "own", "to_key")}
    results["slowest"] = [{k: (v / 1e6 if k != "press" else v) for k, v in p.items()}
                          for p in sorted(stages, key=lambda p: -p["total"])[:SLOWEST_SHOWN]]
    return results


def why_lost(row, index, report, logged_downs):
    """What became of a press without a key-down: Kivra's probe tells how far its line got."""
    written = row.presses[index][0]
    following = row.presses[index + 1][0] if index + 1 < len(row.presses) else written + 1_000_000_000
    if report is None:
        return "no key-down within a second (the sink's log holds %d of the row's key-downs, %d measured)" % (
            logged_downs, len(row.latencies()))
    if report.first_between("read", written, following) is None:
        return "Kivra read nothing within a second"
    if report.first_between("signal", written, following) is None:
        return "read, but no whole line handled"
    if report.first_between("dispatch", written, following) is None:
        return "received, not dispatched: it came within the minimum gap after the previous handling's end"
    return "dispatched; no key-down reached the sink within a second (its log holds %d key-downs, %d measured)" % (
        logged_downs, len(row.latencies()))


def drain(receiver):
    """Reads what the sink has sent until it is quiet for 0.2 s; returns the key-downs among it."""
    receiver.settimeout(0.2)
    count = 0
    try:
        while True:
            fields = receiver.recv(256).split()
            count += not int(fields[2]) & 0x80
    except socket.timeout:
        return count


def measure_short_press_delay(bench, receiver, presses):
    """The wait of a short press on a button with a long binding: K00 types A, and "K00 long"
    (the last user key row) types T. Kivra is started afresh with those bindings. A tap is one
    line; a held short press is four lines 108 ms apart (324 ms, under the long-press time of
    700 ms), the counts 0, 1, 2, 3 as WinLIRC sends them. The delay runs from the press's last line written to the key-down of A; the release
    time Kivra waits for is 300 ms after a press that showed no repeat and 150 ms after one whose
    repeats came 108 ms apart, so delay minus release is Kivra's own lateness."""
    buttons = {row: "K%02d" % i for i, row in enumerate(USER_ROWS)}
    buttons[USER_ROWS[-1]] = LATENCY_BUTTON + " long"
    bench.write_bindings(buttons, {row: LETTERS[i] for i, row in enumerate(USER_ROWS)})
    bench.fast_settings(menu=False)
    bench.server.start()
    bench.start_probed()
    assert bench.server.wait_for_clients(1, 20), "Kivra did not connect"
    settle(bench, False)
    drain(receiver)
    found = {}
    # Held first: a remote that has shown its repeats is never taken for one that sends none
    # (whose buttons would run at once), however many one-line taps follow.
    for name, lines, release_ms in (("held", 4, 150), ("tapped", 1, 300)):
        delays, lost = [], 0
        for press in range(presses):
            remote = "LONGBENCH%d" % (press % 2)
            for repeat in range(lines):
                if repeat:
                    time.sleep(0.108)
                written = now_ns()
                bench.server.send_bytes(format_line(code_of(LATENCY_BUTTON), repeat, LATENCY_BUTTON, remote)
                                        .encode("ascii"))
            down = key_event(receiver, LATENCY_VK, False, 1.5)
            if down is None:
                lost += 1
            else:
                delays.append(down - written)
            key_event(receiver, LATENCY_VK, True, 1.0)
            time.sleep(0.4)  # beyond the release of this press before the next
        found[name] = dict(summary_ms(delays) or {}, lost=lost, release_ms=release_ms,
                           beyond_release=summary(d / 1e6 - release_ms for d in delays))
    bench.stop_kivra()
    bench.server.close_clients()
    bench.bind_user_rows()  # the bindings of the other measurements
    return found


def short_press_table(out, stats_row, found):
    for name, row in found.items():
        stats_row("Short press of a button with a long binding, %s (%d, %d lost)" % (name, row.get("n", 0), row["lost"]),
                  row if "median" in row else None)
        stats_row("  beyond the release time (%d ms)" % row["release_ms"], row["beyond_release"])


def measure_burst(bench, receiver):
    before = bench.report()
    lines = b"".join(format_line(code_of("K%02d" % (i % 20)), 0, "K%02d" % (i % 20), "BURST").encode("ascii")
                     for i in range(BURST_LINES))
    written = now_ns()
    bench.server.send_bytes(lines)
    after = wait_until(lambda: (lambda r: r if r.count("signal") - before.count("signal") >= BURST_LINES else None)(
        bench.report()), 60, interval=0.2, message="the burst to be handled")
    keys_seen = drain(receiver)
    return {"bytes": len(lines),
            "reads": after.count("read") - before.count("read"),
            "bytes_read": after.sum("read") - before.sum("read"),
            "read_all_ms": (after.last("read") - written) / 1e6,
            "handled_all_ms": (after.last("signal") - written) / 1e6,
            "dispatched": after.count("dispatch") - before.count("dispatch"),
            "key_downs_seen": keys_seen,
            "memory": dict(windows=after.memory, linux=ProcessView(bench.kivra.pid).memory_kb())}


def measure_rest(bench, seconds, alongside=None):
    """The cost of `seconds` of quiet: CPU, wake-ups, messages and ticks. `alongside` starts
    other work meanwhile, which touches neither Kivra nor its server."""
    kivra, server = ProcessView(bench.kivra.pid), wineserver_of(bench.wine.prefix)
    first = bench.report()
    cpu, switches = kivra.cpu_ns(), kivra.context_switches()
    server_cpu = server.cpu_ns() if server else None
    began = time.monotonic()
    if alongside:
        alongside()
    time.sleep(max(0.0, began + seconds - time.monotonic()))
    cpu, switches = kivra.cpu_ns() - cpu, kivra.context_switches() - switches
    server_cpu = server.cpu_ns() - server_cpu if server else None
    elapsed = time.monotonic() - began
    second = bench.report()
    per_minute = 60.0 / elapsed
    return {"seconds": elapsed,
            "cpu_ms_per_min": cpu / 1e6 * per_minute,
            "wakeups_per_min": switches * per_minute,
            # The second report's own request is one message; it is not part of the quiet.
            "messages_per_min": (second.count("message") - first.count("message") - 1) * per_minute,
            "timer_ticks_per_min": (second.count("timer") - first.count("timer")) * per_minute,
            "attempts_per_min": (second.count("connect-attempt") - first.count("connect-attempt")) * per_minute,
            "wineserver_cpu_ms_per_min": server_cpu / 1e6 * per_minute if server_cpu is not None else None,
            "threads": kivra.threads()}


def run(quick, keystroke_only=False, in_tray=False):
    presses = 50 if quick else 400
    rest_s = 5 if quick else 60
    starts = 1 if quick else 5
    spacing_s = 0.05
    results = {"when": time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime()), "quick": quick, "in_tray": in_tray,
               "machine": machine(), "presses": presses, "rest_s": rest_s}
    bench = Bench()
    bench.setUp()
    try:
        bench.bind_user_rows()
        memory_plain = None
        if not keystroke_only:
            results["startup"], memory_plain = measure_startups(bench, starts)

        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as receiver:
            receiver.bind(("127.0.0.1", 0))
            bench.start_key_sink(udp_port=receiver.getsockname()[1])
            # The tray is Kivra's everyday state; the window shown is the other. The last mode
            # leaves Kivra running, shown, for the burst and the rest.
            modes = [in_tray] if keystroke_only else [True, False]
            if not keystroke_only:
                results["first_presses"] = {mode_name(m): measure_first_presses(bench, receiver, starts, m)
                                            for m in modes}
            results["modes"] = {}
            for index, mode in enumerate(modes):
                if index > 0:
                    bench.stop_kivra()
                    bench.server.close_clients()
                results["modes"][mode_name(mode)] = measure_keystrokes(bench, receiver, presses, spacing_s, mode)
                memory = results["modes"][mode_name(mode)].pop("memory")
            results["memory"] = {"after start-up": memory_plain, "after the 1000-item menu": memory}
            if keystroke_only:
                return results
            results["burst"] = measure_burst(bench, receiver)
            results["memory"]["after the burst"] = results["burst"].pop("memory")
            bench.stop_kivra()
            bench.server.close_clients()
            results["short_press"] = measure_short_press_delay(bench, receiver, presses // 4)
            start_for_presses(bench, False)  # the rest is measured on Kivra as before
        # What any program costs under Wine: a window of class LightAlloyFront and nothing else.
        bench.start_light_alloy()
        results["memory"]["Wine's floor: a bare window"] = dict(windows=None,
                                                               linux=ProcessView(bench.light_alloy.pid).memory_kb())
        bench.stop_light_alloy()

        reference = {}

        def reference_row():
            try:
                found = irxevent_reference.measure(bench.wine.env["DISPLAY"], presses, spacing_s,
                                                   workdir=os.path.join(bench.wine.logs, "irxevent"))
                reference.update(summary_ms(found.latencies_ns), missing=found.missing)
            except Exception as error:  # the table still shows Kivra's figures
                reference["error"] = str(error)
        worker = threading.Thread(target=reference_row)
        results["rest_connected"] = measure_rest(bench, rest_s, alongside=worker.start)
        worker.join()
        results["reference"] = reference

        bench.server.stop()
        bench.wait_for_panel(0, kivra_e2e.DISCONNECTED)
        results["rest_absent"] = measure_rest(bench, rest_s)
    finally:
        bench.tearDown()
        bench.doCleanups()
        kivra_e2e.session().stop()
    return results


def machine():
    model = ""
    try:
        with open("/proc/cpuinfo") as info:
            model = next((l.split(":", 1)[1].strip() for l in info if l.startswith("model name")), "")
    except OSError:
        pass
    wine = subprocess.run(["wine", "--version"], capture_output=True, text=True).stdout.strip()
    return {"cpu": model, "cores": os.cpu_count(), "kernel": platform.release(), "wine": wine}


# ---- the table ------------------------------------------------------------------------------------
def keystroke_table(out, stats_row, first_row, mode, r):
    """The rows of one keystroke run: Kivra (shown or in the tray) beside the bare client."""
    lat, bare = r["latency"], r["bare"]
    stats_row("Button to keystroke, Kivra %s (%d presses, %d lost)" % (mode, lat["n"], lat["missing"]), lat)
    stats_row("Button to keystroke, bare Win32 client (%d presses, %d lost)" % (bare["n"], bare["missing"]), bare)
    first_row("Kivra:", lat)
    first_row("the bare client:", bare)
    out.append("%-52s %8.2f %8.2f %8.2f %8s %8.2f" % ("  ratio Kivra / bare client", lat["median"] / bare["median"],
                                                      lat["p95"] / bare["p95"], lat["p99"] / bare["p99"], "",
                                                      lat["max"] / bare["max"]))
    out.append("  (the two interleaved in blocks of %d presses from the first after their start: the same stand-in line, key sink and machine)"
               % PRESS_BLOCK)
    for name, row in (("Kivra", lat), ("bare client", bare)):
        for why in row["lost"]:
            out.append("  lost, %s: %s" % (name, why))
    loop = r["kivra_loop"]
    out.append("  Kivra's loop meanwhile: %d lines sent, %d messages (%d timer ticks), %d read notices, %d reads, "
               "%d signals, %d dispatches" % (loop["lines"], loop["message"], loop["timer"], loop["read-notice"],
                                              loop["read"], loop["signal"], loop["dispatch"]))
    cpu = r["cpu_ms_per_press"]
    out.append("  processor time per press: Kivra %.3f ms, the bare client %.3f ms" % (cpu["kivra"], cpu["bare"]))
    for name, label in (("to_loop", "line written to Kivra's loop taking the notice"),
                        ("loop_to_notice", "the loop to the link's handler"),
                        ("recv", "the notice to the bytes read (recv)"),
                        ("own", "read to dispatch (framing, parsing, gates)"),
                        ("to_key", "dispatch to the sink's key-down")):
        if r["stages"][name]:
            stats_row("  stage (%d presses): %s" % (r["stages"][name]["n"], label), r["stages"][name])
    if r["slowest"]:
        out.append("  Kivra's slowest presses, ms: total = to loop + to handler + recv + own + to key")
        for p in r["slowest"]:
            out.append("    press %4d: %8.3f = %8.3f + %6.3f + %6.3f + %6.3f + %8.3f" % (
                p["press"], p["total"], p["to_loop"], p["loop_to_notice"], p["recv"], p["own"], p["to_key"]))



def table(r):
    out = []
    m = r["machine"]
    out.append("Kivra under %s on %s, %d cores, Linux %s; %s%s" % (
        m["wine"], m["cpu"] or "an unknown processor", m["cores"], m["kernel"], r["when"],
        " (quick run)" if r["quick"] else ""))
    out.append("%-52s %8s %8s %8s %8s %8s" % ("", "median", "p95", "p99", "min", "max"))

    def stats_row(name, s, unit="ms"):
        if s:
            out.append("%-52s %8.3f %8.3f %8.3f %8.3f %8.3f  %s" % (name, s["median"], s["p95"], s["p99"], s["min"],
                                                                    s["max"], unit))

    def first_row(name, row):
        out.append("  first press after the start, %-24s %8s" % (
            name, "lost" if row.get("first") is None else "%.3f ms" % row["first"]))

    for mode, first in r.get("first_presses", {}).items():
        k, bare = first["kivra"], first["bare"]
        stats_row("First press after a start, Kivra %s (%d starts, %d lost)" % (mode, k["n"], k["missing"]), k)
        stats_row("First press after a start, bare client (%d starts, %d lost)" % (bare["n"], bare["missing"]), bare)
        if k["n"] and bare["n"]:
            out.append("%-52s %8.2f %8.2f %8.2f %8s %8.2f" % ("  ratio Kivra / bare client", k["median"] / bare["median"],
                                                              k["p95"] / bare["p95"], k["p99"] / bare["p99"], "",
                                                              k["max"] / bare["max"]))
        out.append("  each start, ms: Kivra %s; bare client %s" % (
            ", ".join("lost" if v is None else "%.3f" % v for v in k["each"]),
            ", ".join("lost" if v is None else "%.3f" % v for v in bare["each"])))

    for mode, m in r["modes"].items():
        keystroke_table(out, stats_row, first_row, mode, m)
    ref = r.get("reference")
    shown = r["modes"].get("window shown")
    if ref and "median" in ref and shown:
        lat = shown["latency"]
        stats_row("Button to keystroke, irxevent (%d presses, %d lost)" % (ref["n"], ref["missing"]), ref)
        out.append("%-52s %8.2f %8.2f %8.2f" % ("  ratio Kivra (window shown) / irxevent", lat["median"] / ref["median"],
                                                 lat["p95"] / ref["p95"], lat["p99"] / ref["p99"]))
    elif ref is not None:
        out.append("  irxevent reference not measured: %s" % ref.get("error", "?"))

    if "short_press" in r:
        short_press_table(out, stats_row, r["short_press"])
    if "startup" not in r:  # --keystroke-only, --long-press
        return "\n".join(out)

    def column(key):
        return summary(run[key] for run in r["startup"])
    n = len(r["startup"])
    stats_row("Start-up (%d starts): Wine's loader, to WinMain" % n, column("loader_ms"))
    stats_row("  WinMain to the first connection attempt", column("to_connect_ms"))
    stats_row("  WinMain to the tray icon", column("to_tray_ms"))
    stats_row("  loading the %d-item menu (inside the above)" % MENU_ITEMS, column("menu_load_ms"))
    out.append("  the steps from WinMain, each from the mark before it (in the order of the first start):")
    for name, _ in r["startup"][0]["steps"]:
        stats_row("    %s" % name, summary(dict(run["steps"]).get(name, 0.0) for run in r["startup"]))

    b = r["burst"]
    out.append("Burst of %d lines (%d bytes, one write): read in %d reads within %.1f ms, all handled within %.1f ms;"
               % (BURST_LINES, b["bytes"], b["reads"], b["read_all_ms"], b["handled_all_ms"]))
    out.append("  dispatched %d (the 10 ms gap drops lines that follow closer), key-downs seen by the sink %d"
               % (b["dispatched"], b["key_downs_seen"]))
    for name, key in (("connected", "rest_connected"), ("WinLIRC absent, retry every 5 s", "rest_absent")):
        s = r[key]
        server = ("%.2f" % s["wineserver_cpu_ms_per_min"]) if s["wineserver_cpu_ms_per_min"] is not None else "?"
        out.append("At rest, %s (%.0f s), per minute: CPU %.2f ms, wake-ups %.0f, messages %.0f, timer ticks %.0f,"
                   " attempts %.0f; wineserver CPU %s ms" % (name, s["seconds"], s["cpu_ms_per_min"],
                                                             s["wakeups_per_min"], s["messages_per_min"],
                                                             s["timer_ticks_per_min"], s["attempts_per_min"], server))
    out.append("Memory, MB                  Windows: working set  private   Linux: resident  private")
    for when, mem in r["memory"].items():
        if mem:
            win, lin = mem["windows"], mem["linux"]
            windows = "%12.1f %8.1f" % (win["working_set"] / 2**20, win["private"] / 2**20) if win else "%12s %8s" % (
                "-", "-")
            out.append("  %-28s %s %16.1f %8.1f" % (when, windows, lin["rss"] / 1024, lin["private"] / 1024))
    return "\n".join(out)


def run_long_press(quick):
    """--long-press: only the short-press delay of a button with a long binding."""
    results = {"when": time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime()), "quick": quick, "in_tray": False,
               "machine": machine(), "modes": {}}
    bench = Bench()
    bench.setUp()
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as receiver:
            receiver.bind(("127.0.0.1", 0))
            bench.start_key_sink(udp_port=receiver.getsockname()[1])
            results["short_press"] = measure_short_press_delay(bench, receiver, 10 if quick else 50)
    finally:
        bench.tearDown()
    return results


def main():
    global HOLDS
    HOLDS = sys.argv[sys.argv.index("--holds") + 1] if "--holds" in sys.argv else None
    quick = "--quick" in sys.argv
    json_path = sys.argv[sys.argv.index("--json") + 1] if "--json" in sys.argv else None
    if "--long-press" in sys.argv:
        results = run_long_press(quick)
    else:
        results = run(quick, keystroke_only="--keystroke-only" in sys.argv, in_tray="--in-tray" in sys.argv)
    print(table(results))
    if json_path:
        with open(json_path, "w") as out:
            json.dump(results, out, indent=1)


if __name__ == "__main__":
    main()
