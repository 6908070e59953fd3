// The menu as the menu page edits it: a tree, the selected item, and whether it has changed
// since it was loaded or saved. Every operation keeps the tree whole and selects the item it
// made or moved, so the page only shows what is here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "menu/MenuDocument.h"
#include "menu/MenuTree.h"

namespace kivra {

// The sixteen command words, in the order the command drop-down lists them.
const std::vector<std::string>& MenuCommandWords();

// What helps to fill a command's parameter on the page.
enum class ParameterHelp {
    None,            // no command, or one that takes no parameter
    File,            // OPEN: a file or program chooser
    KeyCombination,  // SENDKEY: the key-combination field
    WindowTitle,     // the window commands: the titles of the windows open now, free text allowed
    ShutdownWord,    // SHUTDOWN: the four words
    Text,            // a word the program does not know: the text as it is
};
// The command compared as the interpreter compares it (a to z in either case).
ParameterHelp ParameterHelpOf(const std::string& command);
const std::vector<std::string>& ShutdownWords();

class MenuEditor {
public:
    static constexpr char kNewItemCaption[] = "Новый пункт";

    // The tree and the file it was read from (which a save writes over, keeping every line
    // the edits leave alone); nothing selected, nothing changed.
    void load(MenuTree tree, MenuSource source = {});
    const MenuTree& tree() const { return tree_; }
    const MenuSource& source() const { return source_; }
    bool modified() const { return modified_; }
    void markSaved() { modified_ = false; }
    void markModified() { modified_ = true; }

    const std::optional<MenuPath>& selection() const { return selection_; }
    const MenuEntry* selected() const { return selection_ ? tree_.find(*selection_) : nullptr; }
    void select(std::optional<MenuPath> path);

    // The selected item's three texts; nothing happens without a selection.
    void setCaption(const std::string& caption);
    void setCommand(const std::string& command);
    void setParameters(const std::string& parameters);

    // New items: after the selected one (after the shown items of the top level when none is
    // selected), or as the selected item's last shown child. The new item is selected. An item
    // after one the remote does not show is not shown either. A separator takes no children:
    // addChild returns false then.
    void addAfter();
    bool addChild();
    void addSeparator();  // after the selected one
    // The selected item with its children; the next sibling, else the one before, else the
    // parent is selected then.
    void remove();
    // false when the item cannot go that way (first, last, no item before it, at the top).
    // The items the remote does not show come after the shown ones of their level: up from
    // the first of them shows it (it is counted), down from the last shown one hides it; it
    // stays in its place.
    bool moveUp();
    bool moveDown();
    bool moveIn();   // the last child of the item before it
    bool moveOut();  // after the item that holds it

private:
    MenuEntry* selectedEntry() { return selection_ ? tree_.find(*selection_) : nullptr; }
    MenuPath nextPlace() const;  // after the selected item, else at the end of the top level
    void insertAt(const MenuPath& path, MenuEntry entry);
    MenuEntry take(const MenuPath& path);
    // An item put at path is shown as its place says: hidden after a hidden item, shown before
    // a shown one, else as it was.
    void fitToPlace(const MenuPath& path);
    void changed() { modified_ = true; }

    MenuTree tree_;
    MenuSource source_;
    std::optional<MenuPath> selection_;
    bool modified_ = false;
};

}  // namespace kivra
