#include "toolkit/win32/ListPeers.h"

#include <numeric>

#include "platform/win32/MessageBoundary.h"
#include "platform/win32/WideText.h"
#include "platform/win32/SystemLibraries.h"
#include "toolkit/win32/FormWindow.h"

namespace kivra::ui::win32 {
namespace {

// The status bar's own timer that applies the texts of a burst of changes at once; its class
// sets no timer of its own.
constexpr UINT_PTR kApplyTextsTimer = 0x4B54;
// A person reads the last command no faster than this; the presses of a burst within it cost one
// repaint between them rather than one each.
constexpr UINT kApplyTextsDelayMs = 250;

}  // namespace

using kivra::win32::Guarded;
using kivra::win32::Wide;

// --- StatusBar ---------------------------------------------------------------------------------

StatusBarPeer::StatusBarPeer(FormWindow& form, StatusBar& bar, HWND container) : ChildPeer(form, bar), bar_(bar) {
    adopt(CreateChild(STATUSCLASSNAMEW, L"", CCS_BOTTOM, 0, container, Rect{}));
    setParts();
    kivra::win32::late::SetWindowSubclass(window_, &StatusBarPeer::subclass, 1, reinterpret_cast<DWORD_PTR>(this));
}

void StatusBarPeer::setParts() {
    std::vector<int> rightEdges;
    int edge = 0;
    for (int width : ScaleWidths(bar_.panelWidths(), form_.dpi())) rightEdges.push_back(edge += width);
    if (!rightEdges.empty()) rightEdges.back() = -1;  // the last panel takes the rest
    SendMessageW(window_, SB_SETPARTS, rightEdges.size(), reinterpret_cast<LPARAM>(rightEdges.data()));
}

void StatusBarPeer::rescale() {
    ChildPeer::rescale();
    setParts();
    SendMessageW(window_, WM_SIZE, 0, 0);  // the bar takes the height of its new font
}

StatusBarPeer::~StatusBarPeer() {
    if (!IsWindow(window_)) return;
    KillTimer(window_, kApplyTextsTimer);
    kivra::win32::late::RemoveWindowSubclass(window_, &StatusBarPeer::subclass, 1);
}

void StatusBarPeer::sync() {
    syncVisibility();
    textsStale_ = true;
    // Off screen (the window in the tray) the texts wait until the bar is painted or read: a
    // press then costs no trip through the message queue before its key is typed. On screen
    // they are applied a moment later, once for all the changes made meanwhile, after the keys
    // of the press have gone out (a timer comes after every other message).
    if (applyPosted_ || !IsWindowVisible(window_)) return;
    applyPosted_ = SetTimer(window_, kApplyTextsTimer, kApplyTextsDelayMs, nullptr) != 0;
    if (!applyPosted_) applyTexts();
}

// Only the panels whose texts changed: each text given repaints its panel, and a press changes
// one panel of three.
void StatusBarPeer::applyTexts() {
    textsStale_ = false;
    appliedTexts_.resize(bar_.panelWidths().size());
    for (std::size_t i = 0; i < appliedTexts_.size(); ++i) {
        const std::string& text = bar_.panel(static_cast<int>(i));
        if (appliedTexts_[i] == text) continue;
        appliedTexts_[i] = text;
        SendMessageW(window_, SB_SETTEXTW, i, reinterpret_cast<LPARAM>(Wide(text).c_str()));
    }
}

void StatusBarPeer::schemeChanged() {
    InvalidateRect(window_, nullptr, TRUE);
}

LRESULT CALLBACK StatusBarPeer::subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                         DWORD_PTR self) {
    auto* peer = reinterpret_cast<StatusBarPeer*>(self);
    if (message == WM_TIMER && wParam == kApplyTextsTimer) {
        KillTimer(window, kApplyTextsTimer);
        peer->applyPosted_ = false;
        if (peer->textsStale_) peer->applyTexts();
        return 0;
    }
    const bool showsText = message == SB_GETTEXTW || message == SB_GETTEXTA || message == SB_GETTEXTLENGTHW ||
                           message == SB_GETTEXTLENGTHA || message == WM_GETTEXT || message == WM_GETTEXTLENGTH ||
                           message == WM_PAINT;
    if (showsText && peer->textsStale_) peer->applyTexts();
    if (peer->form_.scheme()) {
        if (message == WM_ERASEBKGND) return 1;
        if (message == WM_PAINT) {
            peer->paint();
            return 0;
        }
    }
    return kivra::win32::late::DefSubclassProc(window, message, wParam, lParam);
}

void StatusBarPeer::paint() {
    PAINTSTRUCT paintInfo;
    HDC dc = BeginPaint(window_, &paintInfo);
    RECT area{};
    GetClientRect(window_, &area);
    FillRect(dc, &area, form_.faceBrush());
    HGDIOBJ previousFont = SelectObject(dc, font());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, AsColorRef(form_.scheme()->text));
    UniqueGdiObject separator(CreatePen(PS_SOLID, 1, AsColorRef(form_.scheme()->text)));
    HGDIOBJ previousPen = SelectObject(dc, separator.get());
    MoveToEx(dc, area.left, area.top, nullptr);
    LineTo(dc, area.right, area.top);
    const std::size_t panels = bar_.panelWidths().size();
    for (std::size_t i = 0; i < panels; ++i) {
        RECT panel{};
        SendMessageW(window_, SB_GETRECT, i, reinterpret_cast<LPARAM>(&panel));
        const std::wstring text = Wide(bar_.panel(static_cast<int>(i)));
        RECT textArea = panel;
        textArea.left += form_.scaled(3);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textArea,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        if (i + 1 < panels) {
            MoveToEx(dc, panel.right, panel.top + 2, nullptr);
            LineTo(dc, panel.right, panel.bottom - 2);
        }
    }
    SelectObject(dc, previousPen);
    SelectObject(dc, previousFont);
    EndPaint(window_, &paintInfo);
}

// --- TreeView ----------------------------------------------------------------------------------

TreeViewPeer::TreeViewPeer(FormWindow& form, TreeView& tree, HWND container, Rect at)
    : ChildPeer(form, tree), tree_(tree) {
    adopt(CreateChild(WC_TREEVIEWW, L"",
                      TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_EDITLABELS | WS_TABSTOP |
                          WS_GROUP,
                      WS_EX_CLIENTEDGE, container, at));
}

void TreeViewPeer::sync() {
    SyncScope scope(syncing_);
    if (SameShape(tree_.root(), shown_)) {
        updateTexts(tree_.root(), shown_);
    } else {
        SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
        SendMessageW(window_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
        shown_.clear();
        for (const auto& child : tree_.root().children) insert(*child, TVI_ROOT, shown_);
        SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(window_, nullptr, TRUE);
    }
    HTREEITEM selected = tree_.selected() ? itemAt(*tree_.selected()) : nullptr;
    if (reinterpret_cast<HTREEITEM>(SendMessageW(window_, TVM_GETNEXTITEM, TVGN_CARET, 0)) != selected)
        SendMessageW(window_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(selected));
    if (tree_.renameRequested() && selected) {
        tree_.renameStarted();
        SetFocus(window_);
        SendMessageW(window_, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(selected));
    }
    syncVisibility();
}

bool TreeViewPeer::SameShape(const TreeNode& node, const std::vector<Shown>& shown) {
    if (node.children.size() != shown.size()) return false;
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (!SameShape(*node.children[i], shown[i].children)) return false;
    return true;
}

void TreeViewPeer::updateTexts(const TreeNode& node, std::vector<Shown>& shown) {
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const TreeNode& child = *node.children[i];
        if (shown[i].text != child.text) {
            std::wstring text = Wide(child.text);
            TVITEMW item{};
            item.mask = TVIF_TEXT;
            item.hItem = shown[i].item;
            item.pszText = text.data();
            SendMessageW(window_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
            shown[i].text = child.text;
        }
        updateTexts(child, shown[i].children);
    }
}

void TreeViewPeer::insert(const TreeNode& node, HTREEITEM parent, std::vector<Shown>& shown) {
    std::wstring text = Wide(node.text);
    TVINSERTSTRUCTW insertion{};
    insertion.hParent = parent;
    insertion.hInsertAfter = TVI_LAST;
    insertion.item.mask = TVIF_TEXT;
    insertion.item.pszText = text.data();
    auto* item = reinterpret_cast<HTREEITEM>(
        SendMessageW(window_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insertion)));
    Shown& added = shown.emplace_back(Shown{item, node.text, {}});
    for (const auto& child : node.children) insert(*child, item, added.children);
    if (!node.children.empty()) SendMessageW(window_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
}

HTREEITEM TreeViewPeer::itemAt(const TreePath& path) const {
    const std::vector<Shown>* level = &shown_;
    HTREEITEM item = nullptr;
    for (const std::size_t index : path) {
        if (index >= level->size()) return nullptr;
        item = (*level)[index].item;
        level = &(*level)[index].children;
    }
    return item;
}

std::optional<TreePath> TreeViewPeer::pathOf(HTREEITEM item) const {
    TreePath path;
    const auto find = [&](const auto& self, const std::vector<Shown>& level) -> bool {
        for (std::size_t i = 0; i < level.size(); ++i) {
            path.push_back(i);
            if (level[i].item == item || self(self, level[i].children)) return true;
            path.pop_back();
        }
        return false;
    };
    if (!item || !find(find, shown_)) return std::nullopt;
    return path;
}

bool TreeViewPeer::notify(const NMHDR& header, LRESULT& result) {
    switch (header.code) {
        case TVN_SELCHANGEDW: {
            if (!syncing_) tree_.userSelected(pathOf(reinterpret_cast<const NMTREEVIEWW&>(header).itemNew.hItem));
            return true;
        }
        case TVN_KEYDOWN: {
            const WORD key = reinterpret_cast<const NMTVKEYDOWN&>(header).wVKey;
            result = tree_.userKey(key, GetKeyState(VK_CONTROL) < 0) ? 1 : 0;
            return true;
        }
        case TVN_BEGINLABELEDITW: {
            result = FALSE;  // the edit may begin
            return true;
        }
        case TVN_ENDLABELEDITW: {
            const auto& edit = reinterpret_cast<const NMTVDISPINFOW&>(header);
            // The node's text is set from the control's, in place; the tree keeps its shape.
            if (edit.item.pszText) tree_.userRenamed(kivra::win32::Narrow(std::wstring(edit.item.pszText)));
            result = FALSE;
            return true;
        }
        default: return false;
    }
}

void TreeViewPeer::schemeChanged() {
    const auto& scheme = form_.scheme();
    SendMessageW(window_, TVM_SETBKCOLOR, 0, scheme ? static_cast<LPARAM>(AsColorRef(scheme->field)) : -1);
    SendMessageW(window_, TVM_SETTEXTCOLOR, 0, scheme ? static_cast<LPARAM>(AsColorRef(scheme->fieldText)) : -1);
}

// --- PageControl and Page ----------------------------------------------------------------------

PageControlPeer::PageControlPeer(FormWindow& form, PageControl& pages, HWND container, Rect at)
    : ChildPeer(form, pages), pages_(pages), bounds_(at) {
    // Clipping its siblings keeps the tab control from painting over the pages laid on it.
    adopt(CreateChild(WC_TABCONTROLW, L"", WS_CLIPSIBLINGS | WS_TABSTOP | WS_GROUP, 0, container, at));
}

void PageControlPeer::rescale() {
    ChildPeer::rescale();
    bounds_ = placement();
    const Rect area = pageArea();
    for (Page* page : pages_.pages())
        SetWindowPos(reinterpret_cast<HWND>(page->handle()), nullptr, area.x, area.y, area.width, area.height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

Rect PageControlPeer::pageArea() const {
    RECT area{0, 0, bounds_.width, bounds_.height};
    // The tabs must exist for the display area to be known.
    SendMessageW(window_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    return Rect{bounds_.x + area.left, bounds_.y + area.top, area.right - area.left, area.bottom - area.top};
}

void PageControlPeer::sync() {
    const std::vector<Page*> pages = pages_.pages();
    std::vector<std::string> captions;
    for (Page* page : pages) captions.push_back(page->caption());
    if (captions != shownCaptions_) {
        SyncScope scope(syncing_);
        SendMessageW(window_, TCM_DELETEALLITEMS, 0, 0);
        for (std::size_t i = 0; i < captions.size(); ++i) {
            std::wstring text = Wide(captions[i]);
            TCITEMW tab{};
            tab.mask = TCIF_TEXT;
            tab.pszText = text.data();
            SendMessageW(window_, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&tab));
        }
        shownCaptions_ = captions;
    }
    const int active = pages_.activePage();
    if (SendMessageW(window_, TCM_GETCURSEL, 0, 0) != active) {
        SyncScope scope(syncing_);
        SendMessageW(window_, TCM_SETCURSEL, static_cast<WPARAM>(active), 0);
    }
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (auto* peer = dynamic_cast<PagePeer*>(pages[i]->peer())) peer->showAsActive(static_cast<int>(i) == active);
    syncVisibility();
}

bool PageControlPeer::notify(const NMHDR& header, LRESULT& result) {
    if (header.code != TCN_SELCHANGE) return false;
    // The page that is left may keep the user (unsaved changes): its tab comes back then.
    if (!syncing_ && !pages_.userSelected(static_cast<int>(SendMessageW(window_, TCM_GETCURSEL, 0, 0)))) {
        SyncScope scope(syncing_);
        SendMessageW(window_, TCM_SETCURSEL, static_cast<WPARAM>(pages_.activePage()), 0);
    }
    result = 0;
    return true;
}

PagePeer::PagePeer(FormWindow& form, Page& page, HWND container, Rect at) : ChildPeer(form, page) {
    RegisterWindowClass(L"KivraPage", &PagePeer::procedure, nullptr);
    adopt(CreateChild(L"KivraPage", L"", WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, container, at, this));
    SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

PagePeer::~PagePeer() {
    if (IsWindow(window_)) SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
}

void PagePeer::sync() {
    // The caption is the tab's text, shown by the page control.
    if (auto* owner = control_.parent(); owner && owner->peer()) owner->peer()->sync();
}

void PagePeer::schemeChanged() {
    InvalidateRect(window_, nullptr, TRUE);
}

void PagePeer::showAsActive(bool active) {
    const bool shown = (GetWindowLongW(window_, GWL_STYLE) & WS_VISIBLE) != 0;
    if (shown != active) ShowWindow(window_, active ? SW_SHOWNA : SW_HIDE);
}

LRESULT CALLBACK PagePeer::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* page = WindowOwner<PagePeer>(window, message, lParam);
    if (page) {
        if (message == WM_ERASEBKGND) {
            page->form_.paintBackground(window, reinterpret_cast<HDC>(wParam));
            return 1;
        }
        LRESULT result = 0;
        bool handled = false;
        Guarded([&] { handled = page->form_.childMessage(message, wParam, lParam, result); });
        if (handled) return result;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace kivra::ui::win32
