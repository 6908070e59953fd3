// The remote menu: a menu file (INI format) loaded into the menu tree, the pop-up menu and
// the menu command table, and what a chosen item does.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "menu/MenuDocument.h"
#include "menu/MenuTree.h"
#include "menu/RyMenus.h"
#include "platform/Platform.h"
#include "toolkit/Controls.h"

namespace kivra {

struct TMItem {
    std::string Command;
    std::string Parameters;
};

// Lifetimes: the pop-up menu's items and the painters that draw them live here in two
// generations. FillTree keeps the items it replaces, and the painters that drew them, until
// the next FillTree, so that a menu still on screen while a new file is loaded never draws
// or reports an item that is gone; a click on such a left-over item runs nothing.
class RemoteMenu {
public:
    // Loading stops at these, so a crafted file cannot hang or exhaust the program.
    static constexpr int kMaxItemsPerSection = kMaxMenuItemsPerSection;
    static constexpr int kMaxItems = kMaxMenuItems;
    static constexpr int kMaxDepth = kMaxMenuDepth;

    // systemColor answers GetSysColor for the painters made by ChangeMenuFont.
    RemoteMenu(Profile& profile, ui::PopupMenu& popup, ui::TreeView& tree,
               std::function<void(const std::string&, const std::string&)> commandParser,
               Utils::SystemColorLookup systemColor = ui::SystemColor);

    // Replaces the menu tree, the pop-up menu's items and the table with the file's menu. A
    // missing or unreadable file, or one without a section "Sub", gives the empty menu.
    void FillTree(const std::string& fileName);
    // The same from a tree: the items it marks as not shown are left out, as the remote never
    // shows them.
    void FillTree(const MenuTree& menu);
    // The file as the last FillTree read it: its lines, and every item it describes.
    const MenuTree& fileTree() const { return fileTree_; }
    const MenuSource& fileSource() const { return fileSource_; }
    // How that file was read: a file that could not be read or decoded must not be written
    // over without asking.
    Profile::FileText::State fileState() const { return fileState_; }
    // A new painter with the font at pointSize points draws every item of the pop-up menu.
    void ChangeMenuFont(int pointSize);
    // The colours of the painter, now and of those ChangeMenuFont makes later; none: the
    // system's. TRyMenu::SetColors tells how a skin paints the menu.
    void setColors(const std::optional<ui::ColorScheme>& scheme);
    // Runs the chosen item's command; items with children and left-over items do nothing.
    void MenuClick(ui::MenuItem& item);
    // The table entry a chosen item runs; nullptr for items with children and left-over items.
    const TMItem* entryOf(const ui::MenuItem& item) const;
    const std::vector<TMItem>& table() const { return table_; }
    TRyMenu* painter() { return painter_.get(); }

private:
    void LoadItems(const std::vector<MenuEntry>& items, ui::TreeNode& node, ui::MenuItem& parent);
    Profile& profile_;
    ui::PopupMenu& popup_;
    ui::TreeView& tree_;
    std::function<void(const std::string&, const std::string&)> commandParser_;
    Utils::SystemColorLookup systemColor_;
    std::optional<ui::ColorScheme> colors_;
    std::vector<TMItem> table_;
    MenuTree fileTree_;
    MenuSource fileSource_;
    Profile::FileText::State fileState_ = Profile::FileText::State::Missing;
    std::unique_ptr<TRyMenu> painter_;                    // the one ChangeMenuFont made last
    std::vector<std::unique_ptr<TRyMenu>> replacedPainters_;  // replaced since the last FillTree
    std::vector<std::unique_ptr<TRyMenu>> retiredPainters_;   // may still draw retiredItems_
    std::vector<std::unique_ptr<ui::MenuItem>> retiredItems_;
};

}  // namespace kivra
