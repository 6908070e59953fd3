// What the one-instance rule asks of the system: a lock held for the life of the process and
// shared by every process of the logon session (a named mutex on Windows), and the top-level
// windows of that session. Kept apart from Platform: it is used before the services exist.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Platform.h"

namespace kivra {

// The message a later start posts to the running instance's window: leave the tray and come to
// the front. Registered under this name by both (RegisterWindowMessage).
inline constexpr char kComeForwardMessageName[] = "Kivra.ComeForward";

enum class SessionLock {
    Taken,        // this process holds the lock now
    HeldByOther,  // another process of the session holds it
    Unavailable,  // the system refused to make or open it
};

class InstanceSession {
public:
    virtual ~InstanceSession() = default;
    // Makes or opens the session's lock; held until this process ends.
    virtual SessionLock takeLock() = 0;
    // After HeldByOther: waits up to `milliseconds` for the holder to end; true when the lock
    // has become this process's.
    virtual bool waitForLock(std::uint32_t milliseconds) = 0;
    // The top-level window with this class and this whole title (case ignored), hidden ones
    // too; 0 when there is none.
    virtual WindowHandle findWindow(const std::string& className, const std::string& title) = 0;
    // The process that owns a window (GetWindowThreadProcessId); 0 when the window is gone.
    virtual std::uint32_t processOf(WindowHandle window) = 0;
    // AllowSetForegroundWindow: the process the user has just started may pass the foreground
    // on, which the running instance needs to come in front of the window that has it.
    virtual void allowForeground(std::uint32_t processId) = 0;
    // Posts the registered message named kComeForwardMessageName to the window, without
    // waiting for its process to answer.
    virtual void askToComeForward(WindowHandle window) = 0;
};

}  // namespace kivra
