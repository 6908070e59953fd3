#include "platform/win32/Win32Session.h"

#include <windows.h>
#include <wtsapi32.h>

#include "platform/win32/SystemLibraries.h"

namespace kivra::win32 {

namespace {

// WTSSessionInfoEx and its level-1 answer (Windows 7 on), which the headers at hand lack; the
// fields after SessionFlags are not read.
constexpr int kSessionInfoEx = 25;
struct SessionInfoEx {
    DWORD level;
    alignas(8) struct {
        ULONG sessionId;
        int sessionState;
        LONG sessionFlags;
    } level1;
};
constexpr LONG kSessionStateLock = 0;
constexpr LONG kSessionStateUnlock = 1;

// Windows 7 and Server 2008 R2 report the two lock states the other way round.
bool LockStatesSwapped() {
    OSVERSIONINFOEXW version{};
    version.dwOSVersionInfoSize = sizeof version;
    version.dwMajorVersion = 6;
    version.dwMinorVersion = 1;
    const ULONGLONG condition =
        VerSetConditionMask(VerSetConditionMask(0, VER_MAJORVERSION, VER_EQUAL), VER_MINORVERSION, VER_EQUAL);
    return VerifyVersionInfoW(&version, VER_MAJORVERSION | VER_MINORVERSION, condition) != FALSE;
}

}  // namespace

bool Win32ConsoleSession::watch(WindowHandle window) {
    return late::WTSRegisterSessionNotification(reinterpret_cast<HWND>(window), NOTIFY_FOR_THIS_SESSION) != FALSE;
}

bool Win32ConsoleSession::locked() {
    wchar_t* buffer = nullptr;
    DWORD size = 0;
    if (!late::WTSQuerySessionInformationW(WTS_CURRENT_SERVER_HANDLE, WTS_CURRENT_SESSION,
                                           static_cast<WTS_INFO_CLASS>(kSessionInfoEx), &buffer, &size))
        return false;
    bool isLocked = false;
    if (buffer && size >= sizeof(SessionInfoEx)) {
        const auto* info = reinterpret_cast<const SessionInfoEx*>(buffer);
        const LONG flags = info->level1.sessionFlags;
        if (info->level == 1 && (flags == kSessionStateLock || flags == kSessionStateUnlock))
            isLocked = (flags == kSessionStateLock) != LockStatesSwapped();
    }
    late::WTSFreeMemory(buffer);
    return isLocked;
}

void Win32ConsoleSession::unwatch(WindowHandle window) {
    late::WTSUnRegisterSessionNotification(reinterpret_cast<HWND>(window));
}

// While the console passes from one session to another it belongs to none (0xFFFFFFFF); the
// notice of the connection that ends the passage asks again.
bool Win32ConsoleSession::ownsConsole() {
    DWORD mine = 0;
    if (!ProcessIdToSessionId(GetCurrentProcessId(), &mine)) return true;
    return WTSGetActiveConsoleSessionId() == mine;
}

}  // namespace kivra::win32
