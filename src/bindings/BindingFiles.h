// LIRCAC.LST (the button column, 45 lines) and LIRCHT.LST (the user key texts, 20 lines),
// in code page 1251 with CR LF line ends, in the folder FilePlaces chooses (beside the
// executable when that folder can be written). Beside them LIRCHOLD.LST keeps each row's hold
// behaviour, one word a line ("Once", "Repeat", "Gap"; empty for the header and categories):
// a third file, so an earlier version still reads the first two as ever.
#pragma once

#include <string>

#include "platform/Platform.h"
#include "toolkit/Controls.h"

namespace kivra {

// Loads both files into the grid; a missing or unreadable file loads nothing, silently.
// The hold behaviours: without either binding file (a first start) the defaults of
// FirstStartHold; otherwise LIRCHOLD.LST's, and "По паузе" for every row it does not name
// readably (no file: the files of an earlier version, which behaved so).
void LoadBindingFiles(Files& files, ui::Grid& grid);
// Writes the three files, each replaced atomically, in the order LIRCAC.LST, LIRCHT.LST,
// LIRCHOLD.LST. Throws KivraError with "Cannot create file "%s". %s" or "Stream write error";
// the files after the one that fails are not written.
void SaveBindingFiles(Files& files, const ui::Grid& grid);
// The same in the folder given (ending with a separator).
void SaveBindingFilesIn(Files& files, const ui::Grid& grid, const std::string& folder);
// What a save would write, both files' bytes one after the other: unlike the text of the last
// load or save, it says the table holds changes not saved yet.
std::string BindingFilesText(const ui::Grid& grid);

}  // namespace kivra
