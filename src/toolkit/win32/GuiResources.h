// Shared pieces of the Win32 toolkit: the controls' font, the program icon, window classes
// and the theme switch.
#pragma once

#include <windows.h>

#include "platform/win32/Handles.h"
#include "toolkit/Controls.h"

namespace kivra::ui::win32 {

using kivra::win32::UniqueGdiObject;

// The system's message font (Tahoma or Segoe UI at about 8 to 9 points) at the given DPI.
UniqueGdiObject CreateMessageFont(int dpi);

// A font of the same face, height given in pixels of the given DPI (a big button's caption).
UniqueGdiObject CreateGuiFont(int pixelHeight, int dpi, bool bold = false);

// The program icon from the resources (resource 1), large or small, at the system's DPI;
// shared, never released.
HICON ProgramIcon(bool small);

// The program icon at a size in pixels, made for its owner (release it with DestroyIcon).
HICON CreateProgramIcon(int size);

// Registers a window class once per process; the background brush may be null.
void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HBRUSH background, UINT style = 0);

// The object a window of such a class belongs to: given as CreateWindowEx's last argument, kept
// in the window's user data from WM_NCCREATE on (messages arrive before CreateWindowEx returns).
// Null for the few messages that come before WM_NCCREATE.
template <class Owner>
Owner* WindowOwner(HWND window, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* owner = static_cast<Owner*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
        return owner;
    }
    return reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Drawing goes to a bitmap of the area first and reaches the target in one copy when this
// ends, so that repainting, scrolling or an update in place never shows a half-drawn state.
// Where no bitmap can be made, dc() is the target itself.
class BufferedPaint {
public:
    BufferedPaint(HDC target, const RECT& area);
    ~BufferedPaint();
    BufferedPaint(const BufferedPaint&) = delete;
    BufferedPaint& operator=(const BufferedPaint&) = delete;
    HDC dc() const { return previous_ ? dc_ : target_; }

private:
    HDC target_;
    RECT area_;
    HDC dc_;
    UniqueGdiObject bitmap_;
    HGDIOBJ previous_ = nullptr;
};

// Fills the area with a plain colour (no brush to make).
void Fill(HDC dc, const RECT& area, COLORREF color);

// Switches visual styles off for a control (the scheme's colours are then honoured) or back on.
void SetThemed(HWND control, bool themed);

// A child window at the given place; its peer gives it its font.
HWND CreateChild(const wchar_t* windowClass, const wchar_t* text, DWORD style, DWORD exStyle, HWND parent, Rect at,
                 void* createParam = nullptr);

// Colour values of the scheme are 0x00BBGGRR, as COLORREF is.
inline COLORREF AsColorRef(std::uint32_t color) {
    return static_cast<COLORREF>(color & 0x00FFFFFF);
}

}  // namespace kivra::ui::win32
