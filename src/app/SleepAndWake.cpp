// The computer's sleep and wake, as WM_POWERBROADCAST tells them: the settings are kept before
// the sleep, and after the wake the link is brought back at once, its failures stay out of
// message boxes and the press that woke the computer cannot put it back to sleep.
#include "app/TForm1.h"

namespace kivra {

void TForm1::PowerBroadcast(std::uintptr_t event) {
    if (event == kPbtApmSuspend) {
        // The sleep may end in a power cut or a flat battery: keep the settings as the end of a
        // session keeps them, with no box that nobody at the TV would answer.
        wake_.Suspending();
        // A countdown the sleep interrupts must not power the computer off right after the wake.
        powerCountdown_.cancel();
        // A press the sleep cuts in two is dropped: its short rows must not run after the wake.
        reception_.dropPress();
        SaveSilently();
    } else if (event == kPbtApmResumeAutomatic || event == kPbtApmResumeSuspend) {
        // The link is usually lost during the sleep, and with the retry option off it would
        // never come back: try now, then every few seconds while the network stack wakes up,
        // whatever the retry option says. A link that survived the sleep is left alone.
        wake_.Woke();
        WakeAttemptTimer();
    }
}

// One attempt of the window after a wake: at the wake itself, then at each tick. After the
// window the ordinary retry rules hold again.
void TForm1::WakeAttemptTimer() {
    if (wake_.attempting() && activeFlag_ && ClientSocket1.closed()) SetLinkActive(true);
    ArmRetryTimer();
}

bool TForm1::HoldPowerCommand() {
    if (!wake_.powerHeld()) return false;
    sStatusBar1.setPanel(1, kPowerCommandIgnoredText);
    return true;
}

}  // namespace kivra
