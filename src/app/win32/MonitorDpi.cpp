#include "app/win32/MonitorDpi.h"

namespace kivra::win32 {
namespace {

constexpr int kAwarenessPerMonitor = 2;         // DPI_AWARENESS_PER_MONITOR_AWARE
constexpr int kProcessPerMonitorAware = 2;      // PROCESS_PER_MONITOR_DPI_AWARE
constexpr int kEffectiveDpi = 0;                // MDT_EFFECTIVE_DPI

using GetThreadDpiAwarenessContextFn = HANDLE(WINAPI*)();
using GetAwarenessFromDpiAwarenessContextFn = int(WINAPI*)(HANDLE);
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using GetProcessDpiAwarenessFn = HRESULT(WINAPI*)(HANDLE, int*);

template <typename Function>
Function Resolve(HMODULE module, const char* name) {
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

// Windows 10 and later (user32), Windows 8.1 and later (shcore). shcore is taken from the
// system folder only, and stays loaded: it is asked again at every showing.
struct DpiFunctions {
    GetThreadDpiAwarenessContextFn threadContext;
    GetAwarenessFromDpiAwarenessContextFn awarenessOf;
    GetDpiForWindowFn forWindow;
    GetDpiForMonitorFn forMonitor;
    GetProcessDpiAwarenessFn processAwareness;
};

const DpiFunctions& Functions() {
    static const DpiFunctions functions = [] {
        const HMODULE user32 = GetModuleHandleW(L"user32.dll");
        const HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return DpiFunctions{
            Resolve<GetThreadDpiAwarenessContextFn>(user32, "GetThreadDpiAwarenessContext"),
            Resolve<GetAwarenessFromDpiAwarenessContextFn>(user32, "GetAwarenessFromDpiAwarenessContext"),
            Resolve<GetDpiForWindowFn>(user32, "GetDpiForWindow"),
            Resolve<GetDpiForMonitorFn>(shcore, "GetDpiForMonitor"),
            Resolve<GetProcessDpiAwarenessFn>(shcore, "GetProcessDpiAwareness"),
        };
    }();
    return functions;
}

bool AwareOfEachMonitor(const DpiFunctions& f) {
    if (f.threadContext && f.awarenessOf) return f.awarenessOf(f.threadContext()) == kAwarenessPerMonitor;
    int awareness = 0;
    return f.processAwareness && SUCCEEDED(f.processAwareness(nullptr, &awareness)) &&
           awareness == kProcessPerMonitorAware;
}

UINT SystemDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

}  // namespace

UINT MonitorDpi(HMONITOR monitor, HWND placed) {
    const DpiFunctions& f = Functions();
    if (AwareOfEachMonitor(f)) {
        UINT x = 0, y = 0;
        if (f.forMonitor && monitor && SUCCEEDED(f.forMonitor(monitor, kEffectiveDpi, &x, &y)) && y > 0) return y;
        if (f.forWindow && placed) {
            if (const UINT dpi = f.forWindow(placed)) return dpi;
        }
    }
    return SystemDpi();
}

}  // namespace kivra::win32
