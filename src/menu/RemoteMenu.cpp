#include "menu/RemoteMenu.h"
#include "menu/MenuCaption.h"

#include <utility>

namespace kivra {

namespace {

bool Contains(const ui::MenuItem& parent, const ui::MenuItem* item) {
    for (const auto& child : parent.items)
        if (child.get() == item || Contains(*child, item)) return true;
    return false;
}

}  // namespace

RemoteMenu::RemoteMenu(Profile& profile, ui::PopupMenu& popup, ui::TreeView& tree,
                       std::function<void(const std::string&, const std::string&)> commandParser,
                       Utils::SystemColorLookup systemColor)
    : profile_(profile),
      popup_(popup),
      tree_(tree),
      commandParser_(std::move(commandParser)),
      systemColor_(std::move(systemColor)) {}

void RemoteMenu::FillTree(const std::string& fileName) {
    // Read once: the profile service would open and search the file again for each value.
    const Profile::FileText file = profile_.readText(fileName, kLongestMenuFile);
    MenuDocument document = ReadMenuDocument(file.text);
    FillTree(document.tree);
    fileSource_ = std::move(document.source);
    fileState_ = file.state;
}

void RemoteMenu::FillTree(const MenuTree& menu) {
    tree_.clear();
    // The previous generation goes now; the current one is kept until the next load.
    retiredItems_ = std::move(popup_.root.items);
    popup_.root.items.clear();
    retiredPainters_ = std::move(replacedPainters_);
    replacedPainters_.clear();
    table_.clear();
    fileTree_ = menu;
    fileSource_ = {};
    fileState_ = Profile::FileText::State::Read;
    LoadItems(fileTree_.items, tree_.root(), popup_.root);
    tree_.refresh();
}

void RemoteMenu::LoadItems(const std::vector<MenuEntry>& items, ui::TreeNode& node, ui::MenuItem& parent) {
    for (const MenuEntry& entry : items) {
        if (entry.hidden()) continue;
        table_.push_back(TMItem{entry.command, entry.parameters});
        ui::TreeNode& childNode = tree_.add(node, MenuCaptionAsDrawn(entry.caption));
        auto item = std::make_unique<ui::MenuItem>(entry.caption);
        item->tag = static_cast<int>(table_.size()) - 1;
        item->onClick = [this](ui::MenuItem& chosen) { MenuClick(chosen); };
        ui::MenuItem& childItem = parent.add(std::move(item));
        LoadItems(entry.children, childNode, childItem);
    }
}

void RemoteMenu::ChangeMenuFont(int pointSize) {
    if (painter_) replacedPainters_.push_back(std::move(painter_));
    painter_ = std::make_unique<TRyMenu>(systemColor_);
    painter_->SetFontSize(pointSize);
    painter_->SetColors(colors_);
    painter_->AssignTo(popup_);
    painter_->MinWidth = 50;
}

void RemoteMenu::setColors(const std::optional<ui::ColorScheme>& scheme) {
    colors_ = scheme;
    if (painter_) painter_->SetColors(colors_);
}

const TMItem* RemoteMenu::entryOf(const ui::MenuItem& item) const {
    if (!item.items.empty()) return nullptr;
    if (!Contains(popup_.root, &item)) return nullptr;
    if (item.tag < 0 || static_cast<size_t>(item.tag) >= table_.size()) return nullptr;
    return &table_[static_cast<size_t>(item.tag)];
}

void RemoteMenu::MenuClick(ui::MenuItem& item) {
    const TMItem* found = entryOf(item);
    if (!found) return;
    // A copy: the command may load another menu, which empties the table.
    const TMItem entry = *found;
    commandParser_(entry.Command, entry.Parameters);
}

}  // namespace kivra
