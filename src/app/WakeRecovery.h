// What a sleep of the computer changes for a while after the wake. The network stack may need
// a few seconds before WinLIRC can be reached again, the link's failures of the sleep must not
// greet the user with a box on the TV, and the remote's power button that woke the computer
// arrives as a press that must not send it straight back to sleep.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/Platform.h"
#include "toolkit/Controls.h"

namespace kivra {

// WM_POWERBROADCAST and the events it carries (PBT_*).
inline constexpr unsigned kWmPowerBroadcast = 0x0218;
inline constexpr std::uintptr_t kPbtApmSuspend = 4;
inline constexpr std::uintptr_t kPbtApmResumeSuspend = 7;
inline constexpr std::uintptr_t kPbtApmResumeAutomatic = 0x12;

// Shown in the last command panel when a power command arrives too soon after a wake.
inline constexpr char kPowerCommandIgnoredText[] = "Команда питания пропущена после пробуждения";

class WakeRecovery {
public:
    static constexpr std::uint32_t kAttemptPeriod = 2000;   // ms between attempts after a wake
    static constexpr std::uint32_t kAttemptWindow = 30000;  // attempts this long after a wake
    static constexpr std::uint32_t kPowerHold = 5000;       // power commands held back this long
    static constexpr std::uint32_t kQuietFailures = 60000;  // link failures only in the status bar

    explicit WakeRecovery(Clock& clock);

    void Suspending();  // the computer is going to sleep
    void Woke();        // it has woken; a second resume event starts the windows afresh

    bool attempting();      // within the attempt window of the last wake
    bool powerHeld();       // a power command now would be the press that woke the computer
    bool failuresQuiet();   // asleep, or within a minute of the wake

    // Ticks every kAttemptPeriod while the owner arms it (only inside the attempt window). The
    // form that realises it must list it among its timers.
    ui::Timer& timer() { return timer_; }
    // Arms the timer when attempts are wanted and the window is open, else disarms it; an
    // armed timer keeps its period running.
    void ArmAttempts(bool wanted);

private:
    bool SinceWakeBelow(std::uint32_t span);

    Clock& clock_;
    ui::Timer timer_;
    bool asleep_ = false;
    std::optional<std::uint32_t> wokeAt_;
};

}  // namespace kivra
