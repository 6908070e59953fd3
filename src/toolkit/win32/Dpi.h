// The dots per inch of the screen a window is on. The per-monitor functions came with later
// versions of Windows 10 (Wine has them too); they are looked up at run time, and older
// systems are answered with the screen's DPI, which is then the same for every window.
#pragma once

#include <windows.h>

#include "toolkit/Scaling.h"

namespace kivra::ui::win32 {

// The DPI the system lays its own metrics out in (the primary monitor's at log-on).
int SystemDpi();

// The DPI of the window's monitor as the window sees it.
int WindowDpi(HWND window);

// The DPI of a monitor as this thread sees it: the monitor's own when the thread is aware of
// each monitor's DPI (else `placed`'s window DPI when given), the system DPI otherwise, which
// is what such a thread's pixels are scaled from.
int MonitorDpi(HMONITOR monitor, HWND placed = nullptr);

// AdjustWindowRectEx for a window at the given DPI (its frame grows with the DPI too).
void AdjustFrameForDpi(RECT& rect, DWORD style, DWORD exStyle, int dpi);

// The system's message font and menu font at the given DPI.
LOGFONTW MessageFontForDpi(int dpi);
LOGFONTW MenuFontForDpi(int dpi);

// A system metric (SM_CXSMICON...) at the given DPI.
int SystemMetricForDpi(int index, int dpi);

}  // namespace kivra::ui::win32
