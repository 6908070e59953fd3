// The DPI a window of this program should be drawn at on a given monitor.
#pragma once

#include <windows.h>

namespace kivra::win32 {

// A thread aware of each monitor's DPI gets that monitor's DPI (GetDpiForMonitor, else
// GetDpiForWindow of `placed` when given); any other thread gets the system DPI from
// GetDeviceCaps, which is what its pixels are scaled from. The newer functions are looked up
// at run time, so the program still runs on systems that lack them.
UINT MonitorDpi(HMONITOR monitor, HWND placed = nullptr);

// value (in pixels at 96 DPI) at the given DPI.
inline int Scaled(int value, UINT dpi) { return MulDiv(value, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI); }

}  // namespace kivra::win32
