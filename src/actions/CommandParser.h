// The menu command language: a command word and its parameter text, as a menu item carries
// them, run as an operation.
#pragma once

#include <string>

#include "actions/KivraUtils.h"

namespace kivra {

// Whether the command brings a window to the front of its own: a program or folder it starts,
// or the window it shows or restores. A menu item with such a command runs while the menu's
// window still holds the foreground, so the right to take it can be passed on; any other item
// runs after the window that was in front has the foreground back (a SENDKEY item types into
// it).
bool CommandBringsAWindowForward(const std::string& command);

class MenuCommands {
public:
    // mainWindow: owner of the folder and CD requests; the application window comes from utils.
    MenuCommands(KivraUtils& utils, WindowHandle mainWindow) : utils_(utils), mainWindow_(mainWindow) {}
    void setMainWindow(WindowHandle window) { mainWindow_ = window; }
    // Runs the command; an unknown word does nothing.
    void CommandParser(const std::string& command, const std::string& parameters);

private:
    KivraUtils& utils_;
    WindowHandle mainWindow_;
};

}  // namespace kivra
