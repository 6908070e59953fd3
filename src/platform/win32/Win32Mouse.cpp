#include "platform/win32/Win32Mouse.h"

#include <windows.h>

#include <algorithm>

#include "platform/win32/SystemLibraries.h"

namespace kivra::win32 {
namespace {

void SendMouse(DWORD flags, LONG x = 0, LONG y = 0, DWORD data = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = x;
    input.mi.dy = y;
    input.mi.mouseData = data;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

// A pixel of the virtual desktop in the 0..65535 coordinates of an absolute move: the
// smallest value that the system maps back to that very pixel.
LONG Normalized(int pixel, int origin, int extent) {
    if (extent <= 1) return 0;
    const long long offset = std::clamp(pixel - origin, 0, extent - 1);
    return static_cast<LONG>(std::min<long long>((offset * 65536 + extent - 1) / extent, 65535));
}

}  // namespace

// An absolute move to the pixel wanted: a relative one goes through the pointer speed and
// "enhance pointer precision", so 4 pixels asked could be 1 or 12.
void Win32Mouse::moveBy(int dx, int dy) {
    POINT at{};
    if (!GetCursorPos(&at)) return;
    // Where the pointer the system reports stays put whatever the moves (Wine, whose X11 pointer
    // takes the injected moves back), each move goes on from where the last one went, not back
    // from the old place; a pointer the person has moved since is followed.
    if (moved_ && at.x == stuck_.x && at.y == stuck_.y)
        at = POINT{went_.x, went_.y};
    else
        stuck_ = Point{static_cast<int>(at.x), static_cast<int>(at.y)};
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    const int x = std::clamp(static_cast<int>(at.x) + dx, left, left + width - 1);
    const int y = std::clamp(static_cast<int>(at.y) + dy, top, top + height - 1);
    SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK, Normalized(x, left, width),
              Normalized(y, top, height));
    moved_ = true;
    went_ = Point{x, y};
}

void Win32Mouse::button(MouseButton button, bool down) {
    const bool left = button == MouseButton::Left;
    SendMouse(left ? (down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP)
                   : (down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP));
}

void Win32Mouse::wheel(int delta) { SendMouse(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(delta)); }

unsigned Win32Mouse::pointerDpi() {
    // GetDpiForMonitor came with Windows 8.1 (shcore); before it every monitor had the
    // screen's DPI.
    using ForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
    static const auto forMonitor = SystemFunction<ForMonitor>(L"shcore.dll", "GetDpiForMonitor");
    POINT at{};
    GetCursorPos(&at);
    UINT x = 0, y = 0;
    if (forMonitor && SUCCEEDED(forMonitor(MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST), kEffectiveDpi, &x, &y)) &&
        y > 0)
        return y;
    const HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<unsigned>(dpi) : 96;
}

}  // namespace kivra::win32
