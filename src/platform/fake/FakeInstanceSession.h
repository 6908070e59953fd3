// The named locks and top-level windows of one logon session, shared by the fake processes of
// the one-instance tests; each process sees the session through its own FakeInstanceSession.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/InstanceSession.h"
#include "platform/fake/FakePlatform.h"

namespace kivra::fake {

struct FakeLogonSession {
    struct Window {
        WindowHandle handle;
        std::string className;
        std::string title;
        bool visible = false;    // came forward: shown and in front
        std::uint32_t process = 0;
    };
    bool locksRefused = false;          // the system makes no named lock
    std::map<std::string, int> locks;   // lock name -> holding process
    std::vector<Window> windows;        // in the order FindWindow meets them
};

class FakeInstanceSession : public InstanceSession {
public:
    FakeInstanceSession(FakeLogonSession& session, int process, CallLog& log)
        : session_(session), process_(process), log_(log) {}
    SessionLock takeLock() override;
    bool waitForLock(std::uint32_t milliseconds) override;
    WindowHandle findWindow(const std::string& className, const std::string& title) override;
    std::uint32_t processOf(WindowHandle window) override;
    void allowForeground(std::uint32_t processId) override;
    // The running instance answers at once: its window comes forward.
    void askToComeForward(WindowHandle window) override;

    // Runs while this process waits, with the milliseconds waited so far: the other processes
    // of the session move on meanwhile.
    std::function<void(std::uint32_t)> whileWaiting;
    std::uint32_t waitedMs = 0;

private:
    FakeLogonSession& session_;
    int process_;
    CallLog& log_;
};

}  // namespace kivra::fake
