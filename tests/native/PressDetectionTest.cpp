#include <gtest/gtest.h>

#include <algorithm>

#include "link/PressDetection.h"

namespace kivra {
namespace {

TEST(ParseRepeatCount, HexadecimalFieldOrNothing) {
    struct Case { const char* field; std::optional<std::uint32_t> count; };
    const Case cases[] = {
        {"00", 0u}, {"01", 1u}, {"0a", 10u}, {"1F", 31u}, {"ffffffff", 0xFFFFFFFFu}, {"7", 7u},
        {"0x1", 1u}, {"0X1f", 31u}, {"0x00", 0u}, {"0xffffffff", 0xFFFFFFFFu},  // a prefix some senders add
        {"", std::nullopt}, {"-1", std::nullopt}, {"1 ", std::nullopt}, {"0x", std::nullopt},
        {"0xg", std::nullopt}, {"x1", std::nullopt}, {"00x1", std::nullopt},
        {"g0", std::nullopt}, {"100000000", std::nullopt}, {"0x100000000", std::nullopt},  // nine digits
    };
    for (const Case& c : cases) EXPECT_EQ(ParseRepeatCount(c.field), c.count) << '"' << c.field << '"';
}

// Each line: the tick it arrives at, its button, its repeat field, whether it is a new press,
// how long its handling takes (a row that types with a key delay of 300 ms takes 300 ms), and
// the remote that sent it. A line that arrives while an earlier one is handled waits for it,
// as it does behind a busy message loop. A line marked `reconnect` comes first on a new link.
struct Line {
    std::uint32_t at;
    const char* button;
    const char* repeat;
    bool newPress;
    std::uint32_t busy = 0;
    const char* remote = "R";
    bool reconnect = false;
};

void ExpectPresses(const std::vector<Line>& stream) {
    PressDetector detector;
    bool first = true;
    std::uint32_t free = 0;  // when the handling of the previous line ended
    for (const Line& line : stream) {
        if (line.reconnect) detector.forgetRemotes();
        // Modulo 2^32: the line starts when it arrives, or when the previous handling ends.
        const std::uint32_t start = first || static_cast<std::int32_t>(line.at - free) >= 0 ? line.at : free;
        EXPECT_EQ(detector.isNewPress(line.button, line.repeat, line.remote, start), line.newPress)
            << line.remote << " " << line.button << " " << line.repeat << " at " << line.at << " handled at " << start;
        free = start + line.busy;
        detector.lineHandled(free);
        first = false;
    }
}

// A button held for `lines` lines from `from`, `interval` ms apart, always with count 0; the
// first line's handling takes `busy` ms. The first line is a new press, the rest repeats.
std::vector<Line> HeldAtZero(int lines, std::uint32_t from, std::uint32_t interval, std::uint32_t busy = 0) {
    std::vector<Line> stream;
    for (int i = 0; i < lines; ++i)
        stream.push_back({from + static_cast<std::uint32_t>(i) * interval, "OK", "00", i == 0, i == 0 ? busy : 0});
    return stream;
}

std::vector<Line> operator+(std::vector<Line> a, const std::vector<Line>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Intervals as GetTickCount measures them: it moves in steps of 15.6 ms, so repeats sent
// 108-114 ms apart read as 94, 109 or 125 ms.
std::vector<Line> HeldOnACoarseClock() {
    const std::uint32_t intervals[] = {109, 125, 94, 125, 109, 109, 125, 94, 109, 125, 109, 94, 125, 125, 109};
    std::vector<Line> stream{{0, "OK", "00", true}};
    std::uint32_t at = 0;
    for (const std::uint32_t interval : intervals) stream.push_back({at += interval, "OK", "00", false});
    return stream;
}

TEST(PressDetector, Streams) {
    struct Case { const char* name; std::vector<Line> stream; };
    const Case cases[] = {
        {"a short press: counts 0, 1, 2 at 110 ms", {{0, "OK", "00", true}, {110, "OK", "01", false}, {220, "OK", "02", false}}},
        {"the first line is a press whatever its count", {{0, "OK", "05", true}, {110, "OK", "06", false}}},
        {"another button in the middle of a hold is a new press, and so is the held one after it",
         {{0, "A", "00", true}, {110, "A", "01", false}, {220, "B", "00", true}, {330, "A", "03", true},
          {440, "A", "04", false}}},
        // Count always 0: the rhythm rule.
        {"count always 0: the first repeat may come 200 ms after the press, not later",
         {{0, "OK", "00", true}, {200, "OK", "00", false}, {500, "OK", "00", true}, {701, "OK", "00", true}}},
        {"count always 0: a hold at 110 ms is one press", HeldAtZero(19, 0, 110)},
        {"count always 0: a hold at 108 ms is one press", HeldAtZero(19, 0, 108)},
        {"count always 0: a hold at 114 ms is one press", HeldAtZero(19, 0, 114)},
        {"count always 0: a hold on the coarse tick count is one press", HeldOnACoarseClock()},
        {"count always 0: a press lasts while its lines keep the rhythm, a pause of 200 ms ends it",
         HeldAtZero(3, 0, 110) + HeldAtZero(2, 420, 110)},
        {"count always 0: another button is a press however close", {{0, "A", "00", true}, {50, "B", "00", true}}},
        {"quick taps 250 ms apart, each with one repeat, are four presses",
         HeldAtZero(2, 0, 110) + HeldAtZero(2, 250, 110) + HeldAtZero(2, 500, 110) + HeldAtZero(2, 750, 110)},
        {"quick taps 250 ms apart, without repeats, are four presses",
         HeldAtZero(1, 0, 110) + HeldAtZero(1, 250, 110) + HeldAtZero(1, 500, 110) + HeldAtZero(1, 750, 110)},
        // The row the press runs is busy: its repeats queue behind it.
        {"busy row: a tap with a repeat while a 300 ms row runs is one press, the next tap another",
         HeldAtZero(2, 0, 110, 300) + HeldAtZero(2, 700, 110, 300)},
        {"busy row: a 1 s hold at count 0 behind a 300 ms row is one press", HeldAtZero(10, 0, 110, 300)},
        {"busy row: a 1 s hold at 114 ms behind a 1.5 s row (the CD tray) is one press", HeldAtZero(10, 0, 114, 1500)},
        {"busy row: a 1 s hold where every repeat runs a 150 ms row is one press",
         {{0, "OK", "00", true, 150}, {110, "OK", "00", false, 150}, {220, "OK", "00", false, 150},
          {330, "OK", "00", false, 150}, {440, "OK", "00", false, 150}, {550, "OK", "00", false, 150},
          {660, "OK", "00", false, 150}, {770, "OK", "00", false, 150}, {880, "OK", "00", false, 150}}},
        {"busy row: the gap to the next press counts from the end of the row, and a new press still comes",
         HeldAtZero(3, 0, 110, 300) + HeldAtZero(1, 550, 110)},
        {"busy row: a trusted remote's count decides however long the row takes",
         {{0, "OK", "00", true, 300}, {110, "OK", "01", false}, {220, "OK", "02", false}, {700, "OK", "00", true, 300},
          {810, "OK", "01", false}}},
        // Trust in the repeat count.
        {"a count above 0 once seen from a remote, its count of 0 is always a new press",
         {{0, "OK", "00", true}, {110, "OK", "01", false}, {300, "OK", "00", true}, {410, "OK", "00", true}}},
        {"two remotes: the one that counts does not make the other one's repeats presses",
         {{0, "OK", "00", true, 0, "COUNTING"}, {110, "OK", "01", false, 0, "COUNTING"},
          {1000, "OK", "00", true, 0, "ZERO"}, {1110, "OK", "00", false, 0, "ZERO"}, {1220, "OK", "00", false, 0, "ZERO"},
          {1330, "OK", "00", false, 0, "ZERO"}, {2000, "OK", "00", true, 0, "COUNTING"},
          {2110, "OK", "00", true, 0, "COUNTING"}}},
        {"reconnect: trust is forgotten, and the first line of the new link is a press",
         {{0, "OK", "00", true}, {110, "OK", "01", false}, {150, "OK", "00", true, 0, "R", true},
          {260, "OK", "00", false}, {370, "OK", "00", false}}},
        // A malformed count.
        {"a count with a 0x prefix is read as hexadecimal",
         {{0, "OK", "0x00", true}, {110, "OK", "0x01", false}, {220, "OK", "0x02", false}, {1000, "OK", "0x00", true},
          {1100, "OK", "0x00", true}}},
        {"a malformed count is count 0 of a remote that sends 0 and earns no trust",
         {{0, "OK", "00", true}, {110, "OK", "zz", false}, {220, "OK", "", false}, {330, "OK", "00", false},
          {700, "OK", "zz", true}}},
        {"a malformed count from a trusted remote follows the rhythm rule too",
         {{0, "OK", "00", true}, {110, "OK", "01", false}, {220, "OK", "x2", false}, {330, "OK", "-3", false},
          {800, "OK", "?", true}, {910, "OK", "?", false}}},
        // The tick counter.
        {"the tick counter wraps during a hold", {{0xFFFFFFA0u, "OK", "00", true}, {0x0000000Eu, "OK", "00", false},
                                                  {0x0000007Cu, "OK", "00", false}}},
        {"the tick counter wraps during a busy row", {{0xFFFFFF00u, "OK", "00", true, 300}, {0xFFFFFF6Eu, "OK", "00", false},
                                                     {0x0000004Cu, "OK", "00", false}}},
        {"the first line at a tick above 2^31 (no earlier line)", {{0x80000010u, "OK", "00", true},
                                                                  {0x8000007Eu, "OK", "00", false}}},
        {"the first line at tick 0 within 200 ms of nothing", {{0, "OK", "00", true}, {100, "OK", "00", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectPresses(c.stream);
    }
}

}  // namespace
}  // namespace kivra
