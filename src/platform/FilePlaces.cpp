#include "platform/FilePlaces.h"

#include <algorithm>
#include <optional>

namespace kivra {
namespace {

constexpr char kUserFolderName[] = "Kivra";

bool IsBareName(const std::string& name) { return name.find_first_of("\\/:") == std::string::npos; }

// Where Windows redirected an old version's writes into a folder the user may not write:
// C:\Windows\ -> %LOCALAPPDATA%\VirtualStore\Windows\, C:\Program Files\Kivra\ ->
// %LOCALAPPDATA%\VirtualStore\Program Files\Kivra\. "" for a folder without a drive letter.
std::string VirtualStoreFolder(const std::string& localAppData, const std::string& folder) {
    if (localAppData.empty() || folder.size() < 3 || folder[1] != ':') return {};
    return localAppData + "VirtualStore" + folder.substr(2);
}

std::string VirtualStoreCopy(const std::string& localAppData, const std::string& windowsDirectory) {
    const std::string store = VirtualStoreFolder(localAppData, windowsDirectory);
    return store.empty() ? std::string() : store + kSettingsFile;
}

}  // namespace

std::string FilePlaces::userFolder() {
    const std::string appData = files_.knownFolder(Files::KnownFolder::RoamingAppData);
    return appData.empty() ? std::string() : appData + kUserFolderName + "\\";
}

std::string FilePlaces::settingsToRead() {
    const std::string folder = userFolder();
    if (folder.empty()) return kSettingsFile;
    const std::string settings = folder + kSettingsFile;
    if (files_.exists(settings)) return settings;

    // The newer of the old files; on a tie the VirtualStore copy, which is the one an old
    // version saw while Windows redirected it.
    std::string old;
    std::optional<std::uint64_t> oldTime;
    const std::string windowsDirectory = files_.windowsDirectory();
    for (const std::string& candidate :
         {VirtualStoreCopy(files_.knownFolder(Files::KnownFolder::LocalAppData), windowsDirectory),
          windowsDirectory.empty() ? std::string() : windowsDirectory + kSettingsFile}) {
        if (candidate.empty()) continue;
        const std::optional<std::uint64_t> time = files_.modifiedTime(candidate);
        if (time && (!oldTime || *time > *oldTime)) {
            old = candidate;
            oldTime = time;
        }
    }
    if (old.empty()) return settings;

    const std::optional<std::string> bytes = files_.read(old);
    if (!bytes) return old;
    if (!files_.makeFolder(folder) || files_.writeAtomically(settings, *bytes).failed) return old;
    return settings;
}

std::string FilePlaces::settingsToWrite() {
    const std::string folder = userFolder();
    if (folder.empty()) return kSettingsFile;
    // A folder that cannot be made shows as the profile service's refused write.
    files_.makeFolder(folder);
    return folder + kSettingsFile;
}

std::string FilePlaces::bindingsFolderToRead() {
    const std::string beside = files_.executableDirectory();
    const std::string folder = userFolder();
    if (folder.empty() || files_.canWriteIn(beside)) return beside;
    if (files_.exists(folder + kButtonsFile) && files_.exists(folder + kKeyTextsFile)) return folder;
    return takeOverStoredBindings(beside, folder);
}

// An earlier version in this read-only folder saved its bindings, and Windows (Vista and
// later) redirected the files to the VirtualStore. Both files there, the newer of them newer
// than the files beside the program: they are copied to the per-user folder, which then holds
// the set, so the copy happens once. The old files stay as they are.
std::string FilePlaces::takeOverStoredBindings(const std::string& beside, const std::string& folder) {
    const std::string store = VirtualStoreFolder(files_.knownFolder(Files::KnownFolder::LocalAppData), beside);
    if (store.empty()) return beside;
    auto newest = [this](const std::string& where) {
        const std::optional<std::uint64_t> buttons = files_.modifiedTime(where + kButtonsFile);
        const std::optional<std::uint64_t> keyTexts = files_.modifiedTime(where + kKeyTextsFile);
        return std::max(buttons, keyTexts);  // std::nullopt orders below every time
    };
    const std::optional<std::uint64_t> stored = newest(store);
    if (!files_.exists(store + kButtonsFile) || !files_.exists(store + kKeyTextsFile) || stored <= newest(beside))
        return beside;

    const std::optional<std::string> buttons = files_.read(store + kButtonsFile);
    const std::optional<std::string> keyTexts = files_.read(store + kKeyTextsFile);
    if (!buttons || !keyTexts) return beside;
    if (!files_.makeFolder(folder) || files_.writeAtomically(folder + kKeyTextsFile, *keyTexts).failed ||
        files_.writeAtomically(folder + kButtonsFile, *buttons).failed)
        return store;  // read where they lie
    return folder;
}

std::string FilePlaces::bindingsFolderToWrite() {
    const std::string beside = files_.executableDirectory();
    const std::string folder = userFolder();
    if (folder.empty() || files_.canWriteIn(beside)) return beside;
    // A folder that cannot be made shows as the binding file that cannot be created.
    files_.makeFolder(folder);
    return folder;
}

std::string FilePlaces::menuFile(const std::string& name) {
    if (!IsBareName(name)) return name;
    const std::string folder = userFolder();
    if (!folder.empty() && files_.exists(folder + name)) return folder + name;
    const std::string beside = files_.executableDirectory();
    if (!beside.empty() && files_.exists(beside + name)) return beside + name;
    return name;
}

std::string FilePlaces::menuFilePath(const std::string& name) {
    const std::string file = menuFile(name);
    return IsBareName(file) ? files_.windowsDirectory() + file : file;
}

std::string FilePlaces::menuFileToWrite(const std::string& name) {
    const std::string path = menuFilePath(name);
    const std::size_t cut = path.find_last_of("\\/");
    const std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    if (!folder.empty() && files_.canWriteIn(folder)) return path;
    const std::string user = userFolder();
    if (user.empty() || !files_.makeFolder(user)) return path;
    return user + (cut == std::string::npos ? path : path.substr(cut + 1));
}

std::string FilePlaces::unsavedMenuFile() {
    const std::string user = userFolder();
    return user.empty() ? "" : user + kUnsavedMenuFile;
}

std::string FilePlaces::settingsFolder() {
    std::string folder = userFolder();
    if (folder.empty()) folder = files_.windowsDirectory();
    if (!folder.empty()) folder.pop_back();
    return folder;
}

}  // namespace kivra
