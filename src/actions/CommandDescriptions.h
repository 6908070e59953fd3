// What each menu command does, in a few Russian words for the menu page's drop-down.
#pragma once

#include <string>

namespace kivra {

// "открыть файл, папку или программу" for OPEN; "" for a word the interpreter does not know.
// The word is compared as the interpreter compares it (a to z in either case).
std::string CommandDescription(const std::string& word);

}  // namespace kivra
