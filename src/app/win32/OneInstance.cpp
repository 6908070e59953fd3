#include "app/win32/OneInstance.h"

#include <windows.h>

#include "app/OneInstance.h"
#include "app/TForm1.h"
#include "platform/win32/WideText.h"
#include "toolkit/win32/Win32Toolkit.h"

namespace kivra::win32 {
namespace {

// "Local\": one lock per logon session, so each user of a shared machine has their own Kivra.
constexpr wchar_t kLockName[] = L"Local\\Kivra.OneInstance";

class Win32InstanceSession : public InstanceSession {
public:
    SessionLock takeLock() override {
        // Owned by this thread until the process ends; never closed, so never released early.
        lock_ = CreateMutexW(nullptr, TRUE, kLockName);
        if (!lock_) return SessionLock::Unavailable;
        return GetLastError() == ERROR_ALREADY_EXISTS ? SessionLock::HeldByOther : SessionLock::Taken;
    }

    bool waitForLock(std::uint32_t milliseconds) override {
        // An abandoned lock is the holder's end without a release: it is ours all the same.
        const DWORD result = WaitForSingleObject(lock_, milliseconds);
        return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    }

    WindowHandle findWindow(const std::string& className, const std::string& title) override {
        return reinterpret_cast<WindowHandle>(FindWindowW(Wide(className).c_str(), Wide(title).c_str()));
    }

    std::uint32_t processOf(WindowHandle window) override {
        DWORD process = 0;
        GetWindowThreadProcessId(reinterpret_cast<HWND>(window), &process);
        return process;
    }

    void allowForeground(std::uint32_t processId) override { AllowSetForegroundWindow(processId); }

    // Posted: a running instance busy at start-up (or hung) cannot hold this start up.
    void askToComeForward(WindowHandle window) override {
        const UINT message = RegisterWindowMessageW(Wide(kComeForwardMessageName).c_str());
        if (message != 0) PostMessageW(reinterpret_cast<HWND>(window), message, 0, 0);
    }

private:
    HANDLE lock_ = nullptr;
};

}  // namespace

bool TakeTheSession() {
    Win32InstanceSession session;
    const RunningWindow kivra{Narrow(ui::win32::kFormWindowClass), kMainWindowTitle};
    return ClaimTheSession(session, kivra) == StartVerdict::Run;
}

}  // namespace kivra::win32
