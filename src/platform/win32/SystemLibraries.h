// DLLs that are not among Windows' known DLLs, taken from the system folder only. Windows looks
// in the program's folder first, and a program that is run from a Downloads folder and starts
// at every logon must not run code that someone else put beside it. So the search is
// restricted first thing, and such DLLs stay out of the import table: they are loaded here,
// after the restriction, through these functions.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <mmsystem.h>
#include <wtsapi32.h>

namespace kivra::win32 {

// Restricts this process's DLL search to the system folder, and takes the DLLs that system
// DLLs load late by bare name from there. The first thing the program does. The rules, and
// those for a system without the search flags, are in platform/LibraryLoading.h.
void RestrictLibrarySearch();

// The DLL of that bare name from the system folder (comctl32 through the manifest); null when
// it is missing. Each call takes a reference of its own.
HMODULE SystemLibrary(const wchar_t* name);

// A function of such a DLL; null when the DLL or the function is missing.
template <class Function>
Function SystemFunction(const wchar_t* library, const char* name) {
    const HMODULE module = SystemLibrary(library);
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

// The functions of comctl32, winmm and wtsapi32 the program uses, looked up on their first call. A
// missing function fails the way the call itself fails.
namespace late {
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls);
BOOL SetWindowSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR data);
BOOL RemoveWindowSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id);
LRESULT DefSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

MMRESULT waveOutOpen(HWAVEOUT* device, UINT id, const WAVEFORMATEX* format, DWORD_PTR callback,
                     DWORD_PTR instance, DWORD flags);
MMRESULT waveOutClose(HWAVEOUT device);
MMRESULT waveOutGetDevCapsW(UINT_PTR id, WAVEOUTCAPSW* caps, UINT size);
MMRESULT waveOutGetVolume(HWAVEOUT device, DWORD* volume);
MMRESULT waveOutSetVolume(HWAVEOUT device, DWORD volume);
MCIERROR mciSendStringW(const wchar_t* command, wchar_t* answer, UINT answerLength, HWND callback);

BOOL WTSRegisterSessionNotification(HWND window, DWORD flags);
BOOL WTSUnRegisterSessionNotification(HWND window);
BOOL WTSQuerySessionInformationW(HANDLE server, DWORD session, WTS_INFO_CLASS what, wchar_t** buffer, DWORD* size);
void WTSFreeMemory(void* memory);
}  // namespace late

}  // namespace kivra::win32
