#include "platform/FilePlaces.h"

#include <optional>

namespace kivra {
namespace {

constexpr char kUserFolderName[] = "Kivra";

bool IsBareName(const std::string& name) { return name.find_first_of("\\/:") == std::string::npos; }

// Where Windows redirected an old version's writes into the Windows directory:
// C:\Windows\Kivra.ini -> %LOCALAPPDATA%\VirtualStore\Windows\Kivra.ini.
std::string VirtualStoreCopy(const std::string& localAppData, const std::string& windowsDirectory) {
    if (localAppData.empty() || windowsDirectory.size() < 3 || windowsDirectory[1] != ':') return {};
    return localAppData + "VirtualStore" + windowsDirectory.substr(2) + kSettingsFile;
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
    return beside;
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

std::string FilePlaces::settingsFolder() {
    std::string folder = userFolder();
    if (folder.empty()) folder = files_.windowsDirectory();
    if (!folder.empty()) folder.pop_back();
    return folder;
}

}  // namespace kivra
