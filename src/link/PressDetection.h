// Telling the first line of a button press from the repeats WinLIRC sends while the button is
// held. The second field of a line, the repeat count, is 0 for a new press and counts up (in
// hexadecimal) while the button stays down. Some receivers send 0 on every line; for them the
// timing decides (the rhythm rule below), until that remote (the line's fourth field) once sends
// a count above 0, after which its count alone decides. What a remote has shown is forgotten when
// the link restarts: the next connection may be another WinLIRC with another receiver.
//
// Every interval is measured from the end of the previous line's handling, as the minimum gap
// is: while a row runs (a key delay, the CD tray's open-and-wait, a program start) the lines
// behind it wait and are handled when it ends, so the time the row took never turns one of its
// own repeats into a new press.
//
// The rhythm rule (a remote that sends count 0): a press lasts as long as its lines keep the
// remote's rhythm. Its first repeat may come up to kSameButtonWindow after the press, since the
// rhythm is not known yet; every later one must come within kRhythmSlack of the longest interval
// this press has shown so far (taken as at least kUsualRepeat, so lines that queued behind a busy
// row and came 0 ms apart do not shrink it), and never beyond kSameButtonWindow. A hold at
// 108-114 ms stays one press, also with the tick count's 16 ms steps; two taps 250 ms apart,
// each with one repeat (lines at 0, 110, 250, 360), are two presses: the 140 ms from the first
// tap's repeat to the second tap is beyond 110 + 25. Taps that come faster than a busy row runs
// queue behind it and cannot be told apart; they count as one press, so nothing runs twice.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace kivra {

// The repeat count field as a number: one to eight hexadecimal digits, or the same after a
// "0x"/"0X" prefix; std::nullopt for an empty or otherwise malformed field.
std::optional<std::uint32_t> ParseRepeatCount(const std::string& field);

// Which rows of the button a line is for (PressLength.h): Whole for a button without long
// bindings, Short and Long for the two kinds of press of a button with them.
enum class PressPart { Whole, Short, Long };

// How one button line reaches the binding table.
struct ButtonLine {
    bool newPress = true;      // the first line of a press (a repeat otherwise)
    bool gapPassed = false;    // the minimum gap since the previous timed signal has passed
    std::uint32_t at = 0;      // tick count when the line's handling started
    PressPart part = PressPart::Whole;
};

class PressDetector {
public:
    // Longer than a remote's repeat interval (about 110 ms), shorter than two deliberate presses.
    static constexpr std::uint32_t kSameButtonWindow = 200;
    // The common repeat interval (108-114 ms) and the jitter a repeat may show beside it.
    static constexpr std::uint32_t kUsualRepeat = 110;
    static constexpr std::uint32_t kRhythmSlack = 25;
    static constexpr std::size_t kRemembered = 256;  // entries about remotes, at most

    // Classifies a line of `button` from `remote` with the repeat field `repeatField`, whose
    // handling starts at tick `now`, and remembers it as the previous line (ended at `now` until
    // lineHandled says otherwise). A line of another button than the previous one is always a
    // new press; a malformed repeat field counts as 0 from a remote that sends 0 and earns no
    // trust. Never waits for later lines.
    bool isNewPress(const std::string& button, const std::string& repeatField, const std::string& remote,
                    std::uint32_t now);
    // The handling of the line classified last ended at tick `end`.
    void lineHandled(std::uint32_t end) { lastEnd_ = end; }
    // The link restarted: no remote is trusted any more, and no line is a repeat of an old one.
    void forgetRemotes();

    bool trustsRepeatCount(const std::string& remote) const { return trusted_.count(remote) > 0; }
    // The remote has sent kPressesWithoutRepeats presses, never a repeat and never a count
    // above 0 on this link: it sends one line per press, and a long press cannot be told from a
    // short one. Its first repeat shows otherwise.
    static constexpr int kPressesWithoutRepeats = 5;
    bool sendsNoRepeats(const std::string& remote) const;

private:
    bool keepsRhythm(std::uint32_t interval) const;

    bool seenLine_ = false;  // the tick of the previous line means nothing before the first
    std::string lastButton_;
    std::uint32_t lastEnd_ = 0;
    std::uint32_t pressRhythm_ = 0;  // the longest interval between lines of this press; 0: none yet
    std::set<std::string> trusted_;  // remotes that have sent a count above 0
    std::set<std::string> repeating_;  // remotes that have sent a repeat
    std::map<std::string, int> presses_;  // presses of remotes not in repeating_
};

}  // namespace kivra
