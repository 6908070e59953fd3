// A recording fake of the DLL loader: every call is logged as the Win32 call it stands for,
// with the name or path it was given; a load succeeds when the module is in `present`.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/LibraryLoading.h"

namespace kivra::fake {

class FakeLibraryLoader : public LibraryLoader {
public:
    bool hasSearchFlags() override { return searchFlags; }
    void searchSystemFolderOnly() override { log.push_back("SetDefaultDllDirectories(SYSTEM32)"); }
    void dropCurrentDirectory() override { log.push_back("SetDllDirectory()"); }
    ModuleHandle loadFromSystemFolder(const std::string& name) override {
        return loaded("LoadLibraryEx(" + name + ",SEARCH_SYSTEM32)", systemFolder + name);
    }
    ModuleHandle loadPath(const std::string& path) override { return loaded("LoadLibrary(" + path + ")", path); }
    ModuleHandle loadByName(const std::string& name) override {
        return loaded("LoadLibrary(" + name + ")", systemFolder + name);
    }
    std::string systemDirectory() override { return systemFolder; }

    bool searchFlags = true;  // false: Vista, or Windows 7 without its DLL-search update
    std::string systemFolder = "C:\\Windows\\system32\\";
    std::set<std::string> present{"C:\\Windows\\system32\\msimg32.dll", "C:\\Windows\\system32\\winmm.dll",
                                  "C:\\Windows\\system32\\comctl32.dll", "C:\\Windows\\system32\\powrprof.dll"};
    std::vector<std::string> log;

private:
    ModuleHandle loaded(const std::string& call, const std::string& file) {
        log.push_back(call);
        return present.count(file) ? static_cast<ModuleHandle>(log.size()) : 0;
    }
};

}  // namespace kivra::fake
