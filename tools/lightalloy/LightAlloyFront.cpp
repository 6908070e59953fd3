// Stands in for the media player Light Alloy: Kivra recognises the player by the class of its
// main window, "LightAlloyFront", and ignores the remote while such a window exists.
//
//   LightAlloyFront.exe [--class NAME] [--title TEXT] [--hidden]
//
// With --class and --title it stands in for any other program's window instead, for instance an
// Explorer folder ("CabinetWClass") that bears Kivra's title; --hidden leaves it unshown.
#include <windows.h>

#include <string>

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    std::wstring className = L"LightAlloyFront", title = L"Light Alloy";
    bool hidden = false;
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; args && i < count; ++i) {
        const std::wstring arg = args[i];
        if (arg == L"--class" && i + 1 < count) className = args[++i];
        else if (arg == L"--title" && i + 1 < count) title = args[++i];
        else if (arg == L"--hidden") hidden = true;
    }

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    windowClass.lpszClassName = className.c_str();
    RegisterClassW(&windowClass);

    // Shown without taking the focus: the tests keep the key sink focused.
    HWND window = CreateWindowExW(0, className.c_str(), title.c_str(), WS_OVERLAPPEDWINDOW, 700, 200, 300, 120,
                                  nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    if (!hidden) ShowWindow(window, SW_SHOWNOACTIVATE);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
