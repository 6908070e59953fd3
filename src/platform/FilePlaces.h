// Where each of the program's files lives, and how the settings of earlier versions are taken
// over. The settings, binding-file and menu code ask here; nothing else builds their paths.
//
// A standard user may write neither the Windows directory nor a program folder under
// Program Files, so what the program writes goes to the per-user folder
// (%APPDATA%\Kivra\). A portable copy in a folder its user may write keeps its binding files
// beside itself.
#pragma once

#include <string>

#include "platform/Platform.h"

namespace kivra {

inline constexpr char kSettingsFile[] = "Kivra.ini";
inline constexpr char kButtonsFile[] = "LIRCAC.LST";   // column 1 of rows 0 to 44
inline constexpr char kKeyTextsFile[] = "LIRCHT.LST";  // column 0 of rows 25 to 44
inline constexpr char kHoldsFile[] = "LIRCHOLD.LST";   // column 2 (hold behaviour) of rows 0 to 44
inline constexpr char kUnsavedMenuFile[] = "Unsaved menu.mnu";

class FilePlaces {
public:
    explicit FilePlaces(Files& files) : files_(files) {}

    // %APPDATA%\Kivra\ (it may not exist yet); "" when the system names no such folder.
    std::string userFolder();

    // Where the settings are read at start-up. While the per-user file does not exist, the
    // newer of the earlier versions' files (the Windows directory's, or the VirtualStore copy
    // Windows made of it) is copied there first; the old files stay as they are. When the copy
    // cannot be made, the old file is read where it lies.
    std::string settingsToRead();
    // Where the settings are written: the per-user file, its folder made when missing; the
    // bare name (the Windows directory) when there is no per-user folder.
    std::string settingsToWrite();

    // The folder whose LIRCAC.LST and LIRCHT.LST are read: the per-user folder when the
    // executable's folder cannot be written and both files exist there; else the executable's.
    // While the per-user set is missing, the set an earlier version saved in the VirtualStore
    // copy of the executable's folder is first copied there, when it is newer than the set
    // beside the executable; where the copy cannot be made it is read where it lies.
    std::string bindingsFolderToRead();
    // The folder the binding files are saved in: the executable's when it can be written, else
    // the per-user folder (made when missing).
    std::string bindingsFolderToWrite();

    // A bare menu file name is looked for in the per-user folder, then beside the executable
    // (where the release unpacks its sample); otherwise the name is given to the profile
    // service as it is (a bare name: the Windows directory, where earlier versions kept it).
    std::string menuFile(const std::string& name);
    // The same as a full path, for showing the file to the user: a bare name found in neither
    // folder is where the profile service keeps it, the Windows directory.
    std::string menuFilePath(const std::string& name);
    // Where the menu made on the menu page is saved: the file in use when its folder can be
    // written, else the same name in the per-user folder (made when missing).
    std::string menuFileToWrite(const std::string& name);

    // Where menu edits that could not be saved at the end of a session or before a sleep are
    // kept until the next start offers them: in the per-user folder (which may not exist yet);
    // "" when there is none.
    std::string unsavedMenuFile();

    // The folder to show the user as where the program keeps its files: the per-user folder,
    // else the Windows directory; no trailing separator (before a closing quote on a command
    // line it would escape the quote).
    std::string settingsFolder();

private:
    std::string takeOverStoredBindings(const std::string& beside, const std::string& folder);

    Files& files_;
};

}  // namespace kivra
