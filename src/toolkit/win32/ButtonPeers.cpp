#include "toolkit/win32/ButtonPeers.h"

#include <algorithm>

#include "platform/win32/WideText.h"
#include "platform/win32/SystemLibraries.h"
#include "toolkit/win32/FormWindow.h"

namespace kivra::ui::win32 {

using kivra::win32::Wide;

namespace {
// The blue of links on Windows; the system's "hot-tracking" colour is not that everywhere.
constexpr COLORREF kLinkColor = RGB(0, 102, 204);
}  // namespace

LabelPeer::LabelPeer(FormWindow& form, Label& label, HWND container, Rect at) : ChildPeer(form, label) {
    adopt(CreateChild(WC_STATICW, L"", SS_LEFT | SS_NOPREFIX, 0, container, at));
}

void LabelPeer::sync() {
    syncWindowText(window_, control_.caption());
    syncVisibility();
}

GroupBoxPeer::GroupBoxPeer(FormWindow& form, GroupBox& box, HWND container, Rect at) : ChildPeer(form, box) {
    adopt(CreateChild(WC_BUTTONW, L"", BS_GROUPBOX, 0, container, at));
    kivra::win32::late::SetWindowSubclass(window_, &GroupBoxPeer::paintInScheme, 1, reinterpret_cast<DWORD_PTR>(this));
}

GroupBoxPeer::~GroupBoxPeer() {
    if (IsWindow(window_)) kivra::win32::late::RemoveWindowSubclass(window_, &GroupBoxPeer::paintInScheme, 1);
}

LRESULT CALLBACK GroupBoxPeer::paintInScheme(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                             DWORD_PTR self) {
    auto* peer = reinterpret_cast<GroupBoxPeer*>(self);
    if (message == WM_PAINT && peer->form_.scheme()) {
        peer->paint();
        return 0;
    }
    return kivra::win32::late::DefSubclassProc(window, message, wParam, lParam);
}

void GroupBoxPeer::paint() {
    PAINTSTRUCT paintInfo;
    HDC dc = BeginPaint(window_, &paintInfo);
    RECT area{};
    GetClientRect(window_, &area);
    HGDIOBJ previousFont = SelectObject(dc, font());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    RECT frame = area;
    frame.top += metrics.tmHeight / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    const std::wstring caption = Wide(control_.caption());
    if (!caption.empty()) {
        SIZE extent{};
        GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
        const int left = form_.scaled(6);
        RECT label{left, 0, left + extent.cx + form_.scaled(4), metrics.tmHeight};
        FillRect(dc, &label, form_.faceBrush());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, AsColorRef(form_.scheme()->text));
        TextOutW(dc, form_.scaled(8), 0, caption.c_str(), static_cast<int>(caption.size()));
    }
    SelectObject(dc, previousFont);
    EndPaint(window_, &paintInfo);
}

void GroupBoxPeer::sync() {
    syncWindowText(window_, control_.caption());
    syncVisibility();
}

void GroupBoxPeer::schemeChanged() {
    // Visual styles draw the frame's caption in the theme's colour; the scheme's needs the classic look.
    SetThemed(window_, !form_.scheme());
}

ImagePeer::ImagePeer(FormWindow& form, Image& image, HWND container, Rect at) : ChildPeer(form, image) {
    adopt(CreateChild(WC_STATICW, L"", SS_ICON | SS_CENTERIMAGE | SS_REALSIZECONTROL, 0, container, at));
    loadIcon(std::min(at.width, at.height));
    SetWindowPos(window_, nullptr, at.x, at.y, at.width, at.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void ImagePeer::loadIcon(int size) {
    kivra::win32::UniqueIcon icon(CreateProgramIcon(size));
    SendMessageW(window_, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon.get()));
    icon_ = std::move(icon);  // the control shows the new icon before the old one goes
}

void ImagePeer::rescale() {
    ChildPeer::rescale();
    const Rect at = placement();
    loadIcon(std::min(at.width, at.height));
    SetWindowPos(window_, nullptr, at.x, at.y, at.width, at.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

ButtonPeer::ButtonPeer(FormWindow& form, Button& button, HWND container, Rect at)
    : ChildPeer(form, button), button_(button) {
    const bool drawn = button.kind() == ControlKind::SpeedButton || button.kind() == ControlKind::Link;
    adopt(CreateChild(WC_BUTTONW, L"", (drawn ? BS_OWNERDRAW : BS_PUSHBUTTON | BS_MULTILINE) | WS_TABSTOP | WS_GROUP,
                      0, container, at));
    if (button.kind() == ControlKind::Link) {
        makeLinkFont();
        kivra::win32::late::SetWindowSubclass(window_, &ButtonPeer::handCursor, 1, reinterpret_cast<DWORD_PTR>(this));
    }
}

ButtonPeer::~ButtonPeer() {
    if (linkFont_ && IsWindow(window_)) kivra::win32::late::RemoveWindowSubclass(window_, &ButtonPeer::handCursor, 1);
}

LRESULT CALLBACK ButtonPeer::handCursor(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_SETCURSOR && LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
    }
    return kivra::win32::late::DefSubclassProc(window, message, wParam, lParam);
}

void ButtonPeer::makeLinkFont() {
    LOGFONTW logFont{};
    GetObjectW(font(), sizeof logFont, &logFont);
    logFont.lfUnderline = TRUE;
    linkFont_.reset(CreateFontIndirectW(&logFont));
}

void ButtonPeer::rescale() {
    ChildPeer::rescale();
    if (button_.kind() == ControlKind::Link) makeLinkFont();
}

void ButtonPeer::sync() {
    syncWindowText(window_, control_.caption());
    syncVisibility();
}

void ButtonPeer::command(UINT code) {
    if (code == BN_CLICKED) button_.click();
}

bool ButtonPeer::drawItem(const DRAWITEMSTRUCT& item) {
    if (item.CtlType != ODT_BUTTON) return false;
    if (button_.kind() == ControlKind::Link)
        drawLink(item);
    else
        drawBigButton(item);
    return true;
}

void ButtonPeer::drawLink(const DRAWITEMSTRUCT& item) {
    const auto& scheme = form_.scheme();
    HDC dc = item.hDC;
    RECT area = item.rcItem;
    FillRect(dc, &area, scheme ? form_.faceBrush() : GetSysColorBrush(COLOR_BTNFACE));
    const std::wstring caption = Wide(control_.caption());
    HGDIOBJ previousFont = SelectObject(dc, linkFont_ ? static_cast<HFONT>(linkFont_.get()) : font());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, scheme ? AsColorRef(scheme->text) : kLinkColor);
    RECT text = area;
    DrawTextW(dc, caption.c_str(), -1, &text, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    const int height = text.bottom - text.top;
    OffsetRect(&text, 0, (area.bottom - area.top - height) / 2);
    DrawTextW(dc, caption.c_str(), -1, &text, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, previousFont);
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) DrawFocusRect(dc, &text);
}

void ButtonPeer::drawBigButton(const DRAWITEMSTRUCT& item) {
    const auto& scheme = form_.scheme();
    const COLORREF face = scheme ? AsColorRef(scheme->accent) : GetSysColor(COLOR_BTNFACE);
    const COLORREF ink = (item.itemState & ODS_DISABLED) ? GetSysColor(COLOR_GRAYTEXT)
                         : scheme                        ? AsColorRef(scheme->accentText)
                                                         : GetSysColor(COLOR_BTNTEXT);
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    HDC dc = item.hDC;

    RECT frame = item.rcItem;
    UniqueGdiObject faceBrush(CreateSolidBrush(face));
    FillRect(dc, &frame, static_cast<HBRUSH>(faceBrush.get()));
    DrawEdge(dc, &frame, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);

    const std::wstring caption = Wide(control_.caption());
    HGDIOBJ previousFont = SelectObject(dc, font());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ink);
    RECT text = frame;
    InflateRect(&text, -form_.scaled(3), -form_.scaled(3));
    RECT measured = text;
    DrawTextW(dc, caption.c_str(), -1, &measured, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    const int height = measured.bottom - measured.top;
    text.top += (text.bottom - text.top - height) / 2;
    if (pressed) OffsetRect(&text, 1, 1);
    DrawTextW(dc, caption.c_str(), -1, &text, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, previousFont);

    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
        RECT focus = frame;
        InflateRect(&focus, -form_.scaled(2), -form_.scaled(2));
        DrawFocusRect(dc, &focus);
    }
}

CheckBoxPeer::CheckBoxPeer(FormWindow& form, CheckBox& box, HWND container, Rect at)
    : ChildPeer(form, box), box_(box) {
    adopt(CreateChild(WC_BUTTONW, L"", BS_AUTOCHECKBOX | BS_MULTILINE | WS_TABSTOP | WS_GROUP, 0, container, at));
}

void CheckBoxPeer::sync() {
    syncWindowText(window_, control_.caption());
    // BM_SETCHECK sends no notification: the program's change does not come back as a click.
    SendMessageW(window_, BM_SETCHECK, box_.checked() ? BST_CHECKED : BST_UNCHECKED, 0);
    syncVisibility();
}

void CheckBoxPeer::command(UINT code) {
    if (code != BN_CLICKED || syncing_) return;
    const bool onScreen = SendMessageW(window_, BM_GETCHECK, 0, 0) == BST_CHECKED;
    if (onScreen != box_.checked()) box_.userToggled();
}

void CheckBoxPeer::schemeChanged() {
    SetThemed(window_, !form_.scheme());
}

}  // namespace kivra::ui::win32
