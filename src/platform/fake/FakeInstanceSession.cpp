#include "platform/fake/FakeInstanceSession.h"

#include <algorithm>
#include <cctype>

namespace kivra::fake {
namespace {

constexpr char kLockName[] = "session";

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

SessionLock FakeInstanceSession::takeLock() {
    log_.push_back("CreateMutex");
    if (session_.locksRefused) return SessionLock::Unavailable;
    auto [holder, made] = session_.locks.emplace(kLockName, process_);
    return made || holder->second == process_ ? SessionLock::Taken : SessionLock::HeldByOther;
}

bool FakeInstanceSession::waitForLock(std::uint32_t milliseconds) {
    log_.push_back("WaitForSingleObject(" + std::to_string(milliseconds) + ")");
    waitedMs += milliseconds;
    if (whileWaiting) whileWaiting(waitedMs);
    // The holder's end leaves the lock to the first waiter.
    return session_.locks.emplace(kLockName, process_).second;
}

WindowHandle FakeInstanceSession::findWindow(const std::string& className, const std::string& title) {
    log_.push_back("FindWindow(" + className + "," + title + ")");
    for (const auto& window : session_.windows)
        if (SameIgnoringCase(window.className, className) && SameIgnoringCase(window.title, title))
            return window.handle;
    return 0;
}

std::uint32_t FakeInstanceSession::processOf(WindowHandle window) {
    for (const auto& existing : session_.windows)
        if (existing.handle == window) return existing.process;
    return 0;
}

void FakeInstanceSession::allowForeground(std::uint32_t processId) {
    log_.push_back("AllowSetForegroundWindow(" + std::to_string(processId) + ")");
}

void FakeInstanceSession::askToComeForward(WindowHandle window) {
    log_.push_back("PostMessage(" + std::to_string(window) + "," + kComeForwardMessageName + ")");
    for (auto& existing : session_.windows)
        if (existing.handle == window) existing.visible = true;
}

}  // namespace kivra::fake
