// A moment to undo a power command. Powering off and logging off close every program without
// asking, so one wrong press of the remote could lose an unsaved document; before the command
// runs, the screen shows what is about to happen and counts down, and any remote button (or
// key) cancels it. The cancelling button does nothing else.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/VolumeDisplay.h"
#include "toolkit/Controls.h"

namespace kivra {

// The line shown for each power type (0 power off, 1 standby, 2 log off, 3 hibernate) with the
// seconds left: "Выключение через 5 с.".
std::string PowerCountdownText(int powerType, int secondsLeft);
inline constexpr char kPowerCountdownHint[] = "Любая кнопка пульта - отмена";
// Shown in the last command panel when a countdown was cancelled.
inline constexpr char kPowerCancelledText[] = "Команда питания отменена";

// What the countdown's keyboard watch does with each key event. The key that cancels is
// swallowed whole: its press, every auto-repeat while it is held and its release, which would
// otherwise reach the player as a release without a press (or as repeats of a held key). Keys
// that programs type, Kivra's own among them, pass; so does the release of a key that was
// already down when the countdown began.
class CancellingKeys {
public:
    enum class Verdict { Pass, Swallow, Cancel };  // Cancel: swallowed, and it cancels the countdown
    Verdict key(unsigned virtualKey, bool down, bool injected, bool countdownShows);
    // Keys swallowed and not yet released: the watch stays until they are, even after the
    // countdown has gone.
    bool holding() const { return !held_.empty(); }

private:
    std::vector<unsigned> held_;
};

class PowerCountdown {
public:
    static constexpr int kSeconds = 5;
    static constexpr unsigned kTickMilliseconds = 1000;

    PowerCountdown();

    // Ticks once a second while a countdown runs, and only then. The form that realises it
    // must list it among its timers.
    ui::Timer& timer() { return timer_; }
    // Where the countdown is shown; null shows nothing (the countdown still runs). It must
    // outlive its use here. A click on it cancels the countdown.
    void setSurface(VolumeSurface* surface);

    // "Спрашивать перед выключением": off runs every power command at once.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool running() const { return command_ != nullptr; }

    // Runs the command when the countdown ends, or at once when switched off. A countdown
    // already running is cancelled by the second command, which does not start one of its own.
    void start(int powerType, std::function<void()> command, const std::optional<ui::ColorScheme>& colors);
    // A remote button or a key has arrived; repeat: the same press, held. True when the
    // countdown takes it: a new press cancels a running countdown, and the repeats of the held
    // button that started or cancelled it are dropped, so that they start nothing either.
    bool takeButton(bool repeat);
    // Told after a cancel, for the status bar.
    std::function<void()> onCancelled;
    // Cancels a running countdown; nothing else.
    void cancel();

private:
    void tick();
    void showCount();
    void stop();

    ui::Timer timer_;
    VolumeSurface* surface_ = nullptr;
    bool enabled_ = true;
    int powerType_ = 0;
    int secondsLeft_ = 0;
    std::function<void()> command_;
    std::optional<ui::ColorScheme> colors_;
    bool droppingRepeats_ = false;  // the press that cancelled or started is still held
};

}  // namespace kivra
