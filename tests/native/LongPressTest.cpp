// A short and a long press on one button, driven by streams of WinLIRC lines through the
// reception into the binding table, against the fake clock, with the release timer firing when
// its time comes between the lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "HeldButtons.h"
#include "bindings/BindingTable.h"
#include "link/SignalReception.h"
#include "platform/fake/FakePlatform.h"

namespace kivra {
namespace {

constexpr int kShortRow = 21;  // " Enter", bound to OK
constexpr int kLongRow = 24;   // " Space", bound to OK's long press
constexpr int kOtherRow = 22;  // " Tab", bound to OTHER (no long binding)
const std::string kEnterDown = "keybd_event(13,28,0)";
const std::string kSpaceDown = "keybd_event(32,57,0)";
const std::string kTabDown = "keybd_event(9,15,0)";

using namespace kivra::testing;  // Sent, Held, Times

// What ran, in order, with its time (ms after the start): "short", "long" or "other".
struct Ran {
    std::string what;
    std::uint32_t at;
    bool operator==(const Ran&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Ran& ran) { return out << ran.what << "@" << ran.at; }

struct Rig {
    explicit Rig(HoldBehaviour longHold = HoldBehaviour::Once) {
        table.WriteLabels();
        utils.keyDelay = 0;
        grid.setCell(kShortRow, 1, "OK");
        grid.setCell(kShortRow, kHoldColumn, HoldCaption(HoldBehaviour::Once));
        grid.setCell(kLongRow, 1, LongPressCell("OK"));
        grid.setCell(kLongRow, kHoldColumn, HoldCaption(longHold));
        grid.setCell(kOtherRow, 1, "OTHER");
        grid.setCell(kOtherRow, kHoldColumn, HoldCaption(HoldBehaviour::Once));
        reception.armRelease = [this](std::optional<std::uint32_t> inMs) {
            timerDue = inMs ? std::optional<std::uint32_t>(fake.clock.now + *inMs) : std::nullopt;
        };
    }

    // The release timer fires each time its due tick is reached before `until`.
    void fireTimerUntil(std::uint32_t until) {
        while (timerDue && static_cast<std::int32_t>(until - *timerDue) >= 0) {
            fake.clock.now = *timerDue;
            timerDue.reset();
            collect([this] { reception.releaseTimerFired(); });
        }
    }

    void collect(const std::function<void()>& handle) {
        fake.log.clear();
        handle();
        for (const std::string& call : fake.log) {
            const std::uint32_t at = fake.clock.now - start;
            if (call == kEnterDown) ran.push_back({"short", at});
            if (call == kSpaceDown) ran.push_back({"long", at});
            if (call == kTabDown) ran.push_back({"other", at});
        }
    }

    std::vector<Ran> Runs(const std::vector<Sent>& stream, std::uint32_t from = 50000) {
        start = from;
        fake.clock.now = from;
        for (const Sent& sent : stream) {
            fireTimerUntil(start + sent.at);
            fake.clock.now = start + sent.at;
            char line[96];
            std::snprintf(line, sizeof line, "000000000000a1b2 %02x %s R\n", sent.count, sent.button.c_str());
            collect([&] { reception.receive(line); });
        }
        fireTimerUntil(fake.clock.now + 10000);
        EXPECT_FALSE(timerDue) << "the release timer is left armed";
        return ran;
    }

    fake::FakePlatform fake;
    KivraUtils utils{fake.platform};
    ui::Grid grid{"StringGrid1", nullptr, {}, kBindingRows, kBindingColumns};
    BindingTable table{grid, utils, {}};
    std::vector<std::string> assigned;
    SignalReception reception{fake.platform,
                              ReceptionContext{[this] { return setupMode; }, nullptr,
                                               [this](const std::string& text) { shown = text; },
                                               [this](const std::string& button) { assigned.push_back(button); },
                                               [this](const std::string& button, const ButtonLine& line) {
                                                   table.ProcessLine(button, line);
                                               },
                                               {},
                                               [this](const std::string& button) { return table.hasLongBinding(button); },
                                               [this](const std::string& button) {
                                                   assigned.push_back(LongPressCell(button));
                                               }}};
    bool setupMode = false;
    std::string shown;
    std::optional<std::uint32_t> timerDue;
    std::uint32_t start = 0;
    std::vector<Ran> ran;
};

// A long-press time of 700 ms, lines 110 ms apart: the eighth line (770 ms) is the first at or
// beyond it. The release time is the press's interval, at least 150 and at most 300 ms.
TEST(LongPress, LineStreams) {
    struct Case {
        const char* name;
        std::vector<Sent> stream;
        std::vector<Ran> ran;
        HoldBehaviour longHold = HoldBehaviour::Once;
    };
    const Case cases[] = {
        {"a tap, one line: short after 300 ms (no interval known)", Held("OK", 1), {{"short", 300}}},
        {"a tap with one repeat: short 150 ms after the repeat", Held("OK", 2), {{"short", 260}}},
        {"held just under the long-press time: short after the release", Held("OK", 7), {{"short", 810}}},
        {"held just over the long-press time: long, once, and no short", Held("OK", 8), {{"long", 770}}},
        {"held 2 s: long once", Held("OK", 19), {{"long", 770}}},
        {"held 2 s on a long Repeat row: long at 770, again from the repeat delay on every repeat",
         Held("OK", 19),
         {{"long", 770}, {"long", 1210}, {"long", 1320}, {"long", 1430}, {"long", 1540}, {"long", 1650},
          {"long", 1760}, {"long", 1870}, {"long", 1980}},
         HoldBehaviour::Repeat},
        {"held 2 s on a long По паузе row (files of an earlier version): long once", Held("OK", 19),
         {{"long", 770}}, HoldBehaviour::Gap},
        {"count always 0: held just over is long", Held("OK", 8, 0, false), {{"long", 770}}},
        {"count always 0: a tap with a repeat is short", Held("OK", 2, 0, false), {{"short", 260}}},
        {"another button during the wait: the short press runs first, then the other at once",
         Held("OK", 2) + Held("OTHER", 1, 200), {{"short", 200}, {"other", 200}}},
        {"the same button pressed again during the release wait: two short presses",
         Held("OK", 2) + std::vector<Sent>{{220, "OK", 0}}, {{"short", 220}, {"short", 520}}},
        {"a short press, then a long one", Held("OK", 2) + Held("OK", 9, 1000), {{"short", 260}, {"long", 1770}}},
        {"a button without long bindings runs at once", Held("OTHER", 3), {{"other", 0}}},
        {"a long press, then another button: nothing more of the long press",
         Held("OK", 9) + Held("OTHER", 1, 900), {{"long", 770}, {"other", 900}}},
        // One line per press: the first four presses wait for their release, from the fifth on
        // the remote is known to send no repeats and the short rows run at once.
        {"a receiver without repeats",
         Held("OK", 1) + Held("OK", 1, 1000) + Held("OK", 1, 2000) + Held("OK", 1, 3000) + Held("OK", 1, 4000) +
             Held("OK", 1, 5000),
         {{"short", 300}, {"short", 1300}, {"short", 2300}, {"short", 3300}, {"short", 4000}, {"short", 5000}}},
        {"a receiver without repeats shows one: its presses wait for the release again",
         Held("OK", 1) + Held("OK", 1, 1000) + Held("OK", 1, 2000) + Held("OK", 1, 3000) + Held("OK", 1, 4000) +
             Held("OK", 9, 5000, false) + Held("OK", 2, 7000, false),
         {{"short", 300}, {"short", 1300}, {"short", 2300}, {"short", 3300}, {"short", 4000}, {"short", 5000},
          {"short", 7260}}},
        {"a tap of one line on a remote that counts never makes it a remote without repeats",
         Held("OK", 2) + Held("OK", 1, 1000) + Held("OK", 1, 2000) + Held("OK", 1, 3000) + Held("OK", 1, 4000) +
             Held("OK", 1, 5000) + Held("OK", 8, 6000),
         {{"short", 260}, {"short", 1300}, {"short", 2300}, {"short", 3300}, {"short", 4300}, {"short", 5300},
          {"long", 6770}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(c.longHold);
        EXPECT_EQ(rig.Runs(c.stream), c.ran);
    }
}

TEST(LongPress, TheTickCountWrapsDuringTheWait) {
    for (const std::uint32_t from : {0xFFFFFFFFu - 300, 0xFFFFFFFFu - 800, 0x7FFFFFFFu - 300}) {
        Rig held;
        EXPECT_EQ(held.Runs(Held("OK", 8), from), (std::vector<Ran>{{"long", 770}})) << from;
        Rig tapped;
        EXPECT_EQ(tapped.Runs(Held("OK", 2), from), (std::vector<Ran>{{"short", 260}})) << from;
    }
}

TEST(LongPress, TheLongPressTimeComesFromTheSetting) {
    Rig rig;
    rig.reception.setLongPress(1500);
    EXPECT_EQ(rig.Runs(Held("OK", 12)), (std::vector<Ran>{{"short", 1360}}));
    Rig longer;
    longer.reception.setLongPress(1500);
    EXPECT_EQ(longer.Runs(Held("OK", 15)), (std::vector<Ran>{{"long", 1540}}));
}

TEST(LongPress, APressThatSpansASleepIsDropped) {
    Rig rig;
    rig.Runs(Held("OK", 3));
    rig.ran.clear();
    rig.start = 60000;
    rig.fake.clock.now = 60000;
    rig.collect([&] { rig.reception.receive("000000000000a1b2 00 OK R\n"); });
    rig.reception.dropPress();  // the computer goes to sleep
    EXPECT_FALSE(rig.timerDue);
    rig.fake.clock.now = 90000;  // the wake; a late repeat of the old press comes
    rig.collect([&] { rig.reception.receive("000000000000a1b2 01 OK R\n"); });
    rig.fireTimerUntil(100000);
    EXPECT_TRUE(rig.ran.empty());
}

TEST(LongPress, SetupModeCapturesTheShortPressAndTheLongPress) {
    struct Case {
        const char* name;
        std::vector<Sent> stream;
        std::vector<std::string> assigned;
    };
    const Case cases[] = {
        {"a tap captures the button", Held("VOL_UP", 2), {"VOL_UP"}},
        {"held just under: the button", Held("VOL_UP", 7), {"VOL_UP"}},
        {"held for the long-press time: then its long press, once", Held("VOL_UP", 19),
         {"VOL_UP", "VOL_UP (долго)"}},
        {"count always 0, held: the long press", Held("VOL_UP", 10, 0, false), {"VOL_UP", "VOL_UP (долго)"}},
        {"a short press after a long one", Held("VOL_UP", 9) + Held("OK", 2, 1500), {"VOL_UP", "VOL_UP (долго)", "OK"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.setupMode = true;
        rig.Runs(c.stream);
        EXPECT_EQ(rig.assigned, c.assigned);
        EXPECT_TRUE(rig.ran.empty()) << "setup mode runs no row";
    }
}

TEST(LongPress, SetupModeSaysWhenTheRemoteSendsNoRepeats) {
    Rig rig;
    rig.setupMode = true;
    rig.Runs(Held("OK", 1) + Held("OK", 1, 1000) + Held("OK", 1, 2000) + Held("OK", 1, 3000));
    EXPECT_EQ(rig.shown, "Последняя команда: R->OK");
    rig.Runs(Held("OK", 1, 4000));
    EXPECT_EQ(rig.shown, kNoRepeatsText);
}

TEST(LongPress, OnlyALongCellOfTheButtonIsALongBinding) {
    fake::FakePlatform fake;
    ui::Grid grid{"StringGrid1", nullptr, {}, kBindingRows, kBindingColumns};
    struct Case { const char* cell; const char* button; bool isLong; };
    const Case cases[] = {
        {"OK (долго)", "OK", true}, {"OK", "OK", false}, {"OK (долго)", "O", false},
        {"OK long", "OK", false},  // the file's form never stands in the table
        {"", "", false}, {" (долго)", "", false},
    };
    for (const Case& c : cases) {
        grid.setCell(30, 1, c.cell);
        EXPECT_EQ(HasLongBinding(grid, c.button), c.isLong) << c.cell << " / " << c.button;
    }
}

}  // namespace
}  // namespace kivra
