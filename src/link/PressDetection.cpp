#include "link/PressDetection.h"

#include <algorithm>

namespace kivra {

std::optional<std::uint32_t> ParseRepeatCount(const std::string& field) {
    // A prefix that some senders put before the digits, and that Kodi's reader accepts too.
    const bool prefixed = field.size() > 2 && field[0] == '0' && (field[1] == 'x' || field[1] == 'X');
    const std::string digits = prefixed ? field.substr(2) : field;
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : digits) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

bool PressDetector::keepsRhythm(std::uint32_t interval) const {
    if (pressRhythm_ == 0) return interval <= kSameButtonWindow;
    return interval <= std::min(kSameButtonWindow, std::max(pressRhythm_, kUsualRepeat) + kRhythmSlack);
}

bool PressDetector::isNewPress(const std::string& button, const std::string& repeatField, const std::string& remote,
                               std::uint32_t now) {
    // What the remotes showed is kept for a handful of them; a stream of made-up names cannot
    // make it grow without end (they start afresh, as after a reconnect).
    if (trusted_.size() + repeating_.size() + presses_.size() > kRemembered) {
        trusted_.clear();
        repeating_.clear();
        presses_.clear();
    }
    const std::optional<std::uint32_t> count = ParseRepeatCount(repeatField);
    const bool sameButton = seenLine_ && button == lastButton_;
    // Modulo 2^32, so a tick counter that wraps during a hold still measures the true interval.
    const std::uint32_t sincePrevious = now - lastEnd_;

    bool newPress = true;
    if (sameButton) {
        if (count && *count > 0) newPress = false;
        else if (count && trustsRepeatCount(remote)) newPress = true;
        else newPress = !keepsRhythm(sincePrevious);
    }
    if (count && *count > 0) trusted_.insert(remote);
    if (!newPress) {
        repeating_.insert(remote);
        presses_.erase(remote);
    } else if (!repeating_.count(remote) && presses_[remote] < kPressesWithoutRepeats) {
        ++presses_[remote];
    }
    pressRhythm_ = newPress ? 0 : std::max(pressRhythm_, sincePrevious);

    seenLine_ = true;
    lastButton_ = button;
    lastEnd_ = now;
    return newPress;
}

bool PressDetector::sendsNoRepeats(const std::string& remote) const {
    const auto seen = presses_.find(remote);
    return seen != presses_.end() && seen->second >= kPressesWithoutRepeats && !trustsRepeatCount(remote);
}

void PressDetector::forgetRemotes() {
    trusted_.clear();
    repeating_.clear();
    presses_.clear();
    seenLine_ = false;
    pressRhythm_ = 0;
}

}  // namespace kivra
