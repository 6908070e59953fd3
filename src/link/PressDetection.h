// Telling the first line of a button press from the repeats WinLIRC sends while the button is
// held. The second field of a line, the repeat count, is 0 for a new press and counts up (in
// hexadecimal) while the button stays down. Some receivers send 0 on every line; for them a
// line of the same button within kSameButtonWindow of its previous line is taken as a repeat,
// until the receiver once sends a count above 0, after which the count alone decides.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kivra {

// The repeat count field as a number; std::nullopt for an empty or malformed field (anything
// but one to eight hexadecimal digits).
std::optional<std::uint32_t> ParseRepeatCount(const std::string& field);

// How one button line reaches the binding table.
struct ButtonLine {
    bool newPress = true;      // the first line of a press (a repeat otherwise)
    bool gapPassed = false;    // the minimum gap since the previous timed signal has passed
    std::uint32_t at = 0;      // tick count when the line was handled
};

class PressDetector {
public:
    // Longer than a remote's repeat interval (about 110 ms), shorter than two deliberate presses.
    static constexpr std::uint32_t kSameButtonWindow = 200;

    // Classifies a line of `button` with the repeat field `repeatField`, handled at tick `now`,
    // and remembers it as the previous line. A line of another button than the previous one, or
    // with a malformed repeat field, is always a new press. Never waits for later lines.
    bool isNewPress(const std::string& button, const std::string& repeatField, std::uint32_t now);

    bool trustsRepeatCount() const { return trustCount_; }

private:
    bool seenLine_ = false;  // the tick of the previous line means nothing before the first
    std::string lastButton_;
    std::uint32_t lastTime_ = 0;
    bool trustCount_ = false;
};

}  // namespace kivra
