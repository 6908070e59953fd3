// A menu file as its writer wrote it: every line, in its sections, and the tree of items read
// from it. The tree holds what the remote shows and, marked, every other item section the file
// describes (beyond a count, after a gap in the numbering, a second section of a taken name),
// so that the menu page shows them and a save writes them back where they were. Comments,
// keys of other names and sections of other names are no part of the tree; a save keeps them
// as they are.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "menu/MenuTree.h"
#include "platform/IniDocument.h"

namespace kivra {

// Longer menu files are not read: nobody writes one by hand, and the page keeps the whole text.
inline constexpr std::size_t kLongestMenuFile = 16u << 20;

struct MenuSource {
    struct Section {
        // The comments just above the header (from the first of them): they speak of this
        // section and go where it goes.
        std::vector<std::string> lead;
        std::string header;              // the line as written: "[Sub1]", blanks and all
        std::string name;                // between the brackets, without the blanks around it
        std::vector<std::string> lines;  // the lines up to the next section, without their line ends
        bool item = false;               // read into the tree (or the root "Sub"): the tree writes it back
    };
    std::vector<std::string> preamble;  // the lines before the first section
    std::vector<Section> sections;

    // Any line ends. A line whose first character (after blanks) is "[" starts a section, as
    // the profile service reads it.
    static MenuSource Parse(std::string_view text);
    // The keys of one section as the profile service reads them, under the section name "s".
    IniDocument values(std::size_t section) const;
    bool empty() const { return preamble.empty() && sections.empty(); }
};

struct MenuDocument {
    MenuSource source;
    MenuTree tree;
};

// The items at the counts, as the remote reads them, then the item sections the remote does
// not read, each under the item whose section name is the longest beginning of its own (at the
// top level when there is none), after the shown items of its level: first by their number,
// then the second sections of a taken name in the file's order. A second section of a name is
// an item without children, as nothing reads it.
MenuDocument ReadMenuDocument(std::string_view text);

// A section's count of items ("Subs") as the remote reads it: 0 to kMaxMenuItemsPerSection.
int MenuCount(const IniDocument& values, std::string_view section);

// Lower-case ASCII: section and key names match without regard to case.
std::string LowerName(std::string_view name);

}  // namespace kivra
