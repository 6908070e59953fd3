// The main window's life cycle, and the handlers that forward to the binding table and the
// remote menu.
#include "app/TForm1.h"
#include "app/TForm2.h"

#include <optional>
#include <utility>

#include "bindings/BindingFiles.h"
#include "platform/WindowsConstants.h"
#include "toolkit/ErrorReport.h"

namespace kivra {
void TForm1::ReportError(const std::string& message) { ShowErrorReport(platform_, message); }

void TForm1::RunStartupStep(const std::function<void()>& step) {
    try {
        step();
    } catch (...) {
        ReportError(CurrentFailureMessage());
    }
}

void TForm1::setAboutWindow(TForm2& about) {
    aboutWindow_ = &about;
    skins_.addForm(about);
    about.sLabel7.onClick = [this] { OpenSettingsFolder(); };
    about.sLabel8.onClick = [this] { OpenMenuFile(); };
}

void TForm1::OpenSettingsFolder() {
    const std::string folder = FilePlaces(platform_.files).settingsFolder();
    platform_.shell.execute(handle(), "open", "explorer.exe", "\"" + folder + "\"", "", kSwShowNormal);
}

void TForm1::OpenMenuFile() {
    const std::string file = FilePlaces(platform_.files).menuFilePath(sOpenDialog1.fileName);
    platform_.shell.execute(handle(), "open", "notepad.exe", "\"" + file + "\"", "", kSwShowNormal);
}

// Start-up, in this order. The window exists already (realised before this runs), so the
// tray icon can name it. A step that fails is reported and the later steps still run: a typo
// in the settings file must not leave the program without its tray icon or its row labels.
void TForm1::FormCreate() {
    setTitle(kMainWindowTitle);
    menuCommands_.setMainWindow(handle());
    utils_.setMainWindow(handle());
    reception_.minimumGap = 100;
    utils_.keyDelay = 100;
    RunStartupStep([this] { LoadConfiguration(); });
    platform_.probe.mark("step-menu-and-skin");
    RunStartupStep([this] { StartWinLirc(); });
    RunStartupStep([this] { SetUpRetryTimer(); });
    RunStartupStep([this] { TakePort(); });
    if (!activeFlag_) ShowActiveState();
    platform_.probe.mark("step-winlirc-timer-port");
    AddTrayIcon();
    bindings_.WriteLabels();
    platform_.probe.mark("step-row-labels");
}

// An activation that comes before the showing has been handled is held back until it has: the
// skin box and the first connection attempt come before the start-in-tray step.
void TForm1::FormShow() {
    if (formShown_) return;  // started in the tray, it ran before the window was ever shown
    formShown_ = true;
    FillSkinBox();
    platform_.probe.mark("step-skin-box");
    std::optional<std::string> linkFailure;
    try {
        ClientSocket1.setActive(activeFlag_);
    } catch (const KivraError& error) {
        linkFailure = error.what();
    }
    RunHeldActivation();
    if (linkFailure) ReportLinkFailure(*linkFailure);
}

void TForm1::RunHeldActivation() {
    if (!activationHeld_) return;
    activationHeld_ = false;
    FormActivate();
}

void TForm1::FormActivate() {
    if (!formShown_) {
        activationHeld_ = true;
        return;
    }
    if (startInTrayDone_ || !sCheckBox2.checked()) return;
    GoToTray(true);
    startInTrayDone_ = true;
}

bool TForm1::FormClose() {
    if (sessionEnded_) return true;  // kept already, and no box may come up now
    try {
        SaveConfiguration();
    } catch (const KivraError& error) {
        // The settings could not be kept: say so, then let the user choose between quitting
        // anyway and staying open to fix the cause and close again. Without the choice a user
        // who may not write the settings could never quit.
        ReportError(error.what());
        return platform_.windows.askYesNo(ApplicationTitle(platform_.files.executablePath()),
                                          kQuitWithoutSavingQuestion);
    }
    return true;
}

// Windows is ending the session and may end the process any moment after this returns: the
// settings are kept as a close keeps them, but no message box may stop the session's end,
// so a refused write goes unreported.
void TForm1::EndSession() {
    SaveSettingsSilently();
    sessionEnded_ = true;
    FormDestroy();
}

void TForm1::SaveSettingsSilently() {
    try {
        SaveConfiguration();
    } catch (const KivraError&) {
    }
}

void TForm1::FormDestroy() { platform_.tray.removeIcon(handle(), kTrayIconId); }

// --- Bindings --------------------------------------------------------------------------------

void TForm1::ProcessCommands(const std::string& buttonName) { bindings_.ProcessCommands(buttonName); }

void TForm1::AssignButton(const std::string& buttonName) { bindings_.AssignButton(buttonName); }

void TForm1::sButton1Click() { SaveBindingFiles(platform_.files, StringGrid1); }

void TForm1::sButton2Click() { bindings_.AddKeyCombination(HotKey1.value()); }

void TForm1::N4Click() { bindings_.ClearSelectedCell(); }

// --- The remote menu ---------------------------------------------------------------------------

void TForm1::CommandParser(const std::string& command, const std::string& parameters) {
    menuCommands_.CommandParser(command, parameters);
}

void TForm1::FillTree(const std::string& fileName) {
    platform_.probe.mark("menu-load-begin");
    remoteMenu_.FillTree(fileName);
    platform_.probe.mark("menu-load-end");
}

void TForm1::ChangeMenuFont(int pointSize) { remoteMenu_.ChangeMenuFont(pointSize); }

void TForm1::MenuClick(ui::MenuItem& item) { remoteMenu_.MenuClick(item); }

void TForm1::sButton4Click() {
    if (!sOpenDialog1.execute(handle())) return;
    FillTree(sOpenDialog1.fileName);
    ChangeMenuFont(sSpinEdit4.value());
}

void TForm1::ShowRemoteMenu() {
    // The display was turned off by the program: wake it, or the menu opens unseen.
    if (utils_.monitorOff) platform_.windows.sendMessage(utils_.applicationWindow(), kWmSysCommand, kScMonitorPower, 0);
    const Point at = platform_.windows.cursorPos();
    // In the foreground, even while hidden in the tray, so a click elsewhere closes the menu.
    menuReturnWindow_ = platform_.windows.foreground();
    platform_.windows.setForeground(handle());
    PopupMenu1.popup(at);
}

// The window that was in front gets the foreground back before the chosen command runs: keys
// typed by SENDKEY belong to the player, not to this hidden window, and after a cancelled menu
// the remote's next buttons must reach the player too.
void TForm1::RemoteMenuClosed() {
    const WindowHandle previous = std::exchange(menuReturnWindow_, 0);
    if (previous != 0 && previous != handle()) platform_.windows.setForeground(previous);
}

// --- The big buttons --------------------------------------------------------------------------

void TForm1::sSpeedButton2Click() {
    if (aboutWindow_) aboutWindow_->show(kSwShow);
}

void TForm1::sSpeedButton3Click() { GoToTray(true); }

void TForm1::sSpeedButton4Click() { close(); }

}  // namespace kivra
