#include "app/PowerCountdown.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kivra {

std::string PowerCountdownText(int powerType, int secondsLeft) {
    constexpr std::array<const char*, 4> kWhat{"Выключение", "Спящий режим", "Выход из системы", "Гибернация"};
    const char* what = powerType >= 0 && powerType < static_cast<int>(kWhat.size()) ? kWhat[powerType] : kWhat[0];
    return std::string(what) + " через " + std::to_string(secondsLeft) + " с.";
}

CancellingKeys::Verdict CancellingKeys::key(unsigned virtualKey, bool down, bool injected, bool countdownShows) {
    if (injected) return Verdict::Pass;
    const auto held = std::find(held_.begin(), held_.end(), virtualKey);
    if (held != held_.end()) {
        if (!down) held_.erase(held);
        return Verdict::Swallow;  // an auto-repeat or the release
    }
    if (!down || !countdownShows) return Verdict::Pass;
    held_.push_back(virtualKey);
    return Verdict::Cancel;
}

PowerCountdown::PowerCountdown() {
    // Idle costs nothing: the timer is armed only while a countdown runs.
    timer_.setEnabled(false);
    timer_.setInterval(kTickMilliseconds);
    timer_.onTimer = [this] { tick(); };
}

void PowerCountdown::setSurface(VolumeSurface* surface) {
    surface_ = surface;
    if (surface_) surface_->onClick = [this] { cancel(); };
}

void PowerCountdown::start(int powerType, std::function<void()> command,
                           const std::optional<ui::ColorScheme>& colors) {
    if (running()) {
        cancel();
        return;
    }
    if (!enabled_) {
        command();
        return;
    }
    powerType_ = powerType;
    secondsLeft_ = kSeconds;
    command_ = std::move(command);
    colors_ = colors;
    droppingRepeats_ = true;  // the power button may still be held
    showCount();
    timer_.setEnabled(true);
}

bool PowerCountdown::takeButton(bool repeat) {
    if (repeat && droppingRepeats_) return true;
    droppingRepeats_ = false;
    if (!running()) return false;
    if (repeat) return true;  // a button held since before the countdown cancels nothing
    cancel();
    droppingRepeats_ = true;
    return true;
}

void PowerCountdown::tick() {
    if (!running()) {
        timer_.setEnabled(false);
        return;
    }
    if (--secondsLeft_ > 0) {
        showCount();
        return;
    }
    // The command runs after the display has gone: a log-off must not leave it on screen, and
    // a command that fails (the settings could not be saved) leaves nothing behind.
    const std::function<void()> command = std::exchange(command_, nullptr);
    droppingRepeats_ = false;
    stop();
    command();
}

void PowerCountdown::showCount() {
    if (!surface_) return;
    surface_->show(VolumeView{PowerCountdownText(powerType_, secondsLeft_), secondsLeft_ * 100 / kSeconds, colors_,
                              kPowerCountdownHint});
}

void PowerCountdown::cancel() {
    if (!running()) return;
    command_ = nullptr;
    stop();
    if (onCancelled) onCancelled();
}

void PowerCountdown::stop() {
    timer_.setEnabled(false);
    if (surface_) surface_->hide();
}

}  // namespace kivra
