#include "platform/LibraryLoading.h"

#include <algorithm>
#include <cctype>

namespace kivra {
namespace {

// The DLLs the manifest names as dependent assemblies.
bool ComesThroughTheManifest(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name == "comctl32.dll";
}

}  // namespace

void RestrictLibrarySearch(LibraryLoader& loader) {
    if (loader.hasSearchFlags()) loader.searchSystemFolderOnly();
    loader.dropCurrentDirectory();
    LoadSystemLibrary(loader, "msimg32.dll");
}

ModuleHandle LoadSystemLibrary(LibraryLoader& loader, const std::string& name) {
    if (loader.hasSearchFlags()) return loader.loadFromSystemFolder(name);
    if (ComesThroughTheManifest(name)) return loader.loadByName(name);
    const std::string folder = loader.systemDirectory();
    return folder.empty() ? 0 : loader.loadPath(folder + name);
}

}  // namespace kivra
