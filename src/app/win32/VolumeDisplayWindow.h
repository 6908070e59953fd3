// The on-screen volume level as a Win32 window: topmost, never activated, no taskbar button,
// clicks pass through it (the power countdown's are taken: a click cancels), half-transparent where layered windows work, near the bottom of the
// monitor that holds the foreground window and scaled with that monitor's DPI.
#pragma once

#include <windows.h>

#include <functional>

#include "app/VolumeDisplay.h"
#include "platform/win32/Handles.h"

namespace kivra::win32 {

class VolumeDisplayWindow : public VolumeSurface {
public:
    // The window class, for tools that look for the display.
    static constexpr const wchar_t* kClassName = L"KivraVolumeDisplay";

    // The power countdown uses a window of its own, wider for its longer lines.
    static constexpr const wchar_t* kCountdownClassName = L"KivraPowerCountdown";

    VolumeDisplayWindow() = default;
    // className: the window class, so that tools tell the displays apart; width in pixels at
    // 96 DPI.
    VolumeDisplayWindow(const wchar_t* className, int width) : className_(className), width_(width) {}
    VolumeDisplayWindow(const VolumeDisplayWindow&) = delete;
    VolumeDisplayWindow& operator=(const VolumeDisplayWindow&) = delete;
    ~VolumeDisplayWindow() override;

    // The window is made at the first showing and kept: later showings update it in place.
    void show(const VolumeView& view) override;
    void hide() override;

    // Set: while the window shows, a key pressed on the keyboard is taken from whatever window
    // has the focus and reported here instead (the countdown's cancel). Keys that programs
    // type, Kivra's own among them, pass.
    std::function<void()> onKey;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK KeyboardHook(int code, WPARAM wParam, LPARAM lParam);
    void watchKeys(bool on);
    bool create();
    void place();
    void paint(HDC target, const RECT& client) const;

    const wchar_t* className_ = kClassName;
    int width_ = 460;
    HWND window_ = nullptr;
    VolumeView view_;
    int dpi_ = 0;
    UniqueGdiObject font_;      // made for dpi_
    UniqueGdiObject hintFont_;  // made for dpi_
};

}  // namespace kivra::win32
