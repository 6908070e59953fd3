// How the program loads the system DLLs it takes by name. Windows looks for a DLL in the
// program's folder before the system's, so one planted beside Kivra.exe (in Downloads, say)
// would run as the program. Where SetDefaultDllDirectories exists (Windows 8, and 7 with its
// DLL-search update) every load is limited to the system folder; where it is missing each DLL
// goes by its full path in the system folder, except comctl32.dll, whose version 6 comes from
// the side-by-side store that the manifest names: a full path would bypass that redirection
// and bring version 5 from System32. Kept apart from Platform: it runs before the services exist.
#pragma once

#include <cstdint>
#include <string>

namespace kivra {

using ModuleHandle = std::uintptr_t;  // an HMODULE; 0: not loaded

class LibraryLoader {
public:
    virtual ~LibraryLoader() = default;
    // Whether the system has the search flags (SetDefaultDllDirectories and
    // LOAD_LIBRARY_SEARCH_SYSTEM32 come together).
    virtual bool hasSearchFlags() = 0;
    // SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32), where hasSearchFlags.
    virtual void searchSystemFolderOnly() = 0;
    // SetDllDirectory(""): the current directory leaves the search.
    virtual void dropCurrentDirectory() = 0;
    // LoadLibraryEx(name, LOAD_LIBRARY_SEARCH_SYSTEM32), where hasSearchFlags.
    virtual ModuleHandle loadFromSystemFolder(const std::string& name) = 0;
    // LoadLibrary(path) with a full path: no folder is searched.
    virtual ModuleHandle loadPath(const std::string& path) = 0;
    // LoadLibrary(name) with a bare name: the manifest's redirection comes before any search.
    virtual ModuleHandle loadByName(const std::string& name) = 0;
    // GetSystemDirectory with a trailing separator; "" when it cannot be had.
    virtual std::string systemDirectory() = 0;
};

// The first thing the program does: the search limited as far as the system allows, and
// msimg32.dll, which the visual styles load late by bare name, loaded from the system folder
// now so that it is found already loaded.
void RestrictLibrarySearch(LibraryLoader& loader);

// The system DLL of that bare name, as described above; 0 when it is missing.
ModuleHandle LoadSystemLibrary(LibraryLoader& loader, const std::string& name);

}  // namespace kivra
