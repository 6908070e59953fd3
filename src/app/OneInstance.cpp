#include "app/OneInstance.h"

namespace kivra {
namespace {

bool ShowIfPresent(InstanceSession& session, const RunningWindow& window) {
    const WindowHandle found = session.findWindow(window.className, window.title);
    if (found) session.showWindow(found);
    return found != 0;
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
