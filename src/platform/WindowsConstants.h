// Windows' own numbers that portable code hands to the platform services: show commands,
// messages, system commands and special folders. Defined once here, since portable code does
// not see <windows.h>.
#pragma once

#include <cstdint>

namespace kivra {

// ShowWindow / ShellExecute show commands (SW_*).
inline constexpr int kSwHide = 0;
inline constexpr int kSwShowNormal = 1;
inline constexpr int kSwShowNoActivate = 4;
inline constexpr int kSwShow = 5;
inline constexpr int kSwMinimize = 6;
inline constexpr int kSwRestore = 9;

// Window messages (WM_*).
inline constexpr unsigned kWmClose = 16;
inline constexpr unsigned kWmSysCommand = 0x0112;
inline constexpr unsigned kWmEndSession = 0x0016;
// The lParam of WM_ENDSESSION when an installer or Windows Update (the Restart Manager) asks
// the program to close while the session goes on (ENDSESSION_CLOSEAPP).
inline constexpr std::intptr_t kEndSessionCloseApp = 0x1;
inline constexpr unsigned kWmLButtonDblClk = 515;
inline constexpr unsigned kWmRButtonDown = 516;
inline constexpr unsigned kWmWtsSessionChange = 0x02B1;

// System commands (SC_*), the wParam of WM_SYSCOMMAND.
inline constexpr std::uintptr_t kScMinimize = 0xF020;
inline constexpr std::uintptr_t kScScreenSave = 0xF140;
inline constexpr std::uintptr_t kScMonitorPower = 0xF170;

// The SC_MONITORPOWER parameter that turns the display on.
inline constexpr std::intptr_t kMonitorOn = -1;

// AllowSetForegroundWindow's "any process" (ASFW_ANY).
inline constexpr std::uint32_t kAnyProcess = 0xFFFFFFFFu;

// Special folders (CSIDL_*).
inline constexpr int kCsidlDesktop = 0;   // "Мой компьютер"
inline constexpr int kCsidlPersonal = 5;  // "Мои документы"

// Virtual keys the menu page's tree answers to (VK_*).
inline constexpr unsigned kVkInsert = 0x2D;
inline constexpr unsigned kVkDelete = 0x2E;
inline constexpr unsigned kVkLeft = 0x25;
inline constexpr unsigned kVkUp = 0x26;
inline constexpr unsigned kVkRight = 0x27;
inline constexpr unsigned kVkDown = 0x28;
inline constexpr unsigned kVkF2 = 0x71;

}  // namespace kivra
