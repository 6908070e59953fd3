// What the one-instance rule asks of the system: a lock held for the life of the process and
// shared by every process of the logon session (a named mutex on Windows), and the top-level
// windows of that session. Kept apart from Platform: it is used before the services exist.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Platform.h"

namespace kivra {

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
    // Shows a window (SW_SHOW) of another process without waiting for that process to answer.
    virtual void showWindow(WindowHandle window) = 0;
};

}  // namespace kivra
