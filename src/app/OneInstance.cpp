#include "app/OneInstance.h"

namespace kivra {
namespace {

// The running instance brings itself forward: shown from another process, its window would
// stay behind the one in front, and its taskbar button hidden while it sits in the tray. Only
// this start, the process the user has just started, may let it take the foreground.
bool ShowIfPresent(InstanceSession& session, const RunningWindow& window) {
    const WindowHandle found = session.findWindow(window.className, window.title);
    if (!found) return false;
    if (const std::uint32_t process = session.processOf(found)) session.allowForeground(process);
    session.askToComeForward(found);
    return true;
}

}  // namespace

StartVerdict ClaimTheSession(InstanceSession& session, const RunningWindow& window) {
    switch (session.takeLock()) {
        case SessionLock::Taken:
            return StartVerdict::Run;
        case SessionLock::Unavailable:
            // Without the lock only the window can tell: the race stays open, but a running
            // instance is still found and shown.
            return ShowIfPresent(session, window) ? StartVerdict::AnotherRuns : StartVerdict::Run;
        case SessionLock::HeldByOther:
            break;
    }
    for (std::uint32_t waited = 0;; waited += kWindowWaitStepMs) {
        if (ShowIfPresent(session, window)) return StartVerdict::AnotherRuns;
        if (waited >= kLongestWindowWaitMs) return StartVerdict::AnotherRuns;
        // The holder ended before it showed a window (it failed, or it was closing): this start
        // takes its place.
        if (session.waitForLock(kWindowWaitStepMs)) return StartVerdict::Run;
    }
}

}  // namespace kivra
