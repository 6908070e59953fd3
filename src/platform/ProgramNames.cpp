#include "platform/ProgramNames.h"

#include <algorithm>

#include "platform/TextCodec.h"

namespace kivra {
namespace {

constexpr char kFrameHost[] = "ApplicationFrameHost.exe";

}  // namespace

std::string ProgramKey(const std::string& name) {
    const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        std::string key = name;
        for (char& c : key)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        return key;
    }
    std::u16string wide = Utf16FromUtf8(name);
    for (char16_t& c : wide) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
        else if (c >= u'\u0410' && c <= u'\u042F') c = static_cast<char16_t>(c + 32);  // А..Я
        else if (c >= u'\u0400' && c <= u'\u040F') c = static_cast<char16_t>(c + 80);  // Ѐ..Џ, Ё
    }
    return Utf8FromUtf16(wide);
}

std::string ProgramFileName(const std::string& path) {
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string ProgramNames::of(WindowHandle window) {
    if (window == 0) return {};
    const std::uint32_t process = processes_.processOf(window);
    if (process == 0) return {};
    const auto key = std::make_pair(window, process);
    if (const auto found = kept_.find(key); found != kept_.end()) return found->second;
    const std::string path = pathOf(window, process);
    if (path.empty()) return {};  // asked again next time: the process may be starting
    const std::string name = ProgramFileName(path);
    if (kept_.size() >= kKeptNames) kept_.clear();  // windows come and go; a few are in use
    kept_.emplace(key, name);
    return name;
}

std::string ProgramNames::pathOf(WindowHandle window, std::uint32_t process) {
    const std::string path = processes_.imagePath(process);
    if (!SameProgram(ProgramFileName(path), kFrameHost)) return path;
    for (const std::uint32_t child : processes_.childProcesses(window)) {
        const std::string app = processes_.imagePath(child);
        if (!app.empty()) return app;
    }
    // A frame whose app has not shown its window yet: not kept, so the app is found later.
    return {};
}

std::vector<ProgramNames::OpenProgram> ProgramNames::withWindows(const std::vector<WindowHandle>& own) {
    std::vector<std::uint32_t> ours;
    for (const WindowHandle window : own)
        if (const std::uint32_t process = processes_.processOf(window)) ours.push_back(process);
    std::vector<OpenProgram> programs;
    for (const Processes::TopWindow& top : processes_.topWindows()) {
        const std::uint32_t process = processes_.processOf(top.window);
        if (process == 0 || std::find(ours.begin(), ours.end(), process) != ours.end()) continue;
        const std::string path = pathOf(top.window, process);
        if (path.empty()) continue;
        const bool listed = std::any_of(programs.begin(), programs.end(), [&path](const OpenProgram& program) {
            return SameProgram(program.path, path);
        });
        if (!listed) programs.push_back({path, top.title});
    }
    return programs;
}

}  // namespace kivra
