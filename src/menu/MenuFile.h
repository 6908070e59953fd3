// The menu tree in its file form, and the check that the form holds it: what is written must
// read back into exactly the same tree, or it is not written.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "menu/MenuDocument.h"
#include "menu/MenuTree.h"

namespace kivra {

// The file's text, written over the file the tree was read from (source; empty for a menu made
// from nothing). Every line that holds nothing the tree changed stays as it was: comments,
// keys and sections of other names, the sections of items the remote does not show. An item's
// section moves with the item, renamed to its new place; a key of the four is rewritten,
// added or left out (where its missing value means the same) only where its value changed; a
// new item's section comes after the section of the item before it. An item the remote does
// not show keeps its number where it still can, and stays out of its holder's count. The
// sections of deleted items go. CR LF line ends.
std::string MenuFileText(const MenuTree& tree, const MenuSource& source = {});

// The bytes written to disk: UTF-16 LE after its byte-order mark, so that every caption
// survives whatever the code page of the computer that reads it.
std::string MenuFileBytes(const MenuTree& tree, const MenuSource& source = {});

// An item the file form cannot hold, and why, in one sentence for the user.
struct MenuProblem {
    MenuPath path;
    std::string reason;
};

// Whether MenuFileText(tree, source) reads back into exactly the tree; the first item that
// would not.
std::optional<MenuProblem> CheckMenuTree(const MenuTree& tree, const MenuSource& source = {});

// The items the remote does not show (their own items not counted again).
std::vector<MenuPath> ItemsNotShown(const MenuTree& tree);

}  // namespace kivra
