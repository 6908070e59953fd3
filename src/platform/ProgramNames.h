// What the program in front is called: the file name of the executable whose window is in the
// foreground ("vlc.exe"), as the binding sets are named.
//
// A Store app's window is a frame that belongs to ApplicationFrameHost.exe; the app's own
// process owns a child window inside it, and the app is named by that process. A program run as
// administrator is named too (the limited query right suffices).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"

namespace kivra {

// The last part of a path: "C:\\Program Files\\VideoLAN\\VLC\\vlc.exe" -> "vlc.exe".
std::string ProgramFileName(const std::string& path);
// A program's name in lower case, ASCII and Cyrillic letters alike: two names are one program
// when their keys are equal ("VLC.EXE" is "vlc.exe"), as Windows compares file names.
std::string ProgramKey(const std::string& name);
inline bool SameProgram(const std::string& a, const std::string& b) { return ProgramKey(a) == ProgramKey(b); }

class ProgramNames {
public:
    ProgramNames(WindowSystem& windows, Processes& processes) : windows_(windows), processes_(processes) {}

    // The program whose window is in front; "" when no window is or its program cannot be told.
    std::string inFront() { return of(windows_.foreground()); }
    // The program a window belongs to. Asked at every press, so a window seen before costs no
    // process query: the name is kept by window and process id (a new process with a reused id
    // has windows of its own, so a kept name is never another program's).
    std::string of(WindowHandle window);

    struct OpenProgram {
        std::string path;   // the executable
        std::string title;  // its frontmost window's title
    };
    // The programs with a visible titled window now, each once, front to back, leaving out the
    // processes of the windows in `own` (this program's).
    std::vector<OpenProgram> withWindows(const std::vector<WindowHandle>& own);

private:
    std::string pathOf(WindowHandle window, std::uint32_t process);

    static constexpr std::size_t kKeptNames = 64;
    WindowSystem& windows_;
    Processes& processes_;
    std::map<std::pair<WindowHandle, std::uint32_t>, std::string> kept_;
};

}  // namespace kivra
