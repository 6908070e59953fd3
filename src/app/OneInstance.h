// One Kivra per logon session, so that one press is typed once. Two starts at the same moment
// (the autostart at logon and a double-click) both find no window yet; the session's lock
// settles which one runs. The window, known by its class as well as its title, is what the
// start that loses brings to view; another program's window that merely bears the title is
// not Kivra.
#pragma once

#include <cstdint>
#include <string>

#include "platform/InstanceSession.h"

namespace kivra {

enum class StartVerdict { Run, AnotherRuns };

struct RunningWindow {
    std::string className;
    std::string title;
};

// How long a start that lost the lock waits for the winner's window to appear, and how often
// it looks. The winner may still be loading; a winner that never shows a window is left alone.
inline constexpr std::uint32_t kWindowWaitStepMs = 50;
inline constexpr std::uint32_t kLongestWindowWaitMs = 10000;

// Decides whether this start runs. When another instance runs, its window is shown (if it
// appears in time) and this start must end without touching anything.
StartVerdict ClaimTheSession(InstanceSession& session, const RunningWindow& window);

}  // namespace kivra
