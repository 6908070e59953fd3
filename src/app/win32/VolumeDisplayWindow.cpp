#include "app/win32/VolumeDisplayWindow.h"

#include <algorithm>

#include "app/PowerCountdown.h"
#include "platform/win32/MessageBoundary.h"
#include "platform/win32/WideText.h"
#include "toolkit/Scaling.h"
#include "toolkit/win32/Dpi.h"
#include "toolkit/win32/GuiResources.h"

namespace kivra::win32 {
namespace {

// Sizes in pixels at 96 DPI: a line of text readable from a sofa above a bar as wide as it.
constexpr int kPadding = 18;
constexpr int kTextHeight = 48;
constexpr int kFontHeight = 36;
constexpr int kGap = 10;
constexpr int kBarHeight = 26;
constexpr int kBorder = 2;
constexpr int kHeight = kPadding + kTextHeight + kGap + kBarHeight + kPadding;
constexpr int kHintHeight = 30;  // the smaller line under the bar, when there is one
constexpr int kHintFontHeight = 22;
constexpr BYTE kOpacity = 215;  // of 255

// Posted to the window by the keyboard hook: a key was pressed while it showed.
constexpr UINT kKeyPressed = WM_APP + 1;
// Posted by the hook once the last swallowed key is released after the window went.
constexpr UINT kKeysReleased = WM_APP + 2;

// The one window whose keys the low-level hook watches, the hook, and the keys it swallows.
HWND g_keyWindow = nullptr;
HHOOK g_keyHook = nullptr;
kivra::CancellingKeys g_cancellingKeys;

constexpr DWORD kExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT | WS_EX_LAYERED;

struct Palette {
    COLORREF face, text, track, fill, border;
};

Palette PaletteOf(const std::optional<ui::ColorScheme>& colors) {
    using ui::win32::AsColorRef;
    if (colors)
        return {AsColorRef(colors->face), AsColorRef(colors->text), AsColorRef(colors->field),
                AsColorRef(colors->accent), AsColorRef(colors->accent)};
    return {GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_3DFACE),
            GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_3DSHADOW)};
}

void Frame(HDC dc, RECT rect, int thickness, COLORREF color) {
    const UniqueGdiObject brush(CreateSolidBrush(color));
    for (int i = 0; i < thickness; ++i) {
        FrameRect(dc, &rect, static_cast<HBRUSH>(brush.get()));
        InflateRect(&rect, -1, -1);
    }
}

}  // namespace

VolumeDisplayWindow::~VolumeDisplayWindow() {
    watchKeys(false);
    if (window_) DestroyWindow(window_);
}

// The hook runs only while the window shows, so an idle program watches no keys. The key is
// only noted here, in the hook, and handled in the window's own message: a hook must return at
// once.
void VolumeDisplayWindow::watchKeys(bool on) {
    if (on && !g_keyHook && onKey && window_) {
        g_keyHook = SetWindowsHookExW(WH_KEYBOARD_LL, KeyboardHook, GetModuleHandleW(nullptr), 0);
        if (g_keyHook) g_keyWindow = window_;
    } else if (!on && g_keyHook && g_keyWindow == window_) {
        UnhookWindowsHookEx(g_keyHook);
        g_keyHook = nullptr;
        g_keyWindow = nullptr;
    }
}

// The hook stays while a swallowed key is held, after the window has gone: its release is
// swallowed too.
LRESULT CALLBACK VolumeDisplayWindow::KeyboardHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && g_keyWindow) {
        const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        const bool down = wParam == WM_KEYDOWN || wParam == WM_SYSKEYDOWN;
        const bool shows = IsWindowVisible(g_keyWindow) != FALSE;
        switch (g_cancellingKeys.key(key->vkCode, down, (key->flags & LLKHF_INJECTED) != 0, shows)) {
            case CancellingKeys::Verdict::Pass: break;
            case CancellingKeys::Verdict::Cancel:
                PostMessageW(g_keyWindow, kKeyPressed, 0, 0);
                return 1;  // the cancelling key does nothing else
            case CancellingKeys::Verdict::Swallow:
                if (!shows && !g_cancellingKeys.holding()) PostMessageW(g_keyWindow, kKeysReleased, 0, 0);
                return 1;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

bool VolumeDisplayWindow::create() {
    ui::win32::RegisterWindowClass(className_, Procedure, nullptr);
    // A window that answers clicks must not let them through.
    const DWORD exStyle = onClick ? kExStyle & ~WS_EX_TRANSPARENT : kExStyle;
    window_ = CreateWindowExW(exStyle, className_, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                              GetModuleHandleW(nullptr), this);
    if (!window_) return false;
    // A layered window stays invisible until its opacity is set; where that is refused, a plain
    // opaque window is better than none.
    if (!SetLayeredWindowAttributes(window_, 0, kOpacity, LWA_ALPHA))
        SetWindowLongPtrW(window_, GWL_EXSTYLE, exStyle & ~WS_EX_LAYERED);
    return true;
}

void VolumeDisplayWindow::show(const VolumeView& view) {
    if (!window_ && !create()) return;
    // The text is also the window's title, for screen readers and tools.
    if (view.text != view_.text || view.hint != view_.hint) {
        const std::string title = view.hint.empty() ? view.text : view.text + " " + view.hint;
        SetWindowTextW(window_, Wide(title).c_str());
    }
    view_ = view;
    place();
    // A display already up is repainted once the press has been handled, off its way.
    if (IsWindowVisible(window_))
        InvalidateRect(window_, nullptr, FALSE);
    else
        ShowWindow(window_, SW_SHOWNOACTIVATE);
    watchKeys(true);
}

void VolumeDisplayWindow::hide() {
    if (!g_cancellingKeys.holding()) watchKeys(false);
    if (window_) ShowWindow(window_, SW_HIDE);
}

// Centred near the bottom of the work area of the monitor the user is looking at, which is
// the one holding the foreground window.
void VolumeDisplayWindow::place() {
    const HWND foreground = GetForegroundWindow();
    const HMONITOR monitor = MonitorFromWindow(foreground, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) SystemParametersInfoW(SPI_GETWORKAREA, 0, &info.rcWork, 0);
    const RECT& work = info.rcWork;

    const int dpi = ui::win32::MonitorDpi(monitor, window_);
    if (dpi != dpi_ || !font_) {
        dpi_ = dpi;
        font_ = ui::win32::CreateGuiFont(kFontHeight, dpi_, /*bold=*/true);  // scaled by the DPI
        hintFont_ = ui::win32::CreateGuiFont(kHintFontHeight, dpi_, /*bold=*/false);
    }
    const int workWidth = work.right - work.left;
    const int workHeight = work.bottom - work.top;
    const int width = std::min(ui::ScalePixels(width_, dpi_), workWidth);
    const int fullHeight = view_.hint.empty() ? kHeight : kHeight + kHintHeight;
    const int height = std::min(ui::ScalePixels(fullHeight, dpi_), workHeight);
    const int x = work.left + (workWidth - width) / 2;
    const int y = std::max(static_cast<int>(work.top), static_cast<int>(work.bottom) - height - workHeight / 10);
    // Above every other topmost window, the open remote menu included, without activation;
    // a display that is up, in place and on top is left alone: it answers every press.
    RECT current{};
    GetWindowRect(window_, &current);
    const bool inPlace = current.left == x && current.top == y && current.right - current.left == width &&
                         current.bottom - current.top == height;
    if (!inPlace || !IsWindowVisible(window_) || GetTopWindow(nullptr) != window_)
        SetWindowPos(window_, HWND_TOPMOST, x, y, width, height, SWP_NOACTIVATE);
}

void VolumeDisplayWindow::paint(HDC target, const RECT& client) const {
    const int width = client.right - client.left;
    // Drawn whole off screen and copied in one go: an update in place never flickers.
    const ui::win32::BufferedPaint buffer(target, client);
    const HDC dc = buffer.dc();
    const Palette palette = PaletteOf(view_.colors);
    const auto scaled = [this](int value) { return ui::ScalePixels(value, dpi_); };

    ui::win32::Fill(dc, client, palette.face);
    Frame(dc, client, scaled(kBorder), palette.border);

    RECT textArea{scaled(kPadding), scaled(kPadding), width - scaled(kPadding), scaled(kPadding + kTextHeight)};
    const HGDIOBJ previousFont = SelectObject(dc, font_ ? font_.get() : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, palette.text);
    const std::wstring text = Wide(view_.text);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textArea,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, previousFont);

    const RECT track{scaled(kPadding), textArea.bottom + scaled(kGap), width - scaled(kPadding),
                     textArea.bottom + scaled(kGap + kBarHeight)};
    ui::win32::Fill(dc, track, palette.track);
    const int percent = std::clamp(view_.percent, 0, 100);
    RECT filled = track;
    filled.right = track.left + (track.right - track.left) * percent / 100;
    if (filled.right > filled.left) ui::win32::Fill(dc, filled, palette.fill);
    Frame(dc, track, 1, palette.border);

    if (view_.hint.empty()) return;
    RECT hintArea{scaled(kPadding), track.bottom + scaled(kGap / 2), width - scaled(kPadding),
                  track.bottom + scaled(kGap / 2 + kHintHeight)};
    SelectObject(dc, hintFont_ ? hintFont_.get() : GetStockObject(DEFAULT_GUI_FONT));
    const std::wstring hint = Wide(view_.hint);
    DrawTextW(dc, hint.c_str(), static_cast<int>(hint.size()), &hintArea,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, previousFont);
}

LRESULT CALLBACK VolumeDisplayWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = ui::win32::WindowOwner<VolumeDisplayWindow>(window, message, lParam);
    switch (message) {
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        case WM_NCHITTEST: return self && self->onClick ? HTCLIENT : HTTRANSPARENT;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            // Taken without activating the window: the focus stays where it was.
            if (self && self->onClick) Guarded([&] { self->onClick(); });
            return 0;
        case WM_ERASEBKGND: return 1;  // the paint covers every pixel
        case WM_PAINT: {
            PAINTSTRUCT ps;
            const HDC dc = BeginPaint(window, &ps);
            if (self) {
                RECT client;
                GetClientRect(window, &client);
                Guarded([&] { self->paint(dc, client); });
            }
            EndPaint(window, &ps);
            return 0;
        }
        case kKeyPressed:
            if (self && self->onKey && IsWindowVisible(window)) Guarded([&] { self->onKey(); });
            return 0;
        case kKeysReleased:
            if (self && !IsWindowVisible(window) && !g_cancellingKeys.holding()) self->watchKeys(false);
            return 0;
        case WM_NCDESTROY:
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            if (self) self->window_ = nullptr;
            break;
        default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace kivra::win32
