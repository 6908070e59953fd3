// The system DLLs the program loads by name come from the system folder only, with or without
// the search flags; comctl32 version 6 keeps coming through the manifest.
#include <gtest/gtest.h>

#include "platform/LibraryLoading.h"
#include "platform/fake/FakeLibraryLoader.h"

namespace kivra {
namespace {

using Log = std::vector<std::string>;

TEST(LibraryLoading, WithTheSearchFlagsTheSearchIsTheSystemFolderFromTheStart) {
    fake::FakeLibraryLoader loader;
    RestrictLibrarySearch(loader);
    EXPECT_EQ(loader.log, (Log{"SetDefaultDllDirectories(SYSTEM32)", "SetDllDirectory()",
                               "LoadLibraryEx(msimg32.dll,SEARCH_SYSTEM32)"}));
    loader.log.clear();
    for (const char* name : {"winmm.dll", "comctl32.dll", "powrprof.dll"}) EXPECT_NE(LoadSystemLibrary(loader, name), 0u);
    EXPECT_EQ(loader.log, (Log{"LoadLibraryEx(winmm.dll,SEARCH_SYSTEM32)", "LoadLibraryEx(comctl32.dll,SEARCH_SYSTEM32)",
                               "LoadLibraryEx(powrprof.dll,SEARCH_SYSTEM32)"}));
}

// Vista, and Windows 7 without its DLL-search update: no flag is asked for (the call would
// fail), every DLL goes by its full path, and comctl32 by its name, which the manifest's
// side-by-side redirection answers with version 6 before any folder is searched.
TEST(LibraryLoading, WithoutTheSearchFlagsEachDllGoesByItsFullSystemPath) {
    fake::FakeLibraryLoader loader;
    loader.searchFlags = false;
    RestrictLibrarySearch(loader);
    EXPECT_EQ(loader.log, (Log{"SetDllDirectory()", "LoadLibrary(C:\\Windows\\system32\\msimg32.dll)"}));

    const struct { const char* name; std::string call; bool found; } cases[] = {
        {"winmm.dll", "LoadLibrary(C:\\Windows\\system32\\winmm.dll)", true},
        {"powrprof.dll", "LoadLibrary(C:\\Windows\\system32\\powrprof.dll)", true},
        {"shcore.dll", "LoadLibrary(C:\\Windows\\system32\\shcore.dll)", false},  // missing before 8.1
        {"comctl32.dll", "LoadLibrary(comctl32.dll)", true},
    };
    for (const auto& c : cases) {
        loader.log.clear();
        EXPECT_EQ(LoadSystemLibrary(loader, c.name) != 0, c.found) << c.name;
        EXPECT_EQ(loader.log, Log{c.call});
    }

    loader.systemFolder.clear();  // no system folder to name: nothing is loaded by a bare name
    loader.log.clear();
    EXPECT_EQ(LoadSystemLibrary(loader, "winmm.dll"), 0u);
    EXPECT_TRUE(loader.log.empty());
}

}  // namespace
}  // namespace kivra
