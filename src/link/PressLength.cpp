#include "link/PressLength.h"

#include <algorithm>

namespace kivra {
namespace {

// The tick counter wraps after 2^32 ms: `at` has reached `due` when it is not before it.
bool Reached(std::uint32_t at, std::uint32_t due) { return static_cast<std::int32_t>(at - due) >= 0; }

ButtonLine Part(ButtonLine line, PressPart part) {
    line.part = part;
    return line;
}

}  // namespace

std::optional<std::uint32_t> PressLength::releaseDue() const {
    if (state_ == State::None) return std::nullopt;
    const std::uint32_t release = interval_ == 0 ? kMaxRelease : std::clamp(interval_, kMinRelease, kMaxRelease);
    return last_ + release;
}

std::vector<PressLength::Run> PressLength::endPress(std::uint32_t now) {
    const State ended = state_;
    state_ = State::None;
    // A short press runs as a press of its own: once, whatever the minimum gap.
    if (ended == State::Waiting) return {Run{button_, ButtonLine{true, true, now, PressPart::Short}}};
    return {};
}

std::vector<PressLength::Run> PressLength::line(const std::string& button, const ButtonLine& line, bool hasLong,
                                                bool waitsForLong) {
    const bool continues = state_ != State::None && button == button_ && !line.newPress;
    std::vector<Run> runs;
    if (state_ != State::None && !continues) runs = endPress(line.at);

    if (!hasLong || !waitsForLong) {
        runs.push_back({button, line});
        return runs;
    }
    if (line.newPress) {
        state_ = State::Waiting;
        button_ = button;
        start_ = last_ = line.at;
        interval_ = 0;
        return runs;
    }
    // A repeat of a press that is not followed any more (its release passed, a sleep dropped
    // it): it starts nothing.
    if (!continues) return runs;
    interval_ = std::max(interval_, line.at - last_);
    last_ = line.at;
    if (state_ == State::Long) {
        // The long press runs its rows once; only a row on Repeat goes on with the repeats. A
        // row on "По паузе" would otherwise run on every repeat that passes the minimum gap.
        ButtonLine repeat = Part(line, PressPart::Long);
        repeat.gapPassed = false;
        runs.push_back({button, repeat});
    } else if (Reached(line.at, start_ + longPress)) {
        state_ = State::Long;
        ButtonLine first = Part(line, PressPart::Long);
        first.newPress = true;  // the long rows start here: Once runs, Repeat counts its delay from here
        first.gapPassed = true;
        runs.push_back({button, first});
    }
    return runs;
}

std::vector<PressLength::Run> PressLength::released(std::uint32_t now) {
    const std::optional<std::uint32_t> due = releaseDue();
    if (!due || !Reached(now, *due)) return {};
    return endPress(now);
}

}  // namespace kivra
