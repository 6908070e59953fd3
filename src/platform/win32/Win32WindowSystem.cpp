#include "platform/win32/Win32WindowSystem.h"

#include <windows.h>

#include "platform/win32/WideText.h"

namespace kivra::win32 {

namespace {
HWND AsHwnd(WindowHandle window) {
    return reinterpret_cast<HWND>(window);
}

WindowHandle AsHandle(HWND window) {
    return reinterpret_cast<WindowHandle>(window);
}
}  // namespace

bool Win32WindowSystem::classExists(const std::string& className) {
    return FindWindowW(Wide(className).c_str(), nullptr) != nullptr;
}

WindowHandle Win32WindowSystem::findByTitle(const std::string& title) {
    return AsHandle(FindWindowW(nullptr, Wide(title).c_str()));
}

void Win32WindowSystem::showWindow(WindowHandle window, int showCommand) {
    ShowWindow(AsHwnd(window), showCommand);
}

std::intptr_t Win32WindowSystem::sendMessage(WindowHandle window, unsigned message, std::uintptr_t wParam,
                                             std::intptr_t lParam) {
    return SendMessageW(AsHwnd(window), message, wParam, lParam);
}

void Win32WindowSystem::postMessage(WindowHandle window, unsigned message, std::uintptr_t wParam,
                                    std::intptr_t lParam) {
    PostMessageW(AsHwnd(window), message, wParam, lParam);
}

void Win32WindowSystem::showWindowAsync(WindowHandle window, int showCommand) {
    ShowWindowAsync(AsHwnd(window), showCommand);
}

void Win32WindowSystem::setForeground(WindowHandle window) {
    SetForegroundWindow(AsHwnd(window));
}

void Win32WindowSystem::allowSetForeground(std::uint32_t processId) {
    AllowSetForegroundWindow(static_cast<DWORD>(processId));
}

// A relative move of nothing: the pointer stays where it is, and the system still counts it
// as input, which turns a display that is off back on (Windows 8 and later ignore the
// display-on system command alone).
// A relative move of one pixel and one back, in one call so that nothing comes between them.
void Win32WindowSystem::signalUserActivity() {
    INPUT moves[2]{};
    for (INPUT& move : moves) {
        move.type = INPUT_MOUSE;
        move.mi.dwFlags = MOUSEEVENTF_MOVE;
    }
    moves[0].mi.dx = 1;
    moves[1].mi.dx = -1;
    SendInput(2, moves, sizeof(INPUT));
}

WindowHandle Win32WindowSystem::foreground() { return AsHandle(GetForegroundWindow()); }

Point Win32WindowSystem::cursorPos() {
    POINT point{};
    GetCursorPos(&point);
    return Point{point.x, point.y};
}

void Win32WindowSystem::errorBox(const std::string& title, const std::string& text) {
    // Owned by the active window of this thread, if any, so the box stays in front of it.
    MessageBoxW(GetActiveWindow(), Wide(text).c_str(), Wide(title).c_str(), MB_ICONERROR | MB_OK);
}

bool Win32WindowSystem::askYesNo(const std::string& title, const std::string& text) {
    return MessageBoxW(GetActiveWindow(), Wide(text).c_str(), Wide(title).c_str(), MB_ICONQUESTION | MB_YESNO) ==
           IDYES;
}

WindowSystem::Answer Win32WindowSystem::askYesNoCancel(const std::string& title, const std::string& text) {
    switch (MessageBoxW(GetActiveWindow(), Wide(text).c_str(), Wide(title).c_str(), MB_ICONQUESTION | MB_YESNOCANCEL)) {
        case IDYES: return Answer::Yes;
        case IDNO: return Answer::No;
        default: return Answer::Cancel;
    }
}

namespace {

BOOL CALLBACK AddWindowTitle(HWND window, LPARAM found) {
    if (!IsWindowVisible(window)) return TRUE;
    wchar_t title[512];
    const int length = GetWindowTextW(window, title, 512);
    if (length > 0) reinterpret_cast<std::vector<std::string>*>(found)->push_back(Narrow(title, length));
    return TRUE;
}

}  // namespace

std::vector<std::string> Win32WindowSystem::windowTitles() {
    std::vector<std::string> titles;
    EnumWindows(&AddWindowTitle, reinterpret_cast<LPARAM>(&titles));
    return titles;
}

}  // namespace kivra::win32
