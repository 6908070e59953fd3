#include "toolkit/win32/Dpi.h"

#include <cstddef>

#include "platform/win32/SystemLibraries.h"

namespace kivra::ui::win32 {

namespace {

// The DPI functions came with later versions of Windows: looked up at run time.
template <typename Function>
Function User32Function(const char* name) {
    return kivra::win32::SystemFunction<Function>(L"user32.dll", name);
}

int ScreenDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : kDesignDpi;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kDesignDpi;
}

NONCLIENTMETRICSW SystemMetricsAt(int dpi) {
    using ForDpi = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
    static const auto forDpi = User32Function<ForDpi>("SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (forDpi && forDpi(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0, static_cast<UINT>(dpi))) return metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) {
        // Systems before Vista know the structure without its last field.
        metrics.cbSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0);
    }
    // The system answered for its own DPI: the fonts follow the window's.
    const int system = SystemDpi();
    if (dpi != system) {
        metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, dpi, system);
        metrics.lfMenuFont.lfHeight = MulDiv(metrics.lfMenuFont.lfHeight, dpi, system);
    }
    return metrics;
}

}  // namespace

int SystemDpi() {
    using GetDpiForSystemFunction = UINT(WINAPI*)();
    static const int dpi = [] {
        const auto forSystem = User32Function<GetDpiForSystemFunction>("GetDpiForSystem");
        const int answered = forSystem ? static_cast<int>(forSystem()) : 0;
        return answered > 0 ? answered : ScreenDpi();
    }();
    return dpi;
}

int WindowDpi(HWND window) {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto forWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    const int dpi = forWindow && window ? static_cast<int>(forWindow(window)) : 0;
    return dpi > 0 ? dpi : SystemDpi();
}

int MonitorDpi(HMONITOR monitor, HWND placed) {
    using ThreadContext = HANDLE(WINAPI*)();
    using AwarenessOf = int(WINAPI*)(HANDLE);
    using ProcessAwareness = HRESULT(WINAPI*)(HANDLE, int*);
    using ForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    constexpr int kPerMonitorAware = 2;  // DPI_AWARENESS_PER_MONITOR_AWARE, PROCESS_PER_MONITOR_DPI_AWARE
    constexpr int kEffectiveDpi = 0;     // MDT_EFFECTIVE_DPI
    static const auto threadContext = User32Function<ThreadContext>("GetThreadDpiAwarenessContext");
    static const auto awarenessOf = User32Function<AwarenessOf>("GetAwarenessFromDpiAwarenessContext");
    // shcore (Windows 8.1 on) is not a known DLL: taken from the system folder only.
    static const auto processAwareness =
        kivra::win32::SystemFunction<ProcessAwareness>(L"shcore.dll", "GetProcessDpiAwareness");
    static const auto forMonitor = kivra::win32::SystemFunction<ForMonitor>(L"shcore.dll", "GetDpiForMonitor");

    int awareness = 0;
    const bool perMonitor = threadContext && awarenessOf
                                ? awarenessOf(threadContext()) == kPerMonitorAware
                                : processAwareness && SUCCEEDED(processAwareness(nullptr, &awareness)) &&
                                      awareness == kPerMonitorAware;
    if (!perMonitor) return SystemDpi();
    UINT x = 0, y = 0;
    if (forMonitor && monitor && SUCCEEDED(forMonitor(monitor, kEffectiveDpi, &x, &y)) && y > 0)
        return static_cast<int>(y);
    return placed ? WindowDpi(placed) : SystemDpi();
}

void AdjustFrameForDpi(RECT& rect, DWORD style, DWORD exStyle, int dpi) {
    using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto adjust = User32Function<AdjustForDpi>("AdjustWindowRectExForDpi");
    if (adjust && adjust(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi))) return;
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

LOGFONTW MessageFontForDpi(int dpi) { return SystemMetricsAt(dpi).lfMessageFont; }

LOGFONTW MenuFontForDpi(int dpi) { return SystemMetricsAt(dpi).lfMenuFont; }

int SystemMetricForDpi(int index, int dpi) {
    using MetricForDpi = int(WINAPI*)(int, UINT);
    static const auto forDpi = User32Function<MetricForDpi>("GetSystemMetricsForDpi");
    if (forDpi) return forDpi(index, static_cast<UINT>(dpi));
    return MulDiv(GetSystemMetrics(index), dpi, SystemDpi());
}

}  // namespace kivra::ui::win32
