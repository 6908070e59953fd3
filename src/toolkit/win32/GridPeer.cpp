#include "toolkit/win32/GridPeer.h"

#include <windowsx.h>

#include <algorithm>

#include "platform/win32/MessageBoundary.h"
#include "platform/win32/WideText.h"
#include "toolkit/win32/FormWindow.h"

namespace kivra::ui::win32 {

using kivra::win32::Guarded;
using kivra::win32::Wide;

namespace {
constexpr wchar_t kGridClass[] = L"KivraGrid";
constexpr int kDefaultColumnWidth = 64;
constexpr COLORREF kGridLine = RGB(192, 192, 192);
constexpr UINT_PTR kCellTool = 1;

}  // namespace

GridPeer::GridPeer(FormWindow& form, Grid& grid, HWND container, Rect at) : ChildPeer(form, grid), grid_(grid) {
    RegisterWindowClass(kGridClass, &GridPeer::procedure, nullptr, CS_DBLCLKS);
    adopt(CreateChild(kGridClass, L"", WS_VSCROLL | WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE, container, at, this));
    updateScrollBar();
    // One tool, the cell under the pointer: its rectangle follows the pointer from cell to
    // cell, and its text, asked for when it is shown, is the cell's warning (none: no tip).
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    if (tooltip_) {
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = window_;
        tool.uId = kCellTool;
        tool.lpszText = LPSTR_TEXTCALLBACKW;
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, form_.scaled(400));
    }
}

GridPeer::~GridPeer() {
    if (tooltip_ && IsWindow(tooltip_)) DestroyWindow(tooltip_);
    if (IsWindow(window_)) SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
}

std::pair<int, int> GridPeer::cellAt(int x, int y) const {
    const int rowHeight = this->rowHeight();
    if (y < rowHeight) return {-1, -1};
    const int row = topRow_ + (y - rowHeight) / rowHeight;
    int left = 0;
    for (int col = 0; col < grid_.colCount(); ++col) {
        const int right = left + columnWidth(col);
        if (x >= left && x < right) return row < grid_.rowCount() ? std::pair{row, col} : std::pair{-1, -1};
        left = right;
    }
    return {-1, -1};
}

void GridPeer::pointTipAt(int x, int y) {
    if (!tooltip_) return;
    const auto [row, col] = cellAt(x, y);
    if (row == tipRow_ && col == tipCol_) return;
    tipRow_ = row;
    tipCol_ = col;
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = window_;
    tool.uId = kCellTool;
    if (row >= 0) {
        int left = 0;
        for (int c = 0; c < col; ++c) left += columnWidth(c);
        const int top = (row - topRow_ + 1) * rowHeight();
        tool.rect = RECT{left, top, left + columnWidth(col), top + rowHeight()};
    }
    SendMessageW(tooltip_, TTM_POP, 0, 0);
    SendMessageW(tooltip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void GridPeer::sync() {
    if (grid_.selectedRow() != shownRow_ || grid_.selectedCol() != shownCol_) {
        shownRow_ = grid_.selectedRow();
        shownCol_ = grid_.selectedCol();
        ensureVisible(shownRow_);
    }
    updateScrollBar();
    InvalidateRect(window_, nullptr, FALSE);
    syncVisibility();
}

void GridPeer::schemeChanged() {
    InvalidateRect(window_, nullptr, FALSE);
}

int GridPeer::designWidth(int col) const {
    return col < static_cast<int>(grid_.colWidths.size()) ? grid_.colWidths[static_cast<std::size_t>(col)]
                                                           : kDefaultColumnWidth;
}

// Scaled by its edges, so that the columns keep meeting at the grid lines.
int GridPeer::columnWidth(int col) const {
    int left = 0;
    for (int c = 0; c < col; ++c) left += designWidth(c);
    return form_.scaled(left + designWidth(col)) - form_.scaled(left);
}

int GridPeer::rowHeight() const {
    return std::max(1, form_.scaled(grid_.rowHeight));
}

void GridPeer::rescale() {
    ChildPeer::rescale();
    updateScrollBar();
    InvalidateRect(window_, nullptr, FALSE);
}

int GridPeer::visibleRows() const {
    RECT client{};
    GetClientRect(window_, &client);
    const int rowHeight = this->rowHeight();
    return std::max(1, static_cast<int>(client.bottom - rowHeight) / rowHeight);
}

int GridPeer::lastTopRow() const {
    return std::max(1, grid_.rowCount() - visibleRows());
}

void GridPeer::scrollTo(int topRow) {
    tipRow_ = tipCol_ = -2;  // the cells move under the pointer: the tip is placed afresh
    topRow = std::clamp(topRow, 1, lastTopRow());
    if (topRow == topRow_) return;
    topRow_ = topRow;
    updateScrollBar();
    InvalidateRect(window_, nullptr, FALSE);
}

void GridPeer::ensureVisible(int row) {
    if (row < topRow_)
        scrollTo(row);
    else if (row >= topRow_ + visibleRows())
        scrollTo(row - visibleRows() + 1);
}

void GridPeer::updateScrollBar() {
    topRow_ = std::clamp(topRow_, 1, lastTopRow());
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 1;
    info.nMax = std::max(1, grid_.rowCount() - 1);
    info.nPage = static_cast<UINT>(visibleRows());
    info.nPos = topRow_;
    SetScrollInfo(window_, SB_VERT, &info, TRUE);
}

void GridPeer::selectAt(int x, int y) {
    const auto [row, col] = cellAt(x, y);  // the header cannot be selected
    if (row >= 0) grid_.select(row, col);
}

void GridPeer::moveSelection(UINT key) {
    int row = grid_.selectedRow();
    int col = grid_.selectedCol();
    const int page = std::max(1, visibleRows() - 1);
    switch (key) {
        case VK_UP: --row; break;
        case VK_DOWN: ++row; break;
        case VK_LEFT: --col; break;
        case VK_RIGHT: ++col; break;
        case VK_PRIOR: row -= page; break;
        case VK_NEXT: row += page; break;
        case VK_HOME: row = 1; break;
        case VK_END: row = grid_.rowCount() - 1; break;
        default: return;
    }
    grid_.select(std::clamp(row, 1, grid_.rowCount() - 1), std::clamp(col, 0, grid_.colCount() - 1));
}

void GridPeer::openContextMenu(POINT screen) {
    if (grid_.contextMenu) grid_.contextMenu->popup(Point{screen.x, screen.y});
}

// The lower left corner of the selected cell, brought into view first.
POINT GridPeer::selectedCellOnScreen() {
    ensureVisible(grid_.selectedRow());
    POINT at{0, (grid_.selectedRow() - topRow_ + 2) * rowHeight()};
    for (int col = 0; col < grid_.selectedCol(); ++col) at.x += columnWidth(col);
    ClientToScreen(window_, &at);
    return at;
}

void GridPeer::paint(HDC target, const RECT& client) {
    BufferedPaint buffer(target, client);
    HDC dc = buffer.dc();
    const auto& scheme = form_.scheme();
    const COLORREF background = scheme ? AsColorRef(scheme->field) : RGB(255, 255, 255);
    const COLORREF ink = scheme ? AsColorRef(scheme->fieldText) : RGB(0, 0, 0);
    const COLORREF header = AsColorRef(grid_.headerColor);
    const COLORREF headerInk = RGB(0, 0, 0);
    const COLORREF selection = scheme ? AsColorRef(scheme->accent) : GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF selectionInk = scheme ? AsColorRef(scheme->accentText) : GetSysColor(COLOR_HIGHLIGHTTEXT);

    Fill(dc, client, background);
    HGDIOBJ previousFont = SelectObject(dc, font());
    SetBkMode(dc, TRANSPARENT);
    UniqueGdiObject linePen(CreatePen(PS_SOLID, 1, kGridLine));
    HGDIOBJ previousPen = SelectObject(dc, linePen.get());

    const int rowHeight = this->rowHeight();
    auto drawRow = [&](int row, int top) {
        int left = 0;
        for (int col = 0; col < grid_.colCount(); ++col) {
            const int width = columnWidth(col);
            RECT cell{left, top, left + width - 1, top + rowHeight - 1};
            COLORREF cellInk = ink;
            const bool selected = row == grid_.selectedRow() && col == grid_.selectedCol();
            if (row != 0 && !selected && !grid_.warningOf(row, col).empty()) {
                Fill(dc, cell, AsColorRef(grid_.warningColor));
                cellInk = RGB(0, 0, 0);
            }
            if (row == 0) {
                Fill(dc, cell, header);
                cellInk = headerInk;
            } else if (selected) {
                Fill(dc, cell, selection);
                cellInk = selectionInk;
                if (GetFocus() == window_) DrawFocusRect(dc, &cell);
            }
            MoveToEx(dc, left + width - 1, top, nullptr);
            LineTo(dc, left + width - 1, top + rowHeight);
            MoveToEx(dc, left, top + rowHeight - 1, nullptr);
            LineTo(dc, left + width, top + rowHeight - 1);

            const std::wstring text = Wide(grid_.cell(row, col));
            RECT textArea = cell;
            textArea.left += 2;
            SetTextColor(dc, cellInk);
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textArea,
                      DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
            left += width;
        }
    };
    if (grid_.rowCount() > 0) drawRow(0, 0);
    for (int row = topRow_, top = rowHeight; row < grid_.rowCount() && top < client.bottom; ++row, top += rowHeight)
        drawRow(row, top);

    SelectObject(dc, previousPen);
    SelectObject(dc, previousFont);
}

LRESULT GridPeer::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            PAINTSTRUCT paintInfo;
            HDC dc = BeginPaint(window_, &paintInfo);
            RECT client{};
            GetClientRect(window_, &client);
            if (client.right > 0 && client.bottom > 0) paint(dc, client);
            EndPaint(window_, &paintInfo);
            return 0;
        }
        case WM_SIZE: updateScrollBar(); return 0;
        case WM_GETDLGCODE: return DLGC_WANTARROWS;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: InvalidateRect(window_, nullptr, FALSE); return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            SetFocus(window_);
            selectAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_RBUTTONDOWN: SetFocus(window_); return 0;
        case WM_MOUSEMOVE: pointTipAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); break;
        case WM_NOTIFY: {
            auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
            if (info->hdr.hwndFrom != tooltip_ || info->hdr.code != TTN_GETDISPINFOW) break;
            tipText_ = tipRow_ >= 0 ? Wide(grid_.warningOf(tipRow_, tipCol_)) : std::wstring();
            info->lpszText = tipText_.data();
            return 0;
        }
        case WM_CONTEXTMENU: {
            // The menu acts on the selected cell, which a right click does not move.
            const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            openContextMenu(at.x == -1 && at.y == -1 ? selectedCellOnScreen() : at);
            return 0;
        }
        // The keyboard's way to the menu is taken here, both key-down and key-up, so that the
        // default handling does not open it a second time.
        case WM_KEYDOWN:
            if (wParam == VK_APPS) openContextMenu(selectedCellOnScreen());
            else moveSelection(static_cast<UINT>(wParam));
            return 0;
        case WM_SYSKEYDOWN:
            if (wParam != VK_F10 || !(GetKeyState(VK_SHIFT) & 0x8000)) break;
            openContextMenu(selectedCellOnScreen());
            return 0;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (wParam == VK_APPS || (wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000))) return 0;
            break;
        case WM_MOUSEWHEEL: {
            const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
            scrollTo(topRow_ - notches * 3);
            return 0;
        }
        case WM_VSCROLL: {
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_ALL;
            GetScrollInfo(window_, SB_VERT, &info);
            switch (LOWORD(wParam)) {
                case SB_LINEUP: scrollTo(topRow_ - 1); break;
                case SB_LINEDOWN: scrollTo(topRow_ + 1); break;
                case SB_PAGEUP: scrollTo(topRow_ - visibleRows()); break;
                case SB_PAGEDOWN: scrollTo(topRow_ + visibleRows()); break;
                case SB_THUMBTRACK:
                case SB_THUMBPOSITION: scrollTo(info.nTrackPos); break;
                case SB_TOP: scrollTo(1); break;
                case SB_BOTTOM: scrollTo(lastTopRow()); break;
                default: break;
            }
            return 0;
        }
        default: break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT CALLBACK GridPeer::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* peer = WindowOwner<GridPeer>(window, message, lParam);
    if (!peer) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCCREATE) peer->window_ = window;  // before CreateWindowEx returns it
    LRESULT result = 0;
    if (!Guarded([&] { result = peer->handleMessage(message, wParam, lParam); })) return 0;
    return result;
}

}  // namespace kivra::ui::win32
