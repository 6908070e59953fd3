// When a press is short, long or over, for a button that has a long binding. Such a button's
// rows cannot run on its first line: whether the press is long shows only later. So its press
// waits, without running anything, until either
//   - it has lasted the long-press time while its repeats still come: the press is long, the
//     long rows run at once (as a new press for them, once whatever their hold behaviour) and
//     its later repeats are theirs, for the rows on Repeat; the short rows never run;
//   - no line of the button has come for the release time, another button's line comes, or the
//     same button is pressed anew: the press was short, and the short rows run then, once.
// The release time is the remote's repeat interval as this press shows it (the longest interval
// between its lines), at least kMinRelease and at most kMaxRelease; kMaxRelease until a repeat
// has come. A button without long bindings passes straight through, with no delay at all.
//
// A remote that sends no repeats cannot show a long press: its buttons' short rows run on the
// first line, as if they had no long binding (PressDetector::sendsNoRepeats tells such a remote).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/PressDetection.h"

namespace kivra {

struct LongPressTiming {
    static constexpr int kDefault = 700, kMin = 300, kMax = 3000;  // ms, "Долгое нажатие, мс"
};

class PressLength {
public:
    static constexpr std::uint32_t kMinRelease = 150, kMaxRelease = 300;

    // What the binding table runs now: the button's rows of line.part.
    struct Run {
        std::string button;
        ButtonLine line;
    };

    // A line that reaches the table. hasLong: the button has a long binding in the table that
    // handles this press; waitsForLong: its remote can show a long press. Gives what runs now,
    // in order: a waiting press that this line ends comes first.
    std::vector<Run> line(const std::string& button, const ButtonLine& line, bool hasLong, bool waitsForLong);
    // The release timer has fired at tick `now`: the waiting press, if its release time has
    // passed, ends short (its short rows run) or, when it was long, is over.
    std::vector<Run> released(std::uint32_t now);
    // The tick at which the press in progress ends unless another line of it comes.
    std::optional<std::uint32_t> releaseDue() const;
    // The press in progress is forgotten, its short rows never run (a sleep came between).
    void drop() { state_ = State::None; }

    std::uint32_t longPress = LongPressTiming::kDefault;  // ms

private:
    enum class State { None, Waiting, Long };
    std::vector<Run> endPress(std::uint32_t now);

    State state_ = State::None;
    std::string button_;
    std::uint32_t start_ = 0;     // the press's first line
    std::uint32_t last_ = 0;      // its latest line
    std::uint32_t interval_ = 0;  // the longest interval between its lines; 0: no repeat yet
};

}  // namespace kivra
