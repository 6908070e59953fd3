// The remote menu as a tree of items, the one form in which it is read from its file, edited
// on the menu page and written back. The values are those the loader gives an item: a key
// missing from the file reads as "no caption", "no command" or "no parameters".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/IniDocument.h"

namespace kivra {

inline constexpr char kNoCaption[] = "no caption";
inline constexpr char kNoCommand[] = "no command";
inline constexpr char kNoParameters[] = "no parameters";

// Why the remote does not show an item that its file describes.
enum class NotShown {
    No,
    BeyondCount,  // its number follows on from its holder's count ("Subs")
    AfterGap,     // a number is missing between the count and its own
    Duplicate,    // a second section of a name already taken: the first one is read
};

// Where an item came from: its section in the file it was read from.
inline constexpr int kNoSection = -1;  // made on the page, or counted by a file without its section

struct MenuEntry {
    std::string caption = kNoCaption;
    std::string command = kNoCommand;
    std::string parameters = kNoParameters;
    std::vector<MenuEntry> children;
    // Described by the file but not read by the remote (with its children); stays so when saved.
    NotShown notShown = NotShown::No;
    int section = kNoSection;  // index in MenuSource::sections
    int number = 0;            // a not-shown item's number in its section's name, as in the file

    bool isSeparator() const { return caption == "-"; }
    bool hidden() const { return notShown != NotShown::No; }
    // Equal as the remote and the menu page see them; where in the file they come from is no part.
    bool operator==(const MenuEntry& other) const {
        return caption == other.caption && command == other.command && parameters == other.parameters &&
               hidden() == other.hidden() && children == other.children;
    }
};

// Where an item is: its index among its siblings at each level, from the top.
using MenuPath = std::vector<std::size_t>;

struct MenuTree {
    std::vector<MenuEntry> items;

    bool operator==(const MenuTree& other) const { return items == other.items; }
    // nullptr when no item is there.
    MenuEntry* find(const MenuPath& path);
    const MenuEntry* find(const MenuPath& path) const;
    // The items that hold the item at path (the top level for a path of one index).
    std::vector<MenuEntry>* siblings(const MenuPath& path);
    std::size_t size() const;  // items at every depth
};

// Loading stops at these, so a crafted file cannot hang or exhaust the program.
inline constexpr int kMaxMenuItemsPerSection = 1000;
inline constexpr int kMaxMenuItems = 10000;
inline constexpr int kMaxMenuDepth = 16;

// The sections and keys of a menu file ("Sub", its numbered descendants, their four keys).
IniSelection MenuSections();

// The section that holds the item at path: "Sub" followed by each index counted from 1.
std::string MenuSectionName(const MenuPath& path);

// The menu as the remote reads the file: each section's count of items, depth first, within
// the limits above; no item it does not show.
MenuTree ReadMenuTree(const IniDocument& file);

// Why an item is not shown, for the menu page.
std::string NotShownReason(const MenuEntry& entry);

}  // namespace kivra
