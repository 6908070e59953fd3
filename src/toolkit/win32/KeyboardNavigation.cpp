// Keyboard navigation of a form's window: what the message loop asks of it for each key.
#include "toolkit/win32/FormWindow.h"

#include <commctrl.h>

#include <functional>

namespace kivra::ui::win32 {

namespace {

// A push button, an owner-drawn big button or a check box: Enter presses it.
bool IsPressable(HWND window) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (lstrcmpiW(className, WC_BUTTONW) != 0) return false;
    const LONG type = GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK;
    return type != BS_GROUPBOX;
}

PageControl* FirstPageControl(Control& parent) {
    for (Control* child : parent.children()) {
        if (child->kind() == ControlKind::PageControl && child->visible()) return static_cast<PageControl*>(child);
        if (PageControl* inside = FirstPageControl(*child)) return inside;
    }
    return nullptr;
}

bool IsHotKeyField(HWND window) {
    wchar_t className[32] = {};
    GetClassNameW(window, className, 32);
    return lstrcmpiW(className, HOTKEY_CLASSW) == 0;
}

// Keys typed into a focused hot-key field are the field's (Alt+letter too, which would
// otherwise be taken for a mnemonic), all but Ctrl+Tab.
bool IsHotKeyFieldsKey(const MSG& message) {
    if (message.hwnd != GetFocus() || !IsHotKeyField(message.hwnd)) return false;
    if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN)
        return RouteHotKeyFieldKey(static_cast<unsigned>(message.wParam), GetKeyState(VK_CONTROL) < 0) !=
               HotKeyFieldKey::Navigation;
    return message.message == WM_KEYUP || message.message == WM_SYSKEYUP || message.message == WM_CHAR ||
           message.message == WM_SYSCHAR;
}

// The edit control a tree view opens over an item's text (F2, or a new item). Enter confirms
// and Esc cancels it only if the keys reach it: the dialog-key handling would take them for
// the window's default button and its cancel unless the edit asks for them (WM_GETDLGCODE),
// which Wine's edit control does and the common controls' of Windows may not.
bool IsInPlaceLabelEdit(HWND window) {
    wchar_t className[32] = {};
    GetClassNameW(window, className, 32);
    if (lstrcmpiW(className, WC_EDITW) != 0) return false;
    const HWND parent = GetParent(window);
    if (!parent) return false;
    GetClassNameW(parent, className, 32);
    return lstrcmpiW(className, WC_TREEVIEWW) == 0 &&
           reinterpret_cast<HWND>(SendMessageW(parent, TVM_GETEDITCONTROL, 0, 0)) == window;
}

}  // namespace

bool FormWindow::navigate(MSG& message) {
    if (!window_ || !ready_ || !IsWindowVisible(window_) || !IsWindowEnabled(window_)) return false;
    if (IsHotKeyFieldsKey(message)) return false;
    // Every key of the open in-place edit is its own: Tab, Enter and Esc included.
    if (message.hwnd == GetFocus() && IsInPlaceLabelEdit(message.hwnd)) return false;
    if (message.message == WM_KEYDOWN) {
        const bool ctrl = GetKeyState(VK_CONTROL) < 0;
        if (message.wParam == VK_TAB && GetKeyState(VK_MENU) >= 0)
            return ctrl ? switchPage(GetKeyState(VK_SHIFT) < 0) : moveFocus(GetKeyState(VK_SHIFT) < 0);
        // Outside a dialog Windows does not make the focused button the default one: Enter
        // presses it here, as Space does.
        if (message.wParam == VK_RETURN && !ctrl && message.hwnd == GetFocus() && IsPressable(message.hwnd)) {
            SendMessageW(message.hwnd, BM_CLICK, 0, 0);
            return true;
        }
    }
    return IsDialogMessageW(window_, &message) != FALSE;
}

// Reading order is the order the form lists its controls in: the tabs, then the page on
// show, then what follows the tabs. The windows' z-order cannot give it, since the pages must
// lie above the tabs they sit on.
std::vector<HWND> FormWindow::tabOrder() const {
    std::vector<HWND> order;
    std::function<void(const Control&)> visit = [&](const Control& parent) {
        for (const Control* child : parent.children()) {
            if (child->kind() == ControlKind::Page) {
                const auto* tabs = static_cast<const PageControl*>(child->parent());
                const std::vector<Page*> pages = tabs->pages();
                const int active = tabs->activePage();
                if (active < 0 || active >= static_cast<int>(pages.size()) || pages[active] != child) continue;
            }
            const auto window = reinterpret_cast<HWND>(child->handle());
            if (window && (GetWindowLongW(window, GWL_STYLE) & WS_TABSTOP) && IsWindowVisible(window) &&
                IsWindowEnabled(window))
                order.push_back(window);
            visit(*child);
        }
    };
    visit(form_);
    return order;
}

bool FormWindow::moveFocus(bool backwards) {
    const std::vector<HWND> order = tabOrder();
    if (order.empty()) return false;
    const HWND focus = GetFocus();
    int at = -1;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == focus || IsChild(order[i], focus)) at = static_cast<int>(i);
    const int count = static_cast<int>(order.size());
    const int next = at < 0 ? (backwards ? count - 1 : 0) : (at + (backwards ? count - 1 : 1)) % count;
    SetFocus(order[static_cast<std::size_t>(next)]);
    // A field reached by Tab has its text selected, as in a dialog box.
    if (SendMessageW(order[static_cast<std::size_t>(next)], WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessageW(order[static_cast<std::size_t>(next)], EM_SETSEL, 0, -1);
    SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    return true;
}

bool FormWindow::switchPage(bool backwards) {
    PageControl* tabs = FirstPageControl(form_);
    const int count = tabs ? static_cast<int>(tabs->pages().size()) : 0;
    if (count == 0) return false;
    tabs->setActivePage((tabs->activePage() + (backwards ? count - 1 : 1)) % count);
    // The focus may have been on the page now hidden: the tabs take it, and show it.
    SetFocus(reinterpret_cast<HWND>(tabs->handle()));
    SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    return true;
}

}  // namespace kivra::ui::win32
