#include "platform/win32/Win32Processes.h"

#include <windows.h>

#include <algorithm>

#include "platform/win32/Handles.h"
#include "platform/win32/WideText.h"

namespace kivra::win32 {
namespace {

HWND AsHwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }

struct ChildSearch {
    DWORD owner = 0;
    std::vector<std::uint32_t> processes;
};

BOOL CALLBACK AddChildProcess(HWND child, LPARAM context) {
    auto& search = *reinterpret_cast<ChildSearch*>(context);
    DWORD process = 0;
    GetWindowThreadProcessId(child, &process);
    if (process != 0 && process != search.owner &&
        std::find(search.processes.begin(), search.processes.end(), process) == search.processes.end())
        search.processes.push_back(process);
    return TRUE;
}

BOOL CALLBACK AddTopWindow(HWND window, LPARAM context) {
    if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER) != nullptr) return TRUE;
    wchar_t title[256];
    const int length = GetWindowTextW(window, title, 256);
    if (length <= 0) return TRUE;
    reinterpret_cast<std::vector<Processes::TopWindow>*>(context)->push_back(
        {reinterpret_cast<WindowHandle>(window), Narrow(title, static_cast<std::size_t>(length))});
    return TRUE;
}

}  // namespace

std::uint32_t Win32Processes::processOf(WindowHandle window) {
    DWORD process = 0;
    if (window == 0 || !GetWindowThreadProcessId(AsHwnd(window), &process)) return 0;
    return process;
}

// The limited right is all QueryFullProcessImageName needs, and a process of a higher
// integrity level (a program run as administrator) grants it to a standard one.
std::string Win32Processes::imagePath(std::uint32_t processId) {
    if (processId == 0) return {};
    const UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process) return {};
    wchar_t path[MAX_PATH * 2];
    DWORD length = MAX_PATH * 2;
    if (!QueryFullProcessImageNameW(process.get(), 0, path, &length)) return {};
    return Narrow(path, length);
}

std::vector<std::uint32_t> Win32Processes::childProcesses(WindowHandle window) {
    ChildSearch search;
    GetWindowThreadProcessId(AsHwnd(window), &search.owner);
    EnumChildWindows(AsHwnd(window), &AddChildProcess, reinterpret_cast<LPARAM>(&search));
    return search.processes;
}

// EnumWindows goes through the top-level windows in the z-order, the one in front first.
std::vector<Processes::TopWindow> Win32Processes::topWindows() {
    std::vector<TopWindow> windows;
    EnumWindows(&AddTopWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

}  // namespace kivra::win32
