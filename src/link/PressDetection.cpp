#include "link/PressDetection.h"

namespace kivra {

std::optional<std::uint32_t> ParseRepeatCount(const std::string& field) {
    if (field.empty() || field.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : field) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

bool PressDetector::isNewPress(const std::string& button, const std::string& repeatField, std::uint32_t now) {
    const std::optional<std::uint32_t> count = ParseRepeatCount(repeatField);
    const bool sameButton = seenLine_ && button == lastButton_;
    // Modulo 2^32, so a tick counter that wraps during a hold still measures the true interval.
    const std::uint32_t sincePrevious = now - lastTime_;

    bool newPress = true;
    if (count && sameButton) {
        if (*count > 0) newPress = false;
        else if (!trustCount_) newPress = sincePrevious > kSameButtonWindow;
    }
    if (count && *count > 0) trustCount_ = true;

    seenLine_ = true;
    lastButton_ = button;
    lastTime_ = now;
    return newPress;
}

}  // namespace kivra
