#include "bindings/HoldBehaviour.h"

#include <cstdint>

namespace kivra {
namespace {

// The tick counter wraps after 2^32 ms: `at` is due when it is not before `due`.
bool Reached(std::uint32_t at, std::uint32_t due) { return static_cast<std::int32_t>(at - due) >= 0; }

struct HoldNames {
    HoldBehaviour hold;
    const char* caption;  // column 2 and the context menu
    const char* word;     // LIRCHOLD.LST
};

constexpr HoldNames kHoldNames[] = {
    {HoldBehaviour::Once, "Один раз", "Once"},
    {HoldBehaviour::Repeat, "Повторять", "Repeat"},
    {HoldBehaviour::Gap, "По паузе", "Gap"},
};

const HoldNames& NamesOf(HoldBehaviour hold) {
    for (const HoldNames& names : kHoldNames)
        if (names.hold == hold) return names;
    return kHoldNames[2];
}

}  // namespace

const char* HoldCaption(HoldBehaviour hold) { return NamesOf(hold).caption; }

HoldBehaviour HoldFromCaption(const std::string& caption) {
    for (const HoldNames& names : kHoldNames)
        if (caption == names.caption) return names.hold;
    return HoldBehaviour::Gap;
}

const char* HoldFileWord(HoldBehaviour hold) { return NamesOf(hold).word; }

std::optional<HoldBehaviour> HoldFromFileWord(std::string_view word) {
    for (const HoldNames& names : kHoldNames)
        if (word == names.word) return names.hold;
    return std::nullopt;
}

HoldBehaviour FirstStartHold(int row) {
    const bool volumeStep = row == 8 || row == 9;
    const bool userKey = row >= 25 && row <= 44;
    return volumeStep || userKey ? HoldBehaviour::Repeat : HoldBehaviour::Once;
}

int RepeatPeriodFromSettings(int stored, bool revised) {
    return !revised && stored == RepeatTiming::kOldDefaultPeriod ? RepeatTiming::kDefaultPeriod : stored;
}

bool RepeatSchedule::runsOn(const ButtonLine& line, const RepeatTiming& timing) {
    if (line.newPress) {
        holding_ = true;
        due_ = line.at + static_cast<std::uint32_t>(timing.delay);
        return false;  // the press itself runs every Once and Repeat row anyway
    }
    if (!holding_ || !Reached(line.at, due_)) return false;
    // The next run counts from this one's due time, so the runs keep the period on average;
    // after a long stall (a run that took longer) it counts from now instead of catching up.
    due_ += static_cast<std::uint32_t>(timing.period);
    if (Reached(line.at, due_)) due_ = line.at + static_cast<std::uint32_t>(timing.period);
    return true;
}

bool HoldRuns(HoldBehaviour hold, const ButtonLine& line, bool repeatDue) {
    switch (hold) {
        case HoldBehaviour::Once: return line.newPress;
        case HoldBehaviour::Repeat: return line.newPress || repeatDue;
        case HoldBehaviour::Gap: break;
    }
    return line.gapPassed;
}

}  // namespace kivra
