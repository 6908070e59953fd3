// The menu tree in its file form, and the check that the form holds it: what is written must
// read back into exactly the same tree, or it is not written.
#pragma once

#include <optional>
#include <string>

#include "menu/MenuTree.h"

namespace kivra {

// The file's text: the section "Sub" with its count, then every item's section depth first,
// each with Caption, Command and Parameters (a key is left out where its missing value means
// the same) and the count of its children; CR LF line ends.
std::string MenuFileText(const MenuTree& tree);

// The bytes written to disk: UTF-16 LE after its byte-order mark, so that every caption
// survives whatever the code page of the computer that reads it.
std::string MenuFileBytes(const MenuTree& tree);

// An item the file form cannot hold, and why, in one sentence for the user.
struct MenuProblem {
    MenuPath path;
    std::string reason;
};

// Whether MenuFileText(tree) reads back into exactly the tree; the first item that would not.
std::optional<MenuProblem> CheckMenuTree(const MenuTree& tree);

// The items the file describes beyond its counts, which the remote does not show.
std::vector<MenuPath> ItemsBeyondCounts(const MenuTree& tree);

}  // namespace kivra
