#include "actions/SystemPrograms.h"

namespace kivra {

std::string SystemProgramPath(Files& files, const std::string& name) {
    if (name.empty() || name.find_first_of("\\/:\"") != std::string::npos) return {};
    const bool hasExtension = name.find('.') != std::string::npos;
    for (const std::string& folder : {files.systemDirectory(), files.windowsDirectory()}) {
        if (folder.empty()) continue;
        for (const std::string& file : {name, hasExtension ? std::string() : name + ".exe"}) {
            if (!file.empty() && files.exists(folder + file)) return folder + file;
        }
    }
    return {};
}

std::string VolumeMixerPath(Files& files) {
    const std::string folder = files.systemDirectory();
    if (folder.empty()) return {};
    for (const char* mixer : {"SndVol.exe", "sndvol32.exe"})
        if (files.exists(folder + mixer)) return folder + mixer;
    return {};
}

}  // namespace kivra
