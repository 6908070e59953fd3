// Peers of the status bar, the tree view and the page control with its pages.
#pragma once

#include <string>
#include <vector>

#include "toolkit/win32/ChildPeer.h"

namespace kivra::ui::win32 {

// The panels keep plain texts (other programs may read them with SB_GETTEXT); in a colour
// scheme the toolkit paints the bar itself.
//
// The bar repaints at once for every text it is given, so a burst of lines from WinLIRC would
// paint the last-command panel once per line, about 1.8 ms each under Wine. The texts therefore
// go to the bar from a posted message, once the handler that set them has run; anyone who asks
// the bar for a text meanwhile gets the new one. While the bar is not on screen nothing is
// posted: the texts go to it when it is painted or read.
class StatusBarPeer : public ChildPeer {
public:
    StatusBarPeer(FormWindow& form, StatusBar& bar, HWND container);
    ~StatusBarPeer() override;
    void sync() override;
    void schemeChanged() override;
    void rescale() override;

private:
    void setParts();
    static LRESULT CALLBACK subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR self);
    void applyTexts();
    void paint();
    StatusBar& bar_;
    bool textsStale_ = false;   // the bar's texts changed since they were last applied
    bool applyPosted_ = false;  // the timer that applies them is set
    std::vector<std::string> appliedTexts_;  // what the bar holds
};

// Rebuilt from the control's nodes when their shape changes, every node shown expanded; a
// change of texts alone is made in place, so an in-place edit of a node's text survives it.
class TreeViewPeer : public ChildPeer {
public:
    TreeViewPeer(FormWindow& form, TreeView& tree, HWND container, Rect at);
    void sync() override;
    bool notify(const NMHDR& header, LRESULT& result) override;
    void schemeChanged() override;

private:
    struct Shown {
        HTREEITEM item = nullptr;
        std::string text;
        std::vector<Shown> children;
    };
    void insert(const TreeNode& node, HTREEITEM parent, std::vector<Shown>& shown);
    static bool SameShape(const TreeNode& node, const std::vector<Shown>& shown);
    void updateTexts(const TreeNode& node, std::vector<Shown>& shown);
    HTREEITEM itemAt(const TreePath& path) const;
    std::optional<TreePath> pathOf(HTREEITEM item) const;
    TreeView& tree_;
    std::vector<Shown> shown_;
};

class PagePeer;

// A tab control; each page is a container window laid over the tab's display area, shown only
// while its tab is the active one.
class PageControlPeer : public ChildPeer {
public:
    PageControlPeer(FormWindow& form, PageControl& pages, HWND container, Rect at);
    void sync() override;
    bool notify(const NMHDR& header, LRESULT& result) override;
    void rescale() override;
    // The display area of the tabs, in the coordinates of the tab control's parent.
    Rect pageArea() const;

private:
    PageControl& pages_;
    Rect bounds_;
    std::vector<std::string> shownCaptions_;
};

class PagePeer : public ChildPeer {
public:
    PagePeer(FormWindow& form, Page& page, HWND container, Rect at);
    ~PagePeer() override;
    void sync() override;
    void schemeChanged() override;
    void showAsActive(bool active);

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace kivra::ui::win32
