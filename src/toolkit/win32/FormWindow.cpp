#include "toolkit/win32/FormWindow.h"

#include <algorithm>
#include <set>

#include "platform/win32/MessageBoundary.h"
#include "platform/win32/SystemLibraries.h"
#include "platform/win32/WideText.h"
#include "toolkit/win32/ButtonPeers.h"
#include "toolkit/win32/Dialogs.h"
#include "toolkit/win32/Dpi.h"
#include "toolkit/win32/FieldPeers.h"
#include "toolkit/win32/GridPeer.h"
#include "toolkit/win32/ListPeers.h"
#include "toolkit/win32/Win32Menu.h"

namespace kivra::ui::win32 {

using kivra::win32::Guarded;
using kivra::win32::Wide;

namespace {

#ifndef WM_DPICHANGED
constexpr UINT WM_DPICHANGED = 0x02E0;
#endif

bool SameScheme(const std::optional<ColorScheme>& a, const std::optional<ColorScheme>& b) {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    return a->face == b->face && a->text == b->text && a->field == b->field && a->fieldText == b->fieldText &&
           a->accent == b->accent && a->accentText == b->accentText;
}

DWORD FormWindowStyle(const FormStyle& style) {
    DWORD result = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS;
    if (style.minimizeBox) result |= WS_MINIMIZEBOX;
    if (style.maximizeBox) result |= WS_MAXIMIZEBOX;
    if (style.sizeable) result |= WS_THICKFRAME;
    return result;
}

void ForEachControl(Control& control, const std::function<void(Control&)>& visit) {
    visit(control);
    for (Control* child : control.children()) ForEachControl(*child, visit);
}

template <typename PeerType, typename ControlType>
void Attach(FormWindow& form, Control& control, HWND container, Rect at) {
    control.attachPeer(std::make_unique<PeerType>(form, static_cast<ControlType&>(control), container, at));
}

}  // namespace

FormWindow::FormWindow(Form& form, HWND owner, FormRole role)
    : form_(form), role_(role), dpi_(SystemDpi()), guiFont_(CreateMessageFont(dpi_)) {
    RegisterWindowClass(kFormWindowClass, &FormWindow::procedure, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    // The pages and frames inside are walked by Tab as part of this window. The title comes
    // with the controls (sync).
    CreateWindowExW(WS_EX_CONTROLPARENT, kFormWindowClass, L"", FormWindowStyle(form.style()), 0, 0,
                    0, 0, owner, nullptr, GetModuleHandleW(nullptr), this);
    if (!window_) return;
    const int actual = WindowDpi(window_);
    if (actual != dpi_) {
        dpi_ = actual;
        guiFont_ = CreateMessageFont(dpi_);
    }
    fitFrame(nullptr);
}

// The window's size for its fixed client area at its DPI; at the suggested place, or centred
// in the work area of its monitor.
void FormWindow::fitFrame(const RECT* suggested) {
    const DWORD style = static_cast<DWORD>(GetWindowLongW(window_, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongW(window_, GWL_EXSTYLE));
    RECT frame{0, 0, scaled(form_.style().clientWidth), scaled(form_.style().clientHeight)};
    AdjustFrameForDpi(frame, style & ~WS_VISIBLE, exStyle, dpi_);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    int x = 0;
    int y = 0;
    if (suggested) {
        x = suggested->left;
        y = suggested->top;
    } else {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor)) work = monitor.rcWork;
        x = work.left + std::max(0L, (work.right - work.left - width) / 2);
        y = work.top + std::max(0L, (work.bottom - work.top - height) / 2);
    }
    SetWindowPos(window_, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    // The frame may differ from the computed one (a system that draws it at another DPI than
    // the window's): the client area is what must come out right.
    RECT client{};
    GetClientRect(window_, &client);
    const int missingWidth = scaled(form_.style().clientWidth) - client.right;
    const int missingHeight = scaled(form_.style().clientHeight) - client.bottom;
    if (missingWidth != 0 || missingHeight != 0)
        SetWindowPos(window_, nullptr, 0, 0, width + missingWidth, height + missingHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window takes its new size first: the status bar fits itself to it when it rescales.
void FormWindow::applyDpi(int dpi, const RECT* suggested) {
    if (dpi <= 0 || dpi == dpi_) return;
    dpi_ = dpi;
    fitFrame(suggested);
    // The controls hold the old font until each has the new one.
    UniqueGdiObject previous = std::move(guiFont_);
    guiFont_ = CreateMessageFont(dpi_);
    std::set<ChildPeer*> peers;
    for (const auto& [window, peer] : peers_) peers.insert(peer);
    for (ChildPeer* peer : peers) peer->rescale();
    RedrawWindow(window_, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
}

FormWindow::~FormWindow() {
    if (!window_) return;
    // The form is going: the window goes without calling any of its handlers.
    HWND window = window_;
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    window_ = nullptr;
    DestroyWindow(window);
}

namespace {

// comctl32's classes, registered once, before the first control is made: loading comctl32 is
// one of the larger steps of start-up, and nothing before the controls needs it.
void RegisterCommonControls() {
    static const bool registered = [] {
        const INITCOMMONCONTROLSEX controls{sizeof controls,
                                            ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_TAB_CLASSES |
                                                ICC_HOTKEY_CLASS | ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES |
                                                ICC_UPDOWN_CLASS};
        return kivra::win32::late::InitCommonControlsEx(&controls) != FALSE;
    }();
    (void)registered;
}

}  // namespace

void FormWindow::realizeControls() {
    if (controlsRealized_) return;
    controlsRealized_ = true;
    RegisterCommonControls();
    realizeChildren(form_, window_, POINT{0, 0});
    sync();
}

void FormWindow::realizeChildren(Control& parent, HWND container, POINT logicalOffset) {
    for (Control* child : parent.children()) {
        Control& control = *child;
        Rect logical = control.bounds();
        logical.x += logicalOffset.x;
        logical.y += logicalOffset.y;
        const Rect at = scaled(logical);
        realizeControl(control, container, logical, at);
        // The status bar has no place of its own: it keeps to the bottom of the window.
        auto* peer = dynamic_cast<ChildPeer*>(control.peer());
        if (peer && control.kind() != ControlKind::StatusBar) peer->setLayout(logical);
    }
}

void FormWindow::realizeControl(Control& control, HWND container, Rect logical, Rect at) {
    switch (control.kind()) {
        case ControlKind::Label: Attach<LabelPeer, Label>(*this, control, container, at); break;
        case ControlKind::Button:
        case ControlKind::SpeedButton:
        case ControlKind::Link: Attach<ButtonPeer, Button>(*this, control, container, at); break;
        case ControlKind::Image: Attach<ImagePeer, Image>(*this, control, container, at); break;
        case ControlKind::CheckBox: Attach<CheckBoxPeer, CheckBox>(*this, control, container, at); break;
        case ControlKind::SpinEdit: Attach<SpinEditPeer, SpinEdit>(*this, control, container, at); break;
        case ControlKind::Edit: Attach<EditPeer, Edit>(*this, control, container, at); break;
        case ControlKind::HotKey: Attach<HotKeyPeer, HotKeyField>(*this, control, container, at); break;
        case ControlKind::Grid: Attach<GridPeer, Grid>(*this, control, container, at); break;
        case ControlKind::TreeView: Attach<TreeViewPeer, TreeView>(*this, control, container, at); break;
        case ControlKind::ComboBox: Attach<ComboBoxPeer, ComboBox>(*this, control, container, at); break;
        case ControlKind::StatusBar:
            control.attachPeer(std::make_unique<StatusBarPeer>(*this, static_cast<StatusBar&>(control), container));
            break;
        case ControlKind::GroupBox: {
            // The frame's contents are siblings of the frame, so that their notifications
            // reach the container; the frame stays beneath them.
            Attach<GroupBoxPeer, GroupBox>(*this, control, container, at);
            realizeChildren(control, container, POINT{logical.x, logical.y});
            SetWindowPos(reinterpret_cast<HWND>(control.handle()), HWND_BOTTOM, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            break;
        }
        case ControlKind::PageControl: {
            auto& pages = static_cast<PageControl&>(control);
            auto tabs = std::make_unique<PageControlPeer>(*this, pages, container, at);
            PageControlPeer& tabsPeer = *tabs;
            pages.attachPeer(std::move(tabs));
            const Rect area = tabsPeer.pageArea();
            for (Page* page : pages.pages()) {
                page->attachPeer(std::make_unique<PagePeer>(*this, *page, container, area));
                realizeChildren(*page, reinterpret_cast<HWND>(page->handle()), POINT{0, 0});
            }
            tabsPeer.sync();
            break;
        }
        case ControlKind::Memo:
            if (control.visible()) Attach<MemoPeer, Memo>(*this, control, container, at);
            break;
        case ControlKind::Page:  // laid out by its page control
        case ControlKind::Form: break;
    }
}

void FormWindow::hookComponents() {
    for (std::size_t i = 0; i < form_.timers.size(); ++i) {
        form_.timers[i]->onReconfigure = [this, i](Timer&) { armTimer(i); };
        armTimer(i);
    }
    auto popup = [this](PopupMenu& menu, Point at) -> MenuItem* {
        return window_ ? TrackPopup(window_, menu, at) : nullptr;
    };
    for (PopupMenu* menu : form_.popupMenus) {
        menu->runModal = popup;
        menu->endModal = [](PopupMenu&) { EndPopup(); };
        menu->dpiAt = [this](Point at) {
            return MonitorDpi(MonitorFromPoint(POINT{at.x, at.y}, MONITOR_DEFAULTTONEAREST), window_);
        };
    }
    ForEachControl(form_, [&](Control& control) {
        if (control.kind() != ControlKind::Grid) return;
        PopupMenu* menu = static_cast<Grid&>(control).contextMenu;
        if (menu && !menu->runModal) menu->runModal = popup;
    });
    // A dialog without an owner is owned by this form, so it stays in front of it.
    for (OpenDialog* dialog : form_.openDialogs)
        dialog->runModal = [this](OpenDialog& chosen, WindowHandle owner) {
            return RunOpenDialog(chosen, owner ? owner : handle());
        };
    for (FolderDialog* dialog : form_.folderDialogs)
        dialog->runModal = [this, dialog](WindowHandle owner) {
            return RunFolderDialog(owner ? owner : handle(), dialog->prompt, dialog->initialFolder);
        };
    ready_ = true;
}

void FormWindow::armTimer(std::size_t index) {
    if (!window_ || index >= form_.timers.size()) return;
    const Timer& timer = *form_.timers[index];
    const UINT_PTR id = index + 1;
    if (timer.enabled() && timer.interval() > 0)
        SetTimer(window_, id, timer.interval(), nullptr);  // re-arming restarts the period
    else
        KillTimer(window_, id);
}

void FormWindow::enroll(HWND window, ChildPeer* peer) {
    peers_[window] = peer;
}

void FormWindow::withdraw(HWND window) {
    peers_.erase(window);
}

ChildPeer* FormWindow::peerOf(HWND window) const {
    auto found = peers_.find(window);
    return found == peers_.end() ? nullptr : found->second;
}

void FormWindow::sync() {
    if (!window_) return;
    // The title comes with the controls: whoever finds the window by its title (a second start
    // of the program, a tool) finds it whole.
    if (controlsRealized_) {
        std::wstring title = Wide(form_.title());
        wchar_t shown[512] = {};
        GetWindowTextW(window_, shown, 512);
        if (title != shown) SetWindowTextW(window_, title.c_str());
    }
    if (!SameScheme(applied_, form_.colorScheme())) applyScheme();
}

void FormWindow::applyScheme() {
    applied_ = form_.colorScheme();
    faceBrush_.reset(applied_ ? CreateSolidBrush(AsColorRef(applied_->face)) : nullptr);
    fieldBrush_.reset(applied_ ? CreateSolidBrush(AsColorRef(applied_->field)) : nullptr);
    std::set<ChildPeer*> peers;
    for (const auto& [window, peer] : peers_) peers.insert(peer);
    for (ChildPeer* peer : peers) peer->schemeChanged();
    RedrawWindow(window_, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
}

HBRUSH FormWindow::schemeColors(UINT message, HDC dc) const {
    if (!applied_) return nullptr;
    if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX) {
        SetTextColor(dc, AsColorRef(applied_->fieldText));
        SetBkColor(dc, AsColorRef(applied_->field));
        return fieldBrush();
    }
    SetTextColor(dc, AsColorRef(applied_->text));
    SetBkColor(dc, AsColorRef(applied_->face));
    return faceBrush();
}

void FormWindow::paintBackground(HWND container, HDC dc) {
    RECT area{};
    GetClientRect(container, &area);
    FillRect(dc, &area, applied_ ? faceBrush() : GetSysColorBrush(COLOR_BTNFACE));
}

void FormWindow::show(int showCommand) {
    if (!window_) return;
    if (showCommand != SW_HIDE) realizeControls();  // a window never appears without its controls
    ShowWindow(window_, showCommand);
}

void FormWindow::close() {
    if (window_) SendMessageW(window_, WM_CLOSE, 0, 0);
}

FormWindow* FormWindow::of(HWND window) {
    HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
    wchar_t className[32] = {};
    if (!root || !GetClassNameW(root, className, 32) || lstrcmpW(className, kFormWindowClass) != 0) return nullptr;
    return reinterpret_cast<FormWindow*>(GetWindowLongPtrW(root, GWLP_USERDATA));
}

void FormWindow::post(unsigned message) {
    if (window_) PostMessageW(window_, message, 0, 0);
}

bool FormWindow::childMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_COMMAND: {
            ChildPeer* peer = lParam ? peerOf(reinterpret_cast<HWND>(lParam)) : nullptr;
            if (!peer) return false;
            peer->command(HIWORD(wParam));
            result = 0;
            return true;
        }
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            ChildPeer* peer = header ? peerOf(header->hwndFrom) : nullptr;
            return peer && peer->notify(*header, result);
        }
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            ChildPeer* peer = item ? peerOf(item->hwndItem) : nullptr;
            if (!peer || !peer->drawItem(*item)) return false;
            result = TRUE;
            return true;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX: {
            ChildPeer* peer = peerOf(reinterpret_cast<HWND>(lParam));
            const HDC dc = reinterpret_cast<HDC>(wParam);
            HBRUSH brush = peer ? peer->controlColors(message, dc) : schemeColors(message, dc);
            if (!brush) return false;
            result = reinterpret_cast<LRESULT>(brush);
            return true;
        }
        default: return false;
    }
}

LRESULT FormWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE: {
            bool allowed = false;
            // A failing close query keeps the window, as a refusal does.
            Guarded([&] { allowed = !form_.onCloseQuery || form_.onCloseQuery(); });
            if (allowed) DestroyWindow(window_);
            return 0;
        }
        case WM_DESTROY:
            Guarded([&] {
                if (form_.onDestroy) form_.onDestroy();
            });
            if (role_ == FormRole::Main) PostQuitMessage(0);
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && ready_)
                Guarded([&] {
                    if (form_.onActivate) form_.onActivate();
                });
            return DefWindowProcW(window_, message, wParam, lParam);
        case WM_DPICHANGED:
            // The window moved to a monitor of another DPI (or the user changed the scale).
            applyDpi(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
            return 0;
        default: break;
    }

    if (ready_ && form_.onMessage) {
        bool handled = false;
        // A handler that fails has taken the message: the default action must not follow.
        if (!Guarded([&] { handled = form_.onMessage(message, wParam, lParam); })) return 0;
        if (handled) return 0;
    }

    LRESULT result = 0;
    switch (message) {
        case WM_MEASUREITEM:
        case WM_DRAWITEM:
        case WM_MENUCHAR:
            // The owner-drawn items of a pop-up menu that this form owns.
            if (HandleOwnerDrawMessage(window_, message, wParam, lParam, result)) return result;
            break;
        case WM_TIMER:
            if (wParam >= 1 && wParam <= form_.timers.size()) {
                form_.timers[wParam - 1]->tick();
                return 0;
            }
            break;
        case WM_ERASEBKGND:
            if (!applied_) break;
            paintBackground(window_, reinterpret_cast<HDC>(wParam));
            return 1;
        default: break;
    }
    if (childMessage(message, wParam, lParam, result)) return result;
    return DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT CALLBACK FormWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = WindowOwner<FormWindow>(window, message, lParam);
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCCREATE) self->window_ = window;  // before CreateWindowEx returns it
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    LRESULT result = 0;
    if (!Guarded([&] { result = self->handleMessage(message, wParam, lParam); })) return 0;
    return result;
}

}  // namespace kivra::ui::win32
