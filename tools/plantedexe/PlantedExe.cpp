// A stand-in for a program that someone left beside Kivra.exe, or for one of the system's own:
// when started, it leaves a marker file beside itself (its own path with ".started" added)
// holding its command line in UTF-8, and ends. The end-to-end tests copy it under the names of
// the programs Kivra starts and look for the markers.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    wchar_t path[MAX_PATH + 16];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return 1;
    lstrcatW(path, L".started");
    const HANDLE marker = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (marker == INVALID_HANDLE_VALUE) return 1;
    const wchar_t* line = GetCommandLineW();
    char text[4096];
    const int size = WideCharToMultiByte(CP_UTF8, 0, line, -1, text, sizeof text, nullptr, nullptr);
    DWORD written = 0;
    if (size > 1) WriteFile(marker, text, static_cast<DWORD>(size - 1), &written, nullptr);
    CloseHandle(marker);
    return 0;
}
