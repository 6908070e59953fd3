// The menu command language: sixteen command words, each run as an operation of KivraUtils or
// as a request to another program's window found by its title.
#include "actions/CommandParser.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "actions/SystemPrograms.h"
#include "platform/WindowsConstants.h"

namespace kivra {
namespace {

// Only a to z change: a Cyrillic or other byte stays as written, and nothing is trimmed, so
// " OPEN" is no command.
std::string AsciiUpper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The SHUTDOWN words, compared with their case: any other parameter, a typo included, must
// never power the computer off, so it does nothing at all.
std::optional<int> PowerTypeOf(const std::string& parameters) {
    constexpr std::array<std::string_view, 4> words{"POWEROFF", "WAIT", "LOGOFF", "HIBERNATE"};
    for (std::size_t type = 0; type < words.size(); ++type)
        if (parameters == words[type]) return static_cast<int>(type);
    return std::nullopt;
}

}  // namespace

ForegroundUse ForegroundUseOf(const std::string& command) {
    constexpr std::array<std::string_view, 4> starts{"OPEN", "MYDOCS", "MYCOMP", "EXPLORER"};
    constexpr std::array<std::string_view, 2> shows{"SETACTIVEWINDOW", "WINDOWRESTORE"};
    const std::string word = AsciiUpper(command);
    if (std::find(starts.begin(), starts.end(), word) != starts.end()) return ForegroundUse::StartsAProgram;
    if (std::find(shows.begin(), shows.end(), word) != shows.end()) return ForegroundUse::ShowsAWindow;
    return ForegroundUse::ReturnsFirst;
}

void MenuCommands::CommandParser(const std::string& command, const std::string& parameters) {
    Platform& platform = utils_.platform();
    const std::string word = AsciiUpper(command);

    // The title goes to the look-up unchanged: "" looks for an untitled window, never for any.
    // The window belongs to another program, which may have stopped answering: the requests
    // are posted, never waited for. A close posted rather than sent also leaves the remote
    // free to answer the "save changes?" question the program may ask.
    auto withWindow = [&](auto&& request) {
        if (const WindowHandle window = platform.windows.findByTitle(parameters)) request(window);
    };

    // Only the process in front may take the foreground, or pass that right on: a program
    // started, or a folder opened, by an item is let to come in front of the player. The right
    // goes to the process the shell started; where it names none (an Explorer already running
    // opens the folder), to any process.
    auto letTheStartedProgramForward = [&](const ShellStart& start) {
        if (start.started()) platform.windows.allowSetForeground(start.processId ? start.processId : kAnyProcess);
    };
    // Shown and then put in front: showing alone leaves the window behind the one in front.
    auto bringForward = [&](int showCommand) {
        withWindow([&](WindowHandle w) {
            platform.windows.showWindowAsync(w, showCommand);
            platform.windows.setForeground(w);
        });
    };

    if (word == "OPEN") {
        // "notepad.exe" is the system's, never one beside Kivra.exe; other files go as written.
        const std::string program = SystemProgramPath(platform.files, parameters);
        letTheStartedProgramForward(
            program.empty()
                ? platform.shell.execute(utils_.applicationWindow(), std::nullopt, parameters, "", "", kSwShowNormal)
                : utils_.StartFromSystemFolder(utils_.applicationWindow(), std::nullopt, program, "", kSwShowNormal));
    } else if (word == "SENDKEY") {
        if (!utils_.SendKeyCombination(parameters) && showStatus) showStatus(UnrecognisedKeyText(parameters));
    } else if (word == "WINDOWCLOSE") {
        withWindow([&](WindowHandle w) { platform.windows.postMessage(w, kWmClose, 0, 0); });
    } else if (word == "WINDOWMINIMIZE") {
        withWindow([&](WindowHandle w) { platform.windows.showWindowAsync(w, kSwMinimize); });
    } else if (word == "WINDOWRESTORE") {
        bringForward(kSwRestore);
    } else if (word == "VOLUMEUP") {
        utils_.VolumeStepUp();
    } else if (word == "VOLUMEDOWN") {
        utils_.VolumeStepDown();
    } else if (word == "MUTE") {
        utils_.SetWaveVolume(0, 0);  // the remembered volume stays as it was
    } else if (word == "SCREENSAVER") {
        utils_.StartScreenSaver();
    } else if (word == "MONITORPOWER") {
        utils_.TurnMonitorOff();
    } else if (word == "MYDOCS") {
        letTheStartedProgramForward(utils_.OpenSpecialFolder(mainWindow_, kCsidlPersonal));
    } else if (word == "MYCOMP") {
        letTheStartedProgramForward(utils_.OpenSpecialFolder(mainWindow_, kCsidlDesktop));
    } else if (word == "EXPLORER") {
        letTheStartedProgramForward(utils_.OpenExplorer(mainWindow_));
    } else if (word == "SHUTDOWN") {
        const std::optional<int> powerType = PowerTypeOf(parameters);
        if (powerType) utils_.RunPowerCommand(*powerType);
    } else if (word == "CDDOOR") {
        utils_.ToggleCdTray(mainWindow_);
    } else if (word == "SETACTIVEWINDOW") {
        bringForward(kSwShow);
    }
}

}  // namespace kivra
