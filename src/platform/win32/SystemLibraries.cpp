#include "platform/win32/SystemLibraries.h"

#include <string>

namespace kivra::win32 {

void RestrictLibrarySearch() {
    // SetDefaultDllDirectories came with Windows 8 (and KB2533623 for 7): looked up at run time.
    using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
    const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    const auto setDefaultDllDirectories = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
        reinterpret_cast<void*>(GetProcAddress(kernel32, "SetDefaultDllDirectories")));
    if (setDefaultDllDirectories) setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Older systems: at least the current directory leaves the search.
    SetDllDirectoryW(L"");
    // The visual styles draw with msimg32, which uxtheme loads late by bare name, and a late
    // load of a system DLL may still look in the program's folder (Windows 7 without its
    // search update, Wine). Loaded from the system folder now, it is found already loaded.
    SystemLibrary(L"msimg32.dll");
}

HMODULE SystemLibrary(const wchar_t* name) {
    const HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module || GetLastError() != ERROR_INVALID_PARAMETER) return module;
    // A system without the search flags: the full path says where.
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    return LoadLibraryW((std::wstring(folder, length) + L"\\" + name).c_str());
}

namespace late {
namespace {

constexpr wchar_t kComctl32[] = L"comctl32.dll";  // version 6, as the manifest asks
constexpr wchar_t kWinmm[] = L"winmm.dll";
constexpr wchar_t kWtsapi32[] = L"wtsapi32.dll";

}  // namespace

// Each function is looked up once; the library stays loaded from then on.
#define KIVRA_LATE_FUNCTION(library, name) \
    static const auto function = SystemFunction<decltype(&::name)>(library, #name)

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls) {
    KIVRA_LATE_FUNCTION(kComctl32, InitCommonControlsEx);
    return function ? function(controls) : FALSE;
}

BOOL SetWindowSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR data) {
    KIVRA_LATE_FUNCTION(kComctl32, SetWindowSubclass);
    return function ? function(window, procedure, id, data) : FALSE;
}

BOOL RemoveWindowSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id) {
    KIVRA_LATE_FUNCTION(kComctl32, RemoveWindowSubclass);
    return function ? function(window, procedure, id) : FALSE;
}

LRESULT DefSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    KIVRA_LATE_FUNCTION(kComctl32, DefSubclassProc);
    return function ? function(window, message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

MMRESULT waveOutOpen(HWAVEOUT* device, UINT id, const WAVEFORMATEX* format, DWORD_PTR callback,
                     DWORD_PTR instance, DWORD flags) {
    KIVRA_LATE_FUNCTION(kWinmm, waveOutOpen);
    return function ? function(device, id, format, callback, instance, flags) : MMSYSERR_NODRIVER;
}

MMRESULT waveOutClose(HWAVEOUT device) {
    KIVRA_LATE_FUNCTION(kWinmm, waveOutClose);
    return function ? function(device) : MMSYSERR_NODRIVER;
}

MMRESULT waveOutGetDevCapsW(UINT_PTR id, WAVEOUTCAPSW* caps, UINT size) {
    KIVRA_LATE_FUNCTION(kWinmm, waveOutGetDevCapsW);
    return function ? function(id, caps, size) : MMSYSERR_NODRIVER;
}

MMRESULT waveOutGetVolume(HWAVEOUT device, DWORD* volume) {
    KIVRA_LATE_FUNCTION(kWinmm, waveOutGetVolume);
    return function ? function(device, volume) : MMSYSERR_NODRIVER;
}

MMRESULT waveOutSetVolume(HWAVEOUT device, DWORD volume) {
    KIVRA_LATE_FUNCTION(kWinmm, waveOutSetVolume);
    return function ? function(device, volume) : MMSYSERR_NODRIVER;
}

MCIERROR mciSendStringW(const wchar_t* command, wchar_t* answer, UINT answerLength, HWND callback) {
    KIVRA_LATE_FUNCTION(kWinmm, mciSendStringW);
    return function ? function(command, answer, answerLength, callback) : MCIERR_DEVICE_NOT_INSTALLED;
}

BOOL WTSRegisterSessionNotification(HWND window, DWORD flags) {
    KIVRA_LATE_FUNCTION(kWtsapi32, WTSRegisterSessionNotification);
    return function ? function(window, flags) : FALSE;
}

BOOL WTSUnRegisterSessionNotification(HWND window) {
    KIVRA_LATE_FUNCTION(kWtsapi32, WTSUnRegisterSessionNotification);
    return function ? function(window) : FALSE;
}

#undef KIVRA_LATE_FUNCTION

}  // namespace late

}  // namespace kivra::win32
