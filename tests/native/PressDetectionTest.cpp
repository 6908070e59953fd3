#include <gtest/gtest.h>

#include "link/PressDetection.h"

namespace kivra {
namespace {

TEST(ParseRepeatCount, HexadecimalFieldOrNothing) {
    struct Case { const char* field; std::optional<std::uint32_t> count; };
    const Case cases[] = {
        {"00", 0u}, {"01", 1u}, {"0a", 10u}, {"1F", 31u}, {"ffffffff", 0xFFFFFFFFu}, {"7", 7u},
        {"", std::nullopt}, {"-1", std::nullopt}, {"0x1", std::nullopt}, {"1 ", std::nullopt},
        {"g0", std::nullopt}, {"100000000", std::nullopt},  // nine digits: no repeat count
    };
    for (const Case& c : cases) EXPECT_EQ(ParseRepeatCount(c.field), c.count) << '"' << c.field << '"';
}

// Each line: the tick it arrives at, its button, its repeat field, and whether it is a new press.
struct Line {
    std::uint32_t at;
    const char* button;
    const char* repeat;
    bool newPress;
};

void ExpectPresses(const std::vector<Line>& stream) {
    PressDetector detector;
    for (const Line& line : stream)
        EXPECT_EQ(detector.isNewPress(line.button, line.repeat, line.at), line.newPress)
            << line.button << " " << line.repeat << " at " << line.at;
}

TEST(PressDetector, Streams) {
    struct Case { const char* name; std::vector<Line> stream; };
    const Case cases[] = {
        {"a short press: counts 0, 1, 2 at 110 ms", {{0, "OK", "00", true}, {110, "OK", "01", false}, {220, "OK", "02", false}}},
        {"the first line is a press whatever its count", {{0, "OK", "05", true}, {110, "OK", "06", false}}},
        {"another button in the middle of a hold is a new press, and so is the held one after it",
         {{0, "A", "00", true}, {110, "A", "01", false}, {220, "B", "00", true}, {330, "A", "03", true},
          {440, "A", "04", false}}},
        {"count always 0: within 200 ms the same button repeats",
         {{0, "OK", "00", true}, {110, "OK", "00", false}, {310, "OK", "00", false}, {511, "OK", "00", true},
          {761, "OK", "00", true}}},
        {"count always 0: another button is a press however close", {{0, "A", "00", true}, {50, "B", "00", true}}},
        {"a count above 0 once seen, a count of 0 is always a new press",
         {{0, "OK", "00", true}, {110, "OK", "01", false}, {300, "OK", "00", true}, {410, "OK", "00", true}}},
        {"a malformed repeat field is a new press and earns no trust",
         {{0, "OK", "00", true}, {110, "OK", "zz", true}, {220, "OK", "", true}, {330, "OK", "00", false}}},
        {"the tick counter wraps during a hold", {{0xFFFFFFA0u, "OK", "00", true}, {0x0000000Eu, "OK", "00", false},
                                                  {0x0000007Cu, "OK", "00", false}}},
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
