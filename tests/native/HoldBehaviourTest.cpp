// A row's hold behaviour, driven by streams of WinLIRC lines through the reception into the
// binding table, against the fake clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "HeldButtons.h"
#include "bindings/BindingTable.h"
#include "link/SignalReception.h"
#include "platform/fake/FakePlatform.h"

namespace kivra {
namespace {

constexpr int kEnterRow = 21;  // presses VK_RETURN
const std::string kEnterDown = "keybd_event(13,28,0)";  // Enter's own scan code, not extended
const std::string kSpaceDown = "keybd_event(32,57,0)";

using namespace kivra::testing;  // Sent, Held, Times

// The reception and the table as the main window wires them, with row 21 (" Enter") bound to
// OK; each rig starts afresh (the press detection remembers the receiver).
struct Rig {
    Rig() {
        table.WriteLabels();
        utils.keyDelay = 0;
        grid.setCell(kEnterRow, 1, "OK");
    }

    // Sends the stream from tick `start` and gives the times (ms after the start) at which the
    // row pressed Enter.
    // The clock moves while a row runs (the key delay, the CD tray): a line that arrives before
    // the previous line's handling ends waits for it, as it waits behind a busy message loop.
    Times Runs(HoldBehaviour hold, const std::vector<Sent>& stream, std::uint32_t start = 50000) {
        grid.setCell(kEnterRow, kHoldColumn, HoldCaption(hold));
        Times runs;
        bool first = true;
        for (const Sent& sent : stream) {
            const std::uint32_t arrives = start + sent.at;
            if (first || static_cast<std::int32_t>(arrives - fake.clock.now) > 0) fake.clock.now = arrives;
            first = false;
            fake.log.clear();
            char line[96];
            std::snprintf(line, sizeof line, "000000000000a1b2 %02x %s R\n", sent.count, sent.button.c_str());
            reception.receive(line);
            for (const std::string& call : fake.log) {
                if (call == kEnterDown) runs.push_back(sent.at);
                if (call == kSpaceDown) spaceRuns.push_back(sent.at);
            }
        }
        return runs;
    }

    fake::FakePlatform fake;
    KivraUtils utils{fake.platform};
    ui::Grid grid{"StringGrid1", nullptr, {}, kBindingRows, kBindingColumns};
    BindingTable table{grid, utils, {}};
    SignalReception reception{fake.platform,
                              ReceptionContext{nullptr, nullptr, nullptr, nullptr,
                                               [this](const std::string& button, const ButtonLine& line) {
                                                   table.ProcessLine(button, line);
                                               },
                                               {}, {}, {}}};
    Times spaceRuns;
};


// Held 2 s with the default delay 400 and period 90: a run at once, then the first repeat line
// at or after 400 ms, then every repeat line, since each comes after the previous due time + 90;
// the last run comes with the last repeat line (1980).
const Times kHeldTwoSeconds = {0, 440, 550, 660, 770, 880, 990, 1100, 1210, 1320, 1430, 1540, 1650, 1760, 1870, 1980};

TEST(HoldBehaviour, LineStreams) {
    struct Case {
        const char* name;
        HoldBehaviour hold;
        std::vector<Sent> stream;
        Times runs;
        int keyDelay = 0;  // ms the row's Enter takes: the clock moves while it runs
    };
    const Case cases[] = {
        {"a short press on Once", HoldBehaviour::Once, Held("OK", 3), {0}},
        {"held 2 s on Once", HoldBehaviour::Once, Held("OK", 19), {0}},
        {"a short press on Repeat: shorter than the delay", HoldBehaviour::Repeat, Held("OK", 3), {0}},
        {"held 2 s on Repeat", HoldBehaviour::Repeat, Held("OK", 19), kHeldTwoSeconds},
        {"two presses 250 ms apart, Once", HoldBehaviour::Once, Held("OK", 2) + Held("OK", 2, 360), {0, 360}},
        {"two presses 250 ms apart, Repeat", HoldBehaviour::Repeat, Held("OK", 2) + Held("OK", 2, 360), {0, 360}},
        {"count always 0: the 200 ms rule", HoldBehaviour::Once, Held("OK", 5, 0, false) + Held("OK", 2, 690, false),
         {0, 690}},
        {"count always 0, held 2 s on Repeat", HoldBehaviour::Repeat, Held("OK", 19, 0, false), kHeldTwoSeconds},
        {"another button in the middle of a hold", HoldBehaviour::Once,
         Held("OK", 3) + std::vector<Sent>{{330, "OTHER", 0}, {440, "OK", 4}, {550, "OK", 5}}, {0, 440}},
        {"the period shorter than the repeats: one run per repeat line", HoldBehaviour::Repeat,
         Held("OK", 8, 0, true, 200), {0, 400, 600, 800, 1000, 1200, 1400}},
        // "По паузе" with the gap of 100: repeats 110 ms apart pass it, lines 50 ms apart do not
        // and each restarts it.
        {"Gap: a held button at 110 ms runs on every line", HoldBehaviour::Gap, Held("OK", 4), {0, 110, 220, 330}},
        {"Gap: lines closer than the gap", HoldBehaviour::Gap, Held("OK", 4, 0, true, 50) + Held("OK", 1, 400),
         {0, 400}},
        // A receiver that sends count 0 forever, and rows that keep the program busy.
        {"count 0, a busy row (key delay 300): a tap types once", HoldBehaviour::Once, Held("OK", 2, 0, false),
         {0}, 300},
        {"count 0, a busy row (key delay 300): a 1 s hold on Once types once", HoldBehaviour::Once,
         Held("OK", 10, 0, false), {0}, 300},
        {"count 0, a busy row (key delay 300): a 3 s hold on Once types once", HoldBehaviour::Once,
         Held("OK", 28, 0, false), {0}, 300},
        {"count 0, a busy row (key delay 300): two taps 1 s apart type twice", HoldBehaviour::Once,
         Held("OK", 2, 0, false) + Held("OK", 2, 1000, false), {0, 1000}, 300},
        {"counting, a busy row (key delay 300): a 1 s hold on Once types once", HoldBehaviour::Once,
         Held("OK", 10), {0}, 300},
        {"count 0: four quick taps 250 ms apart on Once type four times", HoldBehaviour::Once,
         Held("OK", 2, 0, false) + Held("OK", 2, 250, false) + Held("OK", 2, 500, false) + Held("OK", 2, 750, false),
         {0, 250, 500, 750}},
        {"count 0: four quick taps 250 ms apart on Repeat type four times", HoldBehaviour::Repeat,
         Held("OK", 2, 0, false) + Held("OK", 2, 250, false) + Held("OK", 2, 500, false) + Held("OK", 2, 750, false),
         {0, 250, 500, 750}},
        {"count 0: a hold at 108 ms on Repeat steps on every repeat after the delay", HoldBehaviour::Repeat,
         Held("OK", 10, 0, false, 108), {0, 432, 540, 648, 756, 864, 972}},
        {"count 0: a hold at 114 ms on Repeat steps on every repeat after the delay", HoldBehaviour::Repeat,
         Held("OK", 10, 0, false, 114), {0, 456, 570, 684, 798, 912, 1026}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.utils.keyDelay = c.keyDelay;
        EXPECT_EQ(rig.Runs(c.hold, c.stream), c.runs);
    }
}

TEST(HoldBehaviour, TickCounterWrapsDuringAHold) {
    Rig rig;
    // The hold starts 700 ms before the counter returns to 0.
    EXPECT_EQ(rig.Runs(HoldBehaviour::Repeat, Held("OK", 19), 0xFFFFFFFFu - 700), kHeldTwoSeconds);
}

TEST(HoldBehaviour, GapKeepsTheRuleOfTheMinimumGap) {
    // A gap of 200: a held button runs once per stream, as before; a dropped line restarts it.
    Rig rig;
    rig.reception.minimumGap = 200;
    const std::vector<Sent> stream = Held("OK", 19) + std::vector<Sent>{{2180, "OK", 0}, {2381, "OK", 0}};
    EXPECT_EQ(rig.Runs(HoldBehaviour::Gap, stream), (Times{0, 2381}));
}

TEST(HoldBehaviour, OnceAndRepeatIgnoreTheGap) {
    Rig once;
    once.reception.minimumGap = 1000;
    EXPECT_EQ(once.Runs(HoldBehaviour::Once, Held("OK", 2) + Held("OK", 2, 360)), (Times{0, 360}));
    Rig repeat;
    repeat.reception.minimumGap = 1000;
    EXPECT_EQ(repeat.Runs(HoldBehaviour::Repeat, Held("OK", 19)), kHeldTwoSeconds);
}

TEST(HoldBehaviour, TimingsComeFromTheSettings) {
    Rig rig;
    rig.table.repeatTiming = RepeatTiming{1000, 300};
    EXPECT_EQ(rig.Runs(HoldBehaviour::Repeat, Held("OK", 19)), (Times{0, 1100, 1320, 1650, 1980}));
}

TEST(HoldBehaviour, RowsOfOneButtonFollowTheirOwnBehaviour) {
    Rig rig;
    rig.grid.setCell(24, 1, "OK");  // " Space"
    rig.grid.setCell(24, kHoldColumn, HoldCaption(HoldBehaviour::Once));
    EXPECT_EQ(rig.Runs(HoldBehaviour::Repeat, Held("OK", 6)), (Times{0, 440, 550}));
    EXPECT_EQ(rig.spaceRuns, Times{0});
}

// The old default period (120 ms) sat just above the usual repeat interval and skipped about
// every fifth repeat; the default now steps on every one, also as GetTickCount measures them.
TEST(HoldBehaviour, TheDefaultPeriodStepsEvenly) {
    const std::uint32_t coarse[] = {109, 125, 94, 125, 109, 109, 125, 94, 109, 125, 109, 94, 125, 125, 109, 94, 125, 109};
    std::vector<Sent> stream{{0, "OK", 0}};
    for (const std::uint32_t interval : coarse) stream.push_back({stream.back().at + interval, "OK", 0});
    Rig rig;
    const Times runs = rig.Runs(HoldBehaviour::Repeat, stream);
    Times afterTheDelay;
    for (const Sent& sent : stream)
        if (sent.at >= RepeatTiming::kDefaultDelay) afterTheDelay.push_back(sent.at);
    afterTheDelay.insert(afterTheDelay.begin(), 0);
    EXPECT_EQ(runs, afterTheDelay);

    Rig old;
    old.table.repeatTiming.period = RepeatTiming::kOldDefaultPeriod;
    EXPECT_LT(old.Runs(HoldBehaviour::Repeat, Held("OK", 19)).size(), kHeldTwoSeconds.size());
}

TEST(HoldBehaviour, ATapOnTheCdTrayRowOpensItOnce) {
    // The CD tray row on Once takes 1.5 s to open the tray; the tap's own repeat waits behind it
    // and must not close the tray again. The next tap closes it.
    for (const bool counting : {true, false}) {
        Rig rig;
        rig.grid.setCell(10, 1, "EJECT");
        rig.grid.setCell(10, kHoldColumn, HoldCaption(HoldBehaviour::Once));
        std::vector<std::string> doors;
        rig.fake.mci.whileRunning = [&rig, &doors] {
            doors.push_back(rig.fake.log.back());
            rig.fake.clock.now += 1500;
        };
        rig.Runs(HoldBehaviour::Once, Held("EJECT", 2, 0, counting) + Held("EJECT", 2, 2500, counting));
        ASSERT_EQ(doors.size(), 2u) << (counting ? "counting" : "count 0");
        EXPECT_NE(doors[0].find("door open"), std::string::npos);
        EXPECT_NE(doors[1].find("door closed"), std::string::npos);
    }
}

TEST(HoldBehaviour, SetupModeCapturesTheFirstLineOfAPressOnly) {
    fake::FakePlatform fake;
    std::vector<std::string> assigned;
    SignalReception reception{fake.platform,
                              ReceptionContext{[] { return true; }, nullptr, nullptr,
                                               [&assigned](const std::string& button) { assigned.push_back(button); },
                                               nullptr, {}, {}, {}}};
    for (const Sent& sent : Held("VOL_UP", 5) + Held("OK", 3, 600) + Held("OK", 1, 1200)) {
        fake.clock.now = 1000 + sent.at;
        char line[96];
        std::snprintf(line, sizeof line, "c %02x %s R\n", sent.count, sent.button.c_str());
        reception.receive(line);
    }
    EXPECT_EQ(assigned, (std::vector<std::string>{"VOL_UP", "OK", "OK"}));
}

}  // namespace
}  // namespace kivra

namespace kivra {
namespace {

// A user row on "Повторять" with MouseRight: every run moves the pointer right, by a step that
// grows with the time the button has been held, from 4 px on the press to 40 px at 1.5 s; a
// new press starts again at 4. Receivers that count repeats and those that send 0 alike.
TEST(PointerHold, AHeldMouseRowMovesFurtherEachStep) {
    for (const bool counting : {true, false}) {
        SCOPED_TRACE(counting ? "counting receiver" : "receiver sending 0");
        Rig rig;
        rig.utils.keyDelay = 100;
        rig.grid.setCell(25, 0, "MouseRight");
        rig.grid.setCell(25, 1, "RIGHT");
        rig.grid.setCell(25, kHoldColumn, HoldCaption(HoldBehaviour::Repeat));
        const int startX = rig.fake.windows.cursor.x;
        std::vector<std::pair<std::uint32_t, int>> moves;  // (ms after the press, pixels)
        const auto send = [&](const std::vector<Sent>& stream, std::uint32_t start) {
            for (const Sent& sent : stream) {
                rig.fake.clock.now = start + sent.at;
                rig.fake.log.clear();
                char line[96];
                std::snprintf(line, sizeof line, "000000000000a1b2 %02x %s R\n", sent.count, sent.button.c_str());
                rig.reception.receive(line);
                for (const std::string& call : rig.fake.calls("mouse_move(")) {
                    int dx = 0, dy = 0;
                    ASSERT_EQ(std::sscanf(call.c_str(), "mouse_move(%d,%d)", &dx, &dy), 2);
                    EXPECT_EQ(dy, 0);
                    moves.emplace_back(sent.at, dx);
                }
            }
        };
        send(Held("RIGHT", 20, 0, counting), 50000);  // 0 to 2090 ms
        ASSERT_GE(moves.size(), 10u);
        int total = 0;
        for (std::size_t i = 0; i < moves.size(); ++i) {
            const auto [at, dx] = moves[i];
            EXPECT_EQ(dx, 4 + static_cast<int>(36 * std::min<std::uint32_t>(at, 1500) / 1500)) << at << " ms";
            if (i > 0) {
                EXPECT_GE(dx, moves[i - 1].second) << at << " ms";
            }
            total += dx;
        }
        EXPECT_EQ(moves.front(), (std::pair<std::uint32_t, int>{0, 4}));
        EXPECT_EQ(moves.back().second, 40);
        EXPECT_EQ(rig.fake.windows.cursor.x, startX + total);

        moves.clear();
        send(Held("RIGHT", 1, 0, counting), 60000);  // let go, pressed again
        EXPECT_EQ(moves, (std::vector<std::pair<std::uint32_t, int>>{{0, 4}}));
    }
}

// The step follows the DPI of the monitor under the pointer.
TEST(PointerHold, StepsAreScaledByThePointersMonitorDpi) {
    Rig rig;
    rig.fake.mouse.dpi = 144;
    rig.grid.setCell(25, 0, "Ctrl+MouseDown");
    rig.grid.setCell(25, 1, "DOWN");
    rig.grid.setCell(25, kHoldColumn, HoldCaption(HoldBehaviour::Repeat));
    std::vector<std::string> moves;
    for (const Sent& sent : Held("DOWN", 16)) {
        rig.fake.clock.now = 70000 + sent.at;
        rig.fake.log.clear();
        char line[96];
        std::snprintf(line, sizeof line, "000000000000a1b2 %02x %s R\n", sent.count, sent.button.c_str());
        rig.reception.receive(line);
        for (const std::string& call : rig.fake.calls("mouse_move(")) moves.push_back(call);
    }
    ASSERT_GE(moves.size(), 2u);
    EXPECT_EQ(moves.front(), "mouse_move(0,6)");
    EXPECT_EQ(moves.back(), "mouse_move(0,60)");  // 1650 ms held
}

}  // namespace
}  // namespace kivra
