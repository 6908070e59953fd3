// The realised window of a Form: a top-level window with a fixed client size that owns the
// child windows of the form's controls and carries the form's life-cycle events, timers,
// menus and dialogs.
#pragma once

#include <windows.h>

#include <optional>
#include <unordered_map>
#include <vector>

#include "toolkit/Form.h"
#include "toolkit/Scaling.h"
#include "toolkit/win32/GuiResources.h"
#include "toolkit/win32/Win32Toolkit.h"

namespace kivra::ui::win32 {

class ChildPeer;

class FormWindow : public FormPeer {
public:
    FormWindow(Form& form, HWND owner, FormRole role);
    ~FormWindow() override;  // destroys the window if it still exists, without calling the form
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    void sync() override;
    WindowHandle handle() const override { return reinterpret_cast<WindowHandle>(window_); }
    void show(int showCommand) override;
    void close() override;
    void post(unsigned message) override;
    HWND window() const { return window_; }

    // Creation, by Realize: the components, then the controls. The controls may come later
    // (RealizeWindow), at the latest at the first showing; the first call makes them.
    void realizeControls();
    void hookComponents();

    // Windows whose notifications go to a peer.
    void enroll(HWND window, ChildPeer* peer);
    void withdraw(HWND window);

    // The messages that child windows send to their parent: the form window and the page
    // containers hand them here. True when handled, with the result.
    bool childMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    const std::optional<ColorScheme>& scheme() const { return applied_; }
    HBRUSH faceBrush() const { return static_cast<HBRUSH>(faceBrush_.get()); }
    HBRUSH fieldBrush() const { return static_cast<HBRUSH>(fieldBrush_.get()); }
    // WM_CTLCOLORxxx in the scheme's colours; null without a scheme (the system's colours).
    HBRUSH schemeColors(UINT message, HDC dc) const;
    // Fills a container's background: the scheme's face colour or the system's.
    void paintBackground(HWND container, HDC dc);

    // The form is laid out in pixels of a 96-DPI screen and shown at the DPI of its monitor.
    int dpi() const { return dpi_; }
    int scaled(int pixels) const { return ScalePixels(pixels, dpi_); }
    Rect scaled(Rect logical) const { return ScaleRect(logical, dpi_); }
    // The system's message font at the form's DPI: the font of every control without its own.
    HFONT guiFont() const { return static_cast<HFONT>(guiFont_.get()); }

    // Keyboard navigation (KeyboardNavigation.cpp) for a message the loop is about to dispatch
    // to this form or one of its controls: Tab and Shift+Tab, Enter on a button, Ctrl+Tab
    // between pages. True when the message was handled (it must not be dispatched again).
    bool navigate(MSG& message);
    // The form whose window holds the given window, if any.
    static FormWindow* of(HWND window);

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void realizeChildren(Control& parent, HWND container, POINT logicalOffset);
    void realizeControl(Control& control, HWND container, Rect logical, Rect at);
    void applyDpi(int dpi, const RECT* suggested);
    void fitFrame(const RECT* suggested);
    bool switchPage(bool backwards);
    std::vector<HWND> tabOrder() const;
    bool moveFocus(bool backwards);
    void applyScheme();
    void armTimer(std::size_t index);
    ChildPeer* peerOf(HWND window) const;

    Form& form_;
    FormRole role_;
    HWND window_ = nullptr;
    bool ready_ = false;            // creation is over: messages may reach the form's handlers
    bool controlsRealized_ = false;
    std::unordered_map<HWND, ChildPeer*> peers_;
    std::optional<ColorScheme> applied_;
    UniqueGdiObject faceBrush_;
    UniqueGdiObject fieldBrush_;
    int dpi_ = kDesignDpi;
    UniqueGdiObject guiFont_;
};

}  // namespace kivra::ui::win32
