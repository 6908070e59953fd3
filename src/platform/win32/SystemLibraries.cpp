#include "platform/win32/SystemLibraries.h"

#include <string>

#include "platform/LibraryLoading.h"
#include "platform/win32/WideText.h"

namespace kivra::win32 {

namespace {

// The real loader. The search flags are looked up once: SetDefaultDllDirectories came with
// Windows 8, and with KB2533623 for Windows 7.
class Win32LibraryLoader : public LibraryLoader {
public:
    bool hasSearchFlags() override { return setDefaultDllDirectories_ != nullptr; }
    void searchSystemFolderOnly() override { setDefaultDllDirectories_(LOAD_LIBRARY_SEARCH_SYSTEM32); }
    void dropCurrentDirectory() override { SetDllDirectoryW(L""); }
    ModuleHandle loadFromSystemFolder(const std::string& name) override {
        return Handle(LoadLibraryExW(Wide(name).c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    }
    ModuleHandle loadPath(const std::string& path) override { return Handle(LoadLibraryW(Wide(path).c_str())); }
    ModuleHandle loadByName(const std::string& name) override { return Handle(LoadLibraryW(Wide(name).c_str())); }
    std::string systemDirectory() override {
        wchar_t folder[MAX_PATH];
        const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) return {};
        return Narrow(folder, length) + "\\";
    }

private:
    using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
    static ModuleHandle Handle(HMODULE module) { return reinterpret_cast<ModuleHandle>(module); }
    const SetDefaultDllDirectoriesFunction setDefaultDllDirectories_ =
        reinterpret_cast<SetDefaultDllDirectoriesFunction>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
};

Win32LibraryLoader& Loader() {
    static Win32LibraryLoader loader;
    return loader;
}

}  // namespace

void RestrictLibrarySearch() { kivra::RestrictLibrarySearch(Loader()); }

HMODULE SystemLibrary(const wchar_t* name) {
    return reinterpret_cast<HMODULE>(LoadSystemLibrary(Loader(), Narrow(name, lstrlenW(name))));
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

BOOL WTSQuerySessionInformationW(HANDLE server, DWORD session, WTS_INFO_CLASS what, wchar_t** buffer, DWORD* size) {
    KIVRA_LATE_FUNCTION(kWtsapi32, WTSQuerySessionInformationW);
    return function ? function(server, session, what, buffer, size) : FALSE;
}

void WTSFreeMemory(void* memory) {
    KIVRA_LATE_FUNCTION(kWtsapi32, WTSFreeMemory);
    if (function && memory) function(memory);
}

#undef KIVRA_LATE_FUNCTION

}  // namespace late

}  // namespace kivra::win32
