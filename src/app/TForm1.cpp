// The main window's life cycle, and the handlers that forward to the binding table and the
// remote menu.
#include "app/TForm1.h"
#include "app/TForm2.h"

#include <optional>
#include <utility>

#include "bindings/BindingFiles.h"
#include "platform/CurrentDirectory.h"
#include "platform/WindowsConstants.h"
#include "toolkit/Contrast.h"
#include "toolkit/ErrorReport.h"

namespace kivra {
void TForm1::ReportError(const std::string& message) { ShowErrorReport(platform_, message); }

bool TForm1::SucceedsOrReports(const std::function<bool()>& step) {
    try {
        return step();
    } catch (const KivraError& error) {
        ReportError(error.what());
        return false;
    }
}

bool TForm1::RunFileDialog(const std::function<bool()>& dialog) {
    const KeptCurrentDirectory kept(platform_.files);
    return dialog();
}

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
    about.sLabel7.onClick = [this] { OpenBindingsFolder(); };
    about.sLabel8.onClick = [this] { OpenMenuFile(); };
    about.settingsLink.onClick = [this] { OpenSettingsFolder(); };
    ShowAboutLinks();
}

namespace {
// A folder for a command line: no trailing separator, which would escape the closing quote.
std::string QuotedFolder(std::string folder) {
    while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    return "\"" + folder + "\"";
}
}  // namespace

void TForm1::OpenSettingsFolder() {
    const std::string folder = FilePlaces(platform_.files).settingsFolder();
    utils_.StartSystemProgram(handle(), std::string("open"), "explorer.exe", QuotedFolder(folder), kSwShowNormal);
}

void TForm1::OpenBindingsFolder() {
    const std::string folder = FilePlaces(platform_.files).bindingsFolderToRead();
    utils_.StartSystemProgram(handle(), std::string("open"), "explorer.exe", QuotedFolder(folder), kSwShowNormal);
}

// The first link leads to the binding files; where the settings lie elsewhere (a portable
// copy keeps its bindings beside Kivra.exe, the settings in the user's folder) a second link
// leads there.
void TForm1::ShowAboutLinks() {
    if (!aboutWindow_) return;
    FilePlaces places(platform_.files);
    aboutWindow_->settingsLink.setVisible(QuotedFolder(places.bindingsFolderToRead()) !=
                                          QuotedFolder(places.settingsFolder()));
}

void TForm1::OpenMenuFile() {
    const std::string file = FilePlaces(platform_.files).menuFilePath(sOpenDialog1.fileName);
    utils_.StartSystemProgram(handle(), std::string("open"), "notepad.exe", "\"" + file + "\"", kSwShowNormal);
}

// Start-up, in this order. The window exists already (realised before this runs), so the
// tray icon can name it. A step that fails is reported and the later steps still run: a typo
// in the settings file must not leave the program without its tray icon or its row labels.
void TForm1::FormCreate() {
    setTitle(kMainWindowTitle);
    // Before the first start through the shell, the WinLIRC start below among them.
    platform_.shell.enterCom();
    menuCommands_.setMainWindow(handle());
    utils_.setMainWindow(handle());
    reception_.minimumGap = 100;
    utils_.keyDelay = 100;
    // Early at log-on the session's notices may not be had yet: the timer asks again until
    // they are, or a lock and a switch of user would go unnoticed.
    if (!session_.start(handle())) sessionWatchTimer.setEnabled(true);
    if (!session_.reason().empty()) sStatusBar1.setPanel(1, session_.reason());
    RunStartupStep([this] { LoadConfiguration(); });
    RunStartupStep([this] { menuPage_.OfferUnsaved(); });
    platform_.probe.mark("step-menu-and-skin");
    RunStartupStep([this] { StartWinLirc(); });
    RunStartupStep([this] { SetUpRetryTimer(); });
    RunStartupStep([this] { TakePort(); });
    if (!activeFlag_) ShowActiveState();
    platform_.probe.mark("step-winlirc-timer-port");
    AddTrayIcon();
    RegisterRestart();  // no I/O: the registration stays in the process
    bindings_.WriteLabels();
    savedBindings_ = BindingsText();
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
    if (startInTrayDone_ || !(sCheckBox2.checked() || restartInTray)) return;
    GoToTray(true);
    startInTrayDone_ = true;
}

bool TForm1::FormClose() {
    // A countdown must not power the computer off while a question below waits for an answer;
    // closing the program is no wish to power off either.
    powerCountdown_.cancel();
    if (sessionEnded_) return true;  // kept already, and no box may come up now
    if (!MenuMayBeLeft()) return false;
    if (!AskToSaveBindings()) return false;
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
// so a refused write is told in the status bar only.
void TForm1::EndSession() {
    powerCountdown_.cancel();
    SaveSilently();
    sessionEnded_ = true;
    FormDestroy();
}

// What could not be kept is told in the status bar, for whoever comes back: after the sleep,
// or when the session's end was called off.
void TForm1::SaveSilently() {
    std::string failures;
    for (const std::string& failure : {SaveMenuSilently(), SaveBindingsSilently(), SaveSettingsSilently()}) {
        if (failure.empty()) continue;
        if (!failures.empty()) failures += ". ";
        failures += failure;
    }
    if (!failures.empty()) sStatusBar1.setPanel(1, failures);
}

std::string TForm1::SaveSettingsSilently() {
    try {
        SaveConfiguration();
    } catch (const KivraError& error) {
        return kSettingsNotSavedText + std::string(error.what());
    }
    return {};
}

void TForm1::FormDestroy() {
    sessionWatchTimer.setEnabled(false);
    foregroundReturnTimer.setEnabled(false);
    platform_.tray.removeIcon(handle(), kTrayIconId);
    session_.stop(handle());
}

// --- Bindings --------------------------------------------------------------------------------

void TForm1::ProcessCommands(const std::string& buttonName) { bindings_.ProcessCommands(buttonName); }

// Several rows on one button is allowed; the note and the marked cells make sure it is meant.
void TForm1::AssignButton(const std::string& buttonName) {
    bindings_.AssignButton(buttonName);
    ShowSharedButtonNote();
}

// A note about a shared button goes when the selected row's button is its own again.
void TForm1::ShowSharedButtonNote() {
    const std::string note = bindings_.NoteSharedButton();
    if (!note.empty() || (!sharedButtonNote_.empty() && sStatusBar1.panel(2) == sharedButtonNote_)) ShowNote(note);
    sharedButtonNote_ = note;
}

void TForm1::sButton1Click() {
    SaveBindings();
    ShowNote("Настройки сохранены");
}

bool TForm1::BindingsUnsaved() const { return BindingsText() != savedBindings_; }

// The common set first, in its files of old; then every program set in its folder.
void TForm1::SaveBindings() {
    BindingSets& sets = bindings_.sets();
    SaveBindingFiles(platform_.files, sets.table(BindingSets::kCommon));
    sets.Save(platform_.files, FilePlaces(platform_.files).bindingsFolderToWrite());
    savedBindings_ = BindingsText();
}

// Bindings captured in setup mode are kept only by "Сохранить настройки"; a close would lose
// them without a word, so it asks. A save that fails is reported and the window stays open:
// the user may fix the cause, or close again and answer No.
bool TForm1::AskToSaveBindings() {
    if (!BindingsUnsaved()) return true;
    switch (platform_.windows.askYesNoCancel(ApplicationTitle(platform_.files.executablePath()),
                                             kSaveBindingsQuestion)) {
        case WindowSystem::Answer::Yes:
            return SucceedsOrReports([this] {
                SaveBindings();
                return true;
            });
        case WindowSystem::Answer::No: return true;
        case WindowSystem::Answer::Cancel: break;
    }
    return false;
}

// At the end of a session or before a sleep nobody answers a box: unsaved bindings are kept,
// as the settings are. Where their folder refuses them even after the retries, the per-user
// folder gets a copy.
std::string TForm1::SaveBindingsSilently() {
    if (!BindingsUnsaved()) return {};
    std::string failure;
    try {
        SaveBindings();
        return {};
    } catch (const KivraError& error) {
        failure = error.what();
    }
    FilePlaces places(platform_.files);
    const std::string userFolder = places.userFolder();
    std::string line = kBindingsNotSavedText + failure;
    if (!userFolder.empty() && userFolder != places.bindingsFolderToWrite() && platform_.files.makeFolder(userFolder)) {
        try {
            // Every set: the table on screen may be a program's.
            SaveBindingFilesIn(platform_.files, bindings_.sets().table(BindingSets::kCommon), userFolder);
            bindings_.sets().SaveCopy(platform_.files, userFolder);
            line += kBindingsCopyText + userFolder;
        } catch (const KivraError&) {
        }
    }
    return line;
}

std::string TForm1::SaveMenuSilently() {
    try {
        return menuPage_.SaveSilently();
    } catch (const KivraError& error) {
        return std::string(kMenuEditsLostText) + ": " + error.what();
    }
}

void TForm1::sButton2Click() {
    if (!bindings_.AddKeyCombination(HotKey1.value())) ShowNote(kUserKeyRowsNote);
}

// Chosen, not typed: a typed text has no entry. The modifiers come from the hot-key field.
void TForm1::MouseAndMediaChosen() {
    const std::string name = MouseAndMediaNameAt(mouseAndMediaList.itemIndex());
    if (name.empty()) return;
    if (!bindings_.AddKeyName(name, HotKey1.value())) ShowNote(kUserKeyRowsNote);
}

void TForm1::N4Click() {
    bindings_.ClearSelectedCell();
    ShowSharedButtonNote();
}

void TForm1::HoldItemClick(HoldBehaviour hold) { bindings_.SetSelectedHold(hold); }

void TForm1::PopupMenu3Popup() {
    const bool hasHold = bindings_.selectedRowHasHold();
    const HoldBehaviour current = bindings_.holdOf(StringGrid1.selectedRow());
    const std::pair<ui::MenuItem*, HoldBehaviour> items[] = {
        {holdOnceItem, HoldBehaviour::Once}, {holdRepeatItem, HoldBehaviour::Repeat}, {holdGapItem, HoldBehaviour::Gap}};
    for (const auto& [item, hold] : items) {
        item->enabled = hasHold;
        item->checked = hasHold && hold == current;
    }
}

// --- The remote menu ---------------------------------------------------------------------------

void TForm1::CommandParser(const std::string& command, const std::string& parameters) {
    menuCommands_.CommandParser(command, parameters);
    // A menu item that was to put a window in front and found none leaves this hidden window
    // there: the window that was in front before the menu gets the foreground back.
    const WindowHandle previous = std::exchange(menuReturnWindow_, 0);
    if (previous == 0 || previous == handle()) return;
    const ForegroundUse use = ForegroundUseOf(command);
    if (use == ForegroundUse::ShowsAWindow && platform_.windows.foreground() == handle())
        platform_.windows.setForeground(previous);
    // A started program may show no window at all (a script, a player already running, a
    // missing file whose error box has closed): nothing then takes the foreground from this
    // hidden window, and every later key would come here. The program is given a moment to
    // come forward first.
    if (use == ForegroundUse::StartsAProgram) {
        startReturnWindow_ = previous;
        foregroundReturnTimer.setEnabled(true);  // re-arming restarts the wait
    }
}

// This process still has the foreground, so it may hand it on. Any other window in front
// (the started program's, one the user chose) keeps it.
void TForm1::ForegroundReturnTimer() {
    foregroundReturnTimer.setEnabled(false);
    const WindowHandle previous = std::exchange(startReturnWindow_, 0);
    const WindowHandle front = platform_.windows.foreground();
    if (previous != 0 && (front == 0 || front == handle() || front == utils_.applicationWindow()))
        platform_.windows.setForeground(previous);
}

void TForm1::FillTree(const std::string& fileName) {
    platform_.probe.mark("menu-load-begin");
    remoteMenu_.FillTree(fileName);
    menuPage_.Load();
    platform_.probe.mark("menu-load-end");
    ShowMenuFile(fileName);
}

// The page names the file the menu came from, so a user who sees no menu learns where it is
// looked for.
void TForm1::ShowMenuFile(const std::string& fileName) {
    const std::string path = FilePlaces(platform_.files).menuFilePath(fileName);
    menuFileLabel.setCaption(platform_.files.exists(path) ? path : kMenuFileMissing + path);
}

void TForm1::ChangeMenuFont(int pointSize) { remoteMenu_.ChangeMenuFont(pointSize); }

void TForm1::MenuClick(ui::MenuItem& item) { remoteMenu_.MenuClick(item); }

void TForm1::sButton4Click() {
    if (!MenuMayBeLeft()) return;
    if (!RunFileDialog([this] { return sOpenDialog1.execute(handle()); })) return;
    FillTree(sOpenDialog1.fileName);
    ChangeMenuFont(sSpinEdit4.value());
}

bool TForm1::MenuMayBeLeft() {
    return SucceedsOrReports([this] { return menuPage_.MayLeave(); });
}

// A menu saved in the per-user folder, because its own folder cannot be written, is the one
// read from now on; a bare name finds it there by itself.
void TForm1::MenuSaved(const std::string& path) {
    ShowNote("Меню сохранено: " + path);
    FilePlaces places(platform_.files);
    if (places.menuFile(sOpenDialog1.fileName) != path && places.menuFilePath(sOpenDialog1.fileName) != path)
        sOpenDialog1.fileName = path;
    FillTree(places.menuFile(sOpenDialog1.fileName));
    ChangeMenuFont(sSpinEdit4.value());
}

void TForm1::ShowRemoteMenu() {
    // The menu button while the menu is open goes back, as a remote's menu button does: the
    // menu closes and hands the foreground back; no second menu opens inside the first.
    if (PopupMenu1.isOpen()) {
        PopupMenu1.close();
        return;
    }
    // The display was turned off by the program: wake it, or the menu opens unseen. Earlier
    // Windows wake it for the display-on command; Windows 8 and later for the documented
    // request that the display be on, and for the user's input, which a move of no distance
    // is not in every case. Once on, it is on: the next menus send nothing.
    if (utils_.monitorOff) {
        platform_.windows.sendMessage(utils_.applicationWindow(), kWmSysCommand, kScMonitorPower, kMonitorOn);
        platform_.power.requireDisplay();
        platform_.windows.signalUserActivity();
        utils_.monitorOff = false;
    }
    remoteMenu_.setColors(SofaColors());
    const Point at = platform_.windows.cursorPos();
    // A new menu has its own window to return to; the last start's wait is over.
    foregroundReturnTimer.setEnabled(false);
    startReturnWindow_ = 0;
    // In the foreground, even while hidden in the tray, so a click elsewhere closes the menu.
    menuReturnWindow_ = platform_.windows.foreground();
    platform_.windows.setForeground(handle());
    PopupMenu1.popup(at);
}

// The window that was in front gets the foreground back before the chosen command runs: keys
// typed by SENDKEY belong to the player, not to this hidden window, and after a cancelled menu
// the remote's next buttons must reach the player too. An item that starts a program or shows
// a window runs while this window is still in front, since only the process in front may hand
// the foreground on; the window it brings forward takes the player's place.
void TForm1::RemoteMenuClosed(const ui::MenuItem* chosen) {
    const TMItem* entry = chosen ? remoteMenu_.entryOf(*chosen) : nullptr;
    if (entry && ForegroundUseOf(entry->Command) != ForegroundUse::ReturnsFirst) return;  // the item passes it on
    const WindowHandle previous = std::exchange(menuReturnWindow_, 0);
    if (previous != 0 && previous != handle()) platform_.windows.setForeground(previous);
}

std::optional<ui::ColorScheme> TForm1::SofaColors() const {
    if (!colorScheme()) return std::nullopt;
    return ui::ReadableScheme(*colorScheme());
}

// --- The big buttons --------------------------------------------------------------------------

void TForm1::sSpeedButton2Click() {
    ShowAboutLinks();  // a save may have moved the binding files
    if (aboutWindow_) aboutWindow_->show(kSwShow);
}

void TForm1::sSpeedButton3Click() { GoToTray(true); }

void TForm1::sSpeedButton4Click() { close(); }

}  // namespace kivra
