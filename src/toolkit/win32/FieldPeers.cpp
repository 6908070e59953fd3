#include "toolkit/win32/FieldPeers.h"

#include <algorithm>

#include "platform/TextCodec.h"
#include "platform/win32/MessageBoundary.h"
#include "platform/win32/WideText.h"
#include "platform/win32/SystemLibraries.h"
#include "toolkit/win32/Dpi.h"
#include "toolkit/win32/FormWindow.h"

namespace kivra::ui::win32 {

using kivra::win32::Guarded;
using kivra::win32::Narrow;
using kivra::win32::Wide;

// --- SpinEdit ----------------------------------------------------------------------------------

SpinEditPeer::SpinEditPeer(FormWindow& form, SpinEdit& spin, HWND container, Rect at)
    : ChildPeer(form, spin), spin_(spin) {
    const DWORD digitsOnly = spin.minValue() >= 0 ? ES_NUMBER : 0;
    adopt(CreateChild(WC_EDITW, L"", ES_LEFT | ES_AUTOHSCROLL | digitsOnly | WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE,
                      container, at));
    arrows_ = CreateChild(UPDOWN_CLASSW, L"", UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0, container,
                          Rect{at.x + at.width, at.y, arrowsWidth(), at.height});
    // The arrows only report a direction; the position never moves, so neither end is ever reached.
    SendMessageW(arrows_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(window_), 0);
    SendMessageW(arrows_, UDM_SETRANGE32, static_cast<WPARAM>(-1000), 1000);
    SendMessageW(arrows_, UDM_SETPOS32, 0, 0);
    adopt(arrows_);
}

int SpinEditPeer::arrowsWidth() const {
    return SystemMetricForDpi(SM_CXVSCROLL, form_.dpi());
}

void SpinEditPeer::rescale() {
    ChildPeer::rescale();
    // The arrows sit inside the field's place: they take it back from the field at the new size.
    const Rect at = placement();
    SetWindowPos(arrows_, nullptr, at.x + at.width, at.y, arrowsWidth(), at.height, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(arrows_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(window_), 0);
}

void SpinEditPeer::sync() {
    syncWindowText(window_, spin_.text());
    syncVisibility();
    const bool shown = (GetWindowLongW(arrows_, GWL_STYLE) & WS_VISIBLE) != 0;
    if (shown != control_.visible()) ShowWindow(arrows_, control_.visible() ? SW_SHOWNA : SW_HIDE);
}

void SpinEditPeer::command(UINT code) {
    if (code == EN_CHANGE && !syncing_) spin_.userEdited(WindowText(window_));
    if (code == EN_KILLFOCUS) spin_.focusLost();
}

bool SpinEditPeer::notify(const NMHDR& header, LRESULT& result) {
    if (header.hwndFrom != arrows_ || header.code != UDN_DELTAPOS) return false;
    const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
    const long long next = static_cast<long long>(spin_.value()) +
                           (change.iDelta > 0 ? 1LL : -1LL) * static_cast<long long>(spin_.step());
    spin_.setValue(static_cast<int>(std::clamp<long long>(next, spin_.minValue(), spin_.maxValue())));
    result = TRUE;  // keeps the arrows' own position where it is
    return true;
}

// --- Edit --------------------------------------------------------------------------------------

EditPeer::EditPeer(FormWindow& form, Edit& edit, HWND container, Rect at) : ChildPeer(form, edit), edit_(edit) {
    adopt(CreateChild(WC_EDITW, L"", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE, container,
                      at));
    if (edit.maxLength() > 0) SendMessageW(window_, EM_LIMITTEXT, static_cast<WPARAM>(edit.maxLength()), 0);
    if (!edit.cue().empty()) {
        const std::wstring cue = Wide(edit.cue());
        SendMessageW(window_, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(cue.c_str()));
    }
    kivra::win32::late::SetWindowSubclass(window_, &EditPeer::filterKeys, 1, reinterpret_cast<DWORD_PTR>(this));
}

EditPeer::~EditPeer() {
    if (IsWindow(window_)) kivra::win32::late::RemoveWindowSubclass(window_, &EditPeer::filterKeys, 1);
}

void EditPeer::sync() {
    syncWindowText(window_, edit_.text());
    syncVisibility();
}

void EditPeer::command(UINT code) {
    if (code == EN_CHANGE && !syncing_) edit_.userEdited(WindowText(window_));
}

LRESULT CALLBACK EditPeer::filterKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                      DWORD_PTR self) {
    auto* const enterPeer = reinterpret_cast<EditPeer*>(self);
    // A field with its own use for Enter asks the dialog navigation to leave Enter to it.
    if (message == WM_GETDLGCODE && enterPeer->edit_.onEnter && lParam &&
        reinterpret_cast<const MSG*>(lParam)->wParam == VK_RETURN)
        return kivra::win32::late::DefSubclassProc(window, message, wParam, lParam) | DLGC_WANTMESSAGE;
    if (message == WM_CHAR && wParam == VK_RETURN && enterPeer->edit_.onEnter) {
        Guarded([&] { enterPeer->edit_.onEnter(); });
        return 0;
    }
    if (message == WM_CHAR) {
        auto* peer = reinterpret_cast<EditPeer*>(self);
        // The filter sees the character as the program's 8-bit texts hold it.
        const wchar_t typed[2] = {static_cast<wchar_t>(wParam), L'\0'};
        const std::string bytes = Cp1251FromUtf8(Narrow(typed, 1));
        const char key = bytes.empty() ? '?' : bytes[0];
        bool accepted = true;
        if (!Guarded([&] { accepted = peer->edit_.acceptsKey(key); }) || !accepted) return 0;
    }
    return kivra::win32::late::DefSubclassProc(window, message, wParam, lParam);
}

// --- HotKey ------------------------------------------------------------------------------------

HotKeyPeer::HotKeyPeer(FormWindow& form, HotKeyField& field, HWND container, Rect at)
    : ChildPeer(form, field), field_(field) {
    adopt(CreateChild(HOTKEY_CLASSW, L"", WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE, container, at));
    kivra::win32::late::SetWindowSubclass(window_, &HotKeyPeer::watchKeys, 1, reinterpret_cast<DWORD_PTR>(this));
}

HotKeyPeer::~HotKeyPeer() {
    if (IsWindow(window_)) kivra::win32::late::RemoveWindowSubclass(window_, &HotKeyPeer::watchKeys, 1);
}

void HotKeyPeer::sync() {
    const HotKeyValue value = field_.value();
    const BYTE modifiers = static_cast<BYTE>((value.shift ? HOTKEYF_SHIFT : 0) | (value.ctrl ? HOTKEYF_CONTROL : 0) |
                                             (value.alt ? HOTKEYF_ALT : 0));
    const WPARAM wanted = MAKEWORD(static_cast<BYTE>(value.key), value.key ? modifiers : 0);
    if (LOWORD(SendMessageW(window_, HKM_GETHOTKEY, 0, 0)) != wanted) {
        SyncScope scope(syncing_);
        SendMessageW(window_, HKM_SETHOTKEY, wanted, 0);
    }
    syncVisibility();
}

void HotKeyPeer::command(UINT code) {
    if (code == EN_CHANGE) readBack();
}

void HotKeyPeer::readBack() {
    if (syncing_) return;
    const WORD hotKey = LOWORD(SendMessageW(window_, HKM_GETHOTKEY, 0, 0));
    const BYTE modifiers = HIBYTE(hotKey);
    const HotKeyValue shown{LOBYTE(hotKey), (modifiers & HOTKEYF_SHIFT) != 0, (modifiers & HOTKEYF_CONTROL) != 0,
                            (modifiers & HOTKEYF_ALT) != 0};
    const HotKeyValue held = field_.value();
    if (shown.key != held.key || shown.shift != held.shift || shown.ctrl != held.ctrl || shown.alt != held.alt)
        field_.userEntered(shown);
}

LRESULT CALLBACK HotKeyPeer::watchKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                       DWORD_PTR self) {
    if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) &&
        RouteHotKeyFieldKey(static_cast<unsigned>(wParam), GetKeyState(VK_CONTROL) < 0) == HotKeyFieldKey::Recorded) {
        const BYTE modifiers = static_cast<BYTE>((GetKeyState(VK_SHIFT) < 0 ? HOTKEYF_SHIFT : 0) |
                                                 (GetKeyState(VK_CONTROL) < 0 ? HOTKEYF_CONTROL : 0) |
                                                 (GetKeyState(VK_MENU) < 0 ? HOTKEYF_ALT : 0));
        SendMessageW(window, HKM_SETHOTKEY, MAKEWORD(static_cast<BYTE>(wParam), modifiers), 0);
        Guarded([&] { reinterpret_cast<HotKeyPeer*>(self)->readBack(); });
        return 0;
    }
    // Alt with a letter is a combination here, not a menu's mnemonic.
    if (message == WM_SYSCHAR) return 0;
    // The keys the field records itself would otherwise empty it as they come up.
    if ((message == WM_KEYUP || message == WM_SYSKEYUP || message == WM_CHAR) &&
        RouteHotKeyFieldKey(static_cast<unsigned>(wParam), false) == HotKeyFieldKey::Recorded)
        return 0;
    const LRESULT result = kivra::win32::late::DefSubclassProc(window, message, wParam, lParam);
    switch (message) {
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_KILLFOCUS: Guarded([&] { reinterpret_cast<HotKeyPeer*>(self)->readBack(); }); break;
        default: break;
    }
    return result;
}

// --- Memo --------------------------------------------------------------------------------------

MemoPeer::MemoPeer(FormWindow& form, Memo& memo, HWND container, Rect at) : ChildPeer(form, memo), memo_(memo) {
    adopt(CreateChild(WC_EDITW, L"", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP | WS_GROUP,
                      WS_EX_CLIENTEDGE,
                      container, at));
}

void MemoPeer::sync() {
    std::string text;
    for (std::size_t i = 0; i < memo_.lines.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += memo_.lines[i];
    }
    syncWindowText(window_, text);
    syncVisibility();
}

// --- ComboBox ----------------------------------------------------------------------------------

ComboBoxPeer::ComboBoxPeer(FormWindow& form, ComboBox& box, HWND container, Rect at)
    : ChildPeer(form, box), box_(box) {
    Rect withList = at;
    withList.height = at.height + form.scaled(kListHeight);
    adopt(CreateChild(WC_COMBOBOXW, L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 0,
                      container, withList));
}

Rect ComboBoxPeer::placement() const {
    Rect withList = ChildPeer::placement();
    withList.height += form_.scaled(kListHeight);
    return withList;
}

void ComboBoxPeer::sync() {
    SyncScope scope(syncing_);
    if (shownItems_ != box_.items()) {
        SendMessageW(window_, CB_RESETCONTENT, 0, 0);
        for (const std::string& item : box_.items())
            SendMessageW(window_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
        shownItems_ = box_.items();
        fitListWidth();
    }
    const int shownIndex = static_cast<int>(SendMessageW(window_, CB_GETCURSEL, 0, 0));
    if (box_.itemIndex() >= 0) {
        if (shownIndex != box_.itemIndex()) SendMessageW(window_, CB_SETCURSEL, box_.itemIndex(), 0);
    } else {
        if (shownIndex != CB_ERR) SendMessageW(window_, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        if (WindowText(window_) != box_.text()) SetWindowTextW(window_, Wide(box_.text()).c_str());
    }
    syncVisibility();
}

void ComboBoxPeer::rescale() {
    ChildPeer::rescale();
    fitListWidth();
}

// A narrow box drops a list as wide as its longest entry, so that "name — meaning" is read whole.
void ComboBoxPeer::fitListWidth() {
    HDC dc = GetDC(window_);
    if (!dc) return;
    HGDIOBJ previousFont = SelectObject(dc, font());
    int widest = 0;
    for (const std::string& item : shownItems_) {
        const std::wstring text = Wide(item);
        SIZE extent{};
        if (GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent))
            widest = std::max<int>(widest, extent.cx);
    }
    SelectObject(dc, previousFont);
    ReleaseDC(window_, dc);
    // The list's own scroll bar and margins beside the text; never narrower than the box.
    SendMessageW(window_, CB_SETDROPPEDWIDTH, widest + GetSystemMetrics(SM_CXVSCROLL) + form_.scaled(10), 0);
}

void ComboBoxPeer::command(UINT code) {
    if (syncing_) return;
    if (code == CBN_SELCHANGE) {
        const int index = static_cast<int>(SendMessageW(window_, CB_GETCURSEL, 0, 0));
        box_.userSelected(index == CB_ERR ? -1 : index);
    } else if (code == CBN_EDITCHANGE) {
        box_.userTyped(WindowText(window_));
    }
}

}  // namespace kivra::ui::win32
