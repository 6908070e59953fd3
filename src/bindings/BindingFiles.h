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

// Replaces one file atomically; throws KivraError as SaveBindingFiles does.
void WriteBindingFile(Files& files, const std::string& path, const std::string& bytes);

// A program set's folder (path ending with a separator) holds the same three files in the same
// forms. Its table is loaded only when the folder is sound: LIRCAC.LST and LIRCHT.LST there and
// readable, with every line of the table, and no NUL byte in them; false leaves the table as it
// was. The hold file is read as the common set's is.
bool LoadBindingFolder(Files& files, const std::string& folder, ui::Grid& grid);
// Writes the three files into the folder as SaveBindingFiles does (the folder made first).
void SaveBindingFolder(Files& files, const std::string& folder, const ui::Grid& grid);

}  // namespace kivra
