// The menu command language: a command word and its parameter text, as a menu item carries
// them, run as an operation.
#pragma once

#include <functional>
#include <string>

#include "actions/KivraUtils.h"

namespace kivra {

// What a command does with the foreground, as a chosen menu item runs it. Only the process in
// front may take the foreground or pass it on, so an item that brings a window of its own
// forward runs while the menu's window still holds it; any other item runs after the window
// that was in front has the foreground back (a SENDKEY item types into it).
enum class ForegroundUse {
    ReturnsFirst,    // runs once the window that was in front has the foreground back
    StartsAProgram,  // lets the program or folder it starts come in front
    ShowsAWindow,    // puts the window it finds in front; when there is none, nothing is in front
};
ForegroundUse ForegroundUseOf(const std::string& command);

class MenuCommands {
public:
    // mainWindow: owner of the folder and CD requests; the application window comes from utils.
    MenuCommands(KivraUtils& utils, WindowHandle mainWindow) : utils_(utils), mainWindow_(mainWindow) {}
    void setMainWindow(WindowHandle window) { mainWindow_ = window; }
    // Runs the command; an unknown word does nothing.
    void CommandParser(const std::string& command, const std::string& parameters);
    // Told one line for the status bar: a SENDKEY whose text names no key.
    std::function<void(const std::string& text)> showStatus;

private:
    KivraUtils& utils_;
    WindowHandle mainWindow_;
};

}  // namespace kivra
