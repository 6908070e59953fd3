#include "app/WakeRecovery.h"

namespace kivra {

WakeRecovery::WakeRecovery(Clock& clock) : clock_(clock) {
    timer_.setEnabled(false);
    timer_.setInterval(kAttemptPeriod);
}

void WakeRecovery::Suspending() { asleep_ = true; }

void WakeRecovery::Woke() {
    asleep_ = false;
    wokeAt_ = clock_.tickCount();
}

// Measured modulo 2^32, so the tick counter returning to 0 meanwhile changes nothing. Once the
// longest window has passed the wake is forgotten: 49.7 days later the counter would come round
// to the same readings again.
bool WakeRecovery::SinceWakeBelow(std::uint32_t span) {
    if (!wokeAt_) return false;
    const std::uint32_t elapsed = clock_.tickCount() - *wokeAt_;
    if (elapsed >= kQuietFailures) wokeAt_.reset();
    return elapsed < span;
}

bool WakeRecovery::attempting() { return SinceWakeBelow(kAttemptWindow); }

bool WakeRecovery::powerHeld() { return SinceWakeBelow(kPowerHold); }

bool WakeRecovery::failuresQuiet() { return asleep_ || SinceWakeBelow(kQuietFailures); }

void WakeRecovery::ArmAttempts(bool wanted) {
    const bool armed = wanted && attempting();
    if (timer_.enabled() != armed) timer_.setEnabled(armed);
}

}  // namespace kivra
