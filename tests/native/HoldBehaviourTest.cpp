// A row's hold behaviour, driven by streams of WinLIRC lines through the reception into the
// binding table, against the fake clock.
#include <gtest/gtest.h>

#include <cstdio>

#include "bindings/BindingTable.h"
#include "link/SignalReception.h"
#include "platform/fake/FakePlatform.h"

namespace kivra {
namespace {

constexpr int kEnterRow = 21;  // presses VK_RETURN
const std::string kEnterDown = "keybd_event(13,69,1)";
const std::string kSpaceDown = "keybd_event(32,69,1)";

struct Sent {
    std::uint32_t at;  // ms after the start of the stream
    std::string button;
    unsigned count;    // the repeat count, sent in hexadecimal
};

// A button held for `lines` lines, one every `interval` ms, counting up from 0 (or always 0).
std::vector<Sent> Held(const std::string& button, int lines, std::uint32_t from = 0, bool counting = true,
                       std::uint32_t interval = 110) {
    std::vector<Sent> stream;
    for (int i = 0; i < lines; ++i)
        stream.push_back({from + static_cast<std::uint32_t>(i) * interval, button, counting ? static_cast<unsigned>(i) : 0u});
    return stream;
}

std::vector<Sent> operator+(std::vector<Sent> a, const std::vector<Sent>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

using Times = std::vector<std::uint32_t>;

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
    Times Runs(HoldBehaviour hold, const std::vector<Sent>& stream, std::uint32_t start = 50000) {
        grid.setCell(kEnterRow, kHoldColumn, HoldCaption(hold));
        Times runs;
        for (const Sent& sent : stream) {
            fake.clock.now = start + sent.at;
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
                                               {}}};
    Times spaceRuns;
};


// Held 2 s with the default delay 400 and period 120: a run at once, then the first repeat
// line at or after 400 ms, then each one at or after the previous due time + 120; the last run
// comes with the last repeat line (1980).
const Times kHeldTwoSeconds = {0, 440, 550, 660, 770, 880, 1100, 1210, 1320, 1430, 1540, 1650, 1760, 1870, 1980};

TEST(HoldBehaviour, LineStreams) {
    struct Case {
        const char* name;
        HoldBehaviour hold;
        std::vector<Sent> stream;
        Times runs;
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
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

TEST(HoldBehaviour, SetupModeCapturesTheFirstLineOfAPressOnly) {
    fake::FakePlatform fake;
    std::vector<std::string> assigned;
    SignalReception reception{fake.platform,
                              ReceptionContext{[] { return true; }, nullptr, nullptr,
                                               [&assigned](const std::string& button) { assigned.push_back(button); },
                                               nullptr, {}}};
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
