// What happens to the bytes WinLIRC sends: cut into lines, each line parsed, shown, told apart
// as a new press or a repeat, then captured in setup mode or gated (Light Alloy) and handed to
// the binding table with its verdict and the minimum gap's.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/PressDetection.h"
#include "link/PressLength.h"
#include "platform/Platform.h"

namespace kivra {

struct Signal {
    std::string code, repeat, button, remote;
};

// Shown in the last command panel when a press is dropped because Light Alloy runs.
inline constexpr char kLightAlloyDroppedText[] = "Light Alloy запущен: команда не выполнена";

// The four blank-separated fields; the remote name loses its last character (the line end).
Signal ParseSignal(const std::string& line);
// A line carries a button only when it holds at least three blanks and its button name is not
// empty. Other lines (WinLIRC's "BEGIN", "SIGHUP", "END") are ignored entirely.
bool CarriesButton(const std::string& line);
// elapsed = now - last, modulo 2^32, read as signed; true when strictly above the gap.
bool GapPassed(std::uint32_t now, std::uint32_t last, std::int32_t gap);

// Cuts received bytes into lines at LF (LF kept). A line that grows beyond kMaxPartial bytes
// before its LF is dropped whole, up to and including its LF, so memory stays bounded.
class LineFramer {
public:
    static constexpr std::size_t kMaxPartial = 1024;
    std::vector<std::string> push(std::string_view bytes);
    std::size_t pending() const { return partial_.size(); }
    void reset();  // forgets the incomplete line

private:
    std::string partial_;
    bool discarding_ = false;
};

struct ReceptionContext {
    std::function<bool()> setupMode;        // "Режим настройки"
    std::function<bool()> lightAlloyGate;   // "Не обрабатывать команды при запущенном Light Alloy"
    std::function<void(const std::string&)> showLastCommand;  // status bar panel 1
    std::function<void(const std::string&)> assignButton;  // the first line of a press only
    // Every line that passes the Light Alloy gate; the rows decide by their hold behaviour.
    std::function<void(const std::string&, const ButtonLine&)> processCommands;
    // false: this session does not have the console and the line is ignored whole. Unset: every
    // line is handled.
    std::function<bool()> sessionActs;
    // Whether the button has a long binding in the table that handles this press (PressLength).
    // Unset: no button has.
    std::function<bool(const std::string&)> hasLongBinding;
    // Setup mode: the press has lasted the long-press time, its long binding goes into the
    // selected row in place of the button assignButton put there.
    std::function<void(const std::string&)> assignLongPress;
};

// Shown in setup mode when a button comes from a remote that sends one line per press.
inline constexpr char kNoRepeatsText[] = "Пульт не присылает повторы: долгое нажатие недоступно";

class SignalReception {
public:
    SignalReception(Platform& platform, ReceptionContext context);
    // One read's bytes (as received: code page 1251): every complete line is one signal,
    // handled in arrival order, also when a line's actions let further reads in (the remote
    // menu's modal loop). When a line's handling throws, the lines queued behind it are dropped
    // and the error propagates.
    void receive(const std::string& bytes);
    // The message posted through requestDrain has arrived: the waiting lines are handled.
    void drainRequested();
    // One signal line, already decoded to UTF-8, through parse, show, route and gap.
    void handleLine(const std::string& line);
    // A new connection starts a new stream: the incomplete line of the previous one is dropped,
    // or it would be glued to the first line of the new one; what the remotes showed of their
    // repeat counts is forgotten too. Call on ClientSocket1Connect.
    void restartStream();

    // Posts a message that comes back as drainRequested(), so that whichever message loop runs
    // next, a modal one included, handles the lines still waiting.
    std::function<void()> requestDrain;
    // Asked first with every button, in setup mode too; true takes the button, which then does
    // nothing else (the power countdown's cancel). repeat: the line is no new press (PressDetector).
    std::function<bool(bool repeat)> takeButton;
    // The press of a button with a long binding waits for its release: the timer is armed for
    // `inMs` ms from now (std::nullopt: disarmed), and calls releaseTimerFired when it fires.
    std::function<void(std::optional<std::uint32_t> inMs)> armRelease;
    void releaseTimerFired();
    // The computer goes to sleep: a press in progress is dropped, its rows never run.
    void dropPress();
    void setLongPress(std::uint32_t milliseconds) { lengths_.longPress = milliseconds; }
    std::uint32_t longPress() const { return lengths_.longPress; }

    std::int32_t minimumGap = 100;      // ms, written by sSpinEdit2Change
    std::uint32_t lastSignalTime = 0;   // tick count at the end of the last timed signal
    // Until a timed signal has been handled there is no gap to keep: the first press goes
    // through whatever the tick count (above 2^31, after 24.8 days up, 0 would seem ahead).
    bool signalSeen = false;

private:
    // Handles the queued lines, oldest first. Before each line's handling, when more lines
    // wait, a drain is requested through the message queue: a handling that opens a modal loop
    // (the remote menu, a message box) then has the lines behind it handled inside that loop at
    // once, rather than when some later read comes.
    void drainQueue();

    Platform& platform_;
    ReceptionContext context_;
    LineFramer framer_;
    void runAll(const std::vector<PressLength::Run>& runs);
    void armReleaseTimer();

    PressDetector presses_;
    PressLength lengths_;
    // Setup mode's press in progress: its button, first line, and whether its long press is taken.
    std::string setupButton_;
    std::uint32_t setupStart_ = 0;
    bool setupLongTaken_ = true;
    std::deque<std::string> queued_;  // complete lines not yet handled, oldest first
    bool drainPosted_ = false;        // one request in the message queue is enough
};

}  // namespace kivra
