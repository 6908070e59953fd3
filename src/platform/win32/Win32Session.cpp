#include "platform/win32/Win32Session.h"

#include <windows.h>
#include <wtsapi32.h>

#include "platform/win32/SystemLibraries.h"

namespace kivra::win32 {

void Win32ConsoleSession::watch(WindowHandle window) {
    late::WTSRegisterSessionNotification(reinterpret_cast<HWND>(window), NOTIFY_FOR_THIS_SESSION);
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
