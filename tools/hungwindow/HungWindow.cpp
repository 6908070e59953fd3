// Stands in for a program that has stopped answering: it shows a window titled as its command
// line says, then never handles a message again. A message sent to that window waits for ever;
// the end-to-end tests check that Kivra's requests to other programs' windows never do.
//
//   HungWindow.exe TITLE
#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"KivraTestHungWindow";
    RegisterClassW(&windowClass);

    // Shown without taking the focus: the tests keep the key sink focused.
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, commandLine, WS_OVERLAPPEDWINDOW, 700, 400, 300,
                                  120, nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    ShowWindow(window, SW_SHOWNOACTIVATE);

    // Hung: alive, its window in place, its message queue never read.
    for (;;) Sleep(INFINITE);
}
