// The main window: it holds the program's state, owns every subsystem and receives every
// event. Its handlers are thin: each forwards to the subsystem that does the work.
//
// The handlers live in files by concern: MainWindowLayout.cpp (the controls and their
// wiring), TForm1.cpp (life cycle, bindings, remote menu), LinkHandlers.cpp (WinLIRC link and
// retry), Settings.cpp (Kivra.ini), Tray.cpp (tray icon, tray menu, GoToTray), Skins.cpp (skin
// box). The entry (win32/WinMain.cpp) realises the window, then runs FormCreate.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "actions/CommandParser.h"
#include "actions/KivraUtils.h"
#include "app/MenuEditorPage.h"
#include "app/PowerCountdown.h"
#include "app/SkinEngine.h"
#include "app/Version.h"
#include "app/VolumeDisplay.h"
#include "app/WakeRecovery.h"
#include "bindings/BindingTable.h"
#include "link/SessionGate.h"
#include "link/SignalReception.h"
#include "link/WinLircLink.h"
#include "menu/RemoteMenu.h"
#include "platform/FilePlaces.h"
#include "platform/ProgramNames.h"
#include "platform/Platform.h"
#include "toolkit/Form.h"
#include "platform/WindowsConstants.h"

namespace kivra {

class TForm2;

// The main window's title, which is also the key of the single-instance rule.
inline constexpr char kMainWindowTitle[] = "Kivra " KIVRA_VERSION_TEXT;
inline constexpr char kQuitWithoutSavingQuestion[] = "Не удалось сохранить настройки. Выйти без сохранения?";
inline constexpr char kSaveBindingsQuestion[] = "Сохранить изменения привязок?";
inline constexpr char kRemoveSetQuestion[] = "Удалить набор кнопок программы %s?";
inline constexpr char kOtherProgramItem[] = "Другая программа (файл .exe)...";
inline constexpr char kSetsSkippedText[] = "Наборы кнопок пропущены (повреждены): ";
inline constexpr char kTooManySetsText[] = "Наборов кнопок может быть не больше 100";
inline constexpr char kNoProgramFileText[] = "Это не файл программы (.exe): ";
// A save at a session's end or before a sleep that failed, for the status bar; the reason
// follows, then where the copy of the bindings went.
inline constexpr char kSettingsNotSavedText[] = "Настройки не сохранены: ";
inline constexpr char kBindingsNotSavedText[] = "Привязки не сохранены: ";
inline constexpr char kBindingsCopyText[] = "; копия в ";
// Before the path, so that a long path cut at the label's end still shows it.
inline constexpr char kMenuFileMissing[] = "Файл не найден: ";
// The tray tip says whether the remote is heard.
inline constexpr char kTrayTipConnected[] = "Kivra: WinLIRC подключён";
inline constexpr char kTrayTipNotConnected[] = "Kivra: нет связи с WinLIRC";
// The port WinLIRC listens on unless told otherwise; the grey cue of the empty port field.
inline constexpr char kDefaultPortText[] = "8765";
inline constexpr unsigned kTrayIconId = 1;
inline constexpr unsigned kTrayCallbackMessage = 1147;  // WM_USER + 123
// Posted to the main window while received lines wait to be handled (WM_USER + 124).
inline constexpr unsigned kDrainSignalsMessage = 1148;
// The argument Windows starts the program with after an update closed it in the tray.
inline constexpr char kRestartInTrayArgument[] = "/tray";

class TForm1 : public ui::Form, public LinkHandlers {
public:
    // applicationWindow: the taskbar window that owns this one (0 until it exists).
    TForm1(Platform& platform, WindowHandle applicationWindow);
    ~TForm1() override;

    // --- Life cycle -------------------------------------------------------------------
    void FormCreate();    // start-up steps 1 to 9; runs after the window is realised
    void FormShow();      // the first showing: the skin box, then the first connection attempt
    // The start's showing of the window and the application window; started in the tray,
    // neither is shown and FormShow's steps run without them.
    void ShowAtStart();
    void FormActivate();  // the start-in-tray step
    bool FormClose();     // saves the settings; false keeps the window open
    void FormDestroy();   // removes the tray icon
    void EndSession();    // the session ends: saves the settings silently, removes the tray icon

    // --- Sleep and wake (SleepAndWake.cpp) ---------------------------------------------------
    void PowerBroadcast(std::uintptr_t event);  // WM_POWERBROADCAST
    void WakeAttemptTimer();                    // a tick of the attempts after a wake
    WakeRecovery& wake() { return wake_; }

    // --- Sessions of other users, and the lock (Sessions.cpp) --------------------------------
    void SessionChanged(unsigned event);  // WM_WTSSESSION_CHANGE
    void SessionWatchTimer();             // another attempt to register for the notices
    const SessionGate& session() const { return session_; }

    // The about window, shown by "Помощь" and painted by the skin engine like this one; its
    // links open the settings folder and the menu file in use.
    void setAboutWindow(TForm2& about);
    void OpenSettingsFolder();  // in Explorer
    void OpenBindingsFolder();  // the folder the binding files are read from, in Explorer
    void OpenMenuFile();        // in Notepad
    // The message Explorer broadcasts when the taskbar comes back ("TaskbarCreated"); the
    // tray icon is added again when it arrives. 0: none registered.
    unsigned taskbarCreatedMessage = 0;
    // Started with kRestartInTrayArgument: Windows brought the program back after an update
    // closed it in the tray, and the start goes to the tray as "Запускаться свёрнутым в трей" would.
    bool restartInTray = false;
    // The message a later start posts (kComeForwardMessageName): this window leaves the tray
    // and comes to the front. 0: none registered.
    unsigned comeForwardMessage = 0;
    void ComeForward();

    // --- Settings (Settings.cpp) ---------------------------------------------------------
    void LoadConfiguration();
    void SaveConfiguration();  // throws KivraError("Unable to write to Kivra.ini")

    // --- Tray (Tray.cpp) ------------------------------------------------------------------
    void GoToTray(bool toTray);
    bool inTray() const { return inTray_; }
    // Window messages the toolkit leaves to the program; true when handled.
    bool HandleMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
    void TrayCallback(std::intptr_t mouseMessage);

    // --- Bindings and the remote menu (TForm1.cpp) -----------------------------------------
    void ProcessCommands(const std::string& buttonName);
    void AssignButton(const std::string& buttonName);
    void CommandParser(const std::string& command, const std::string& parameters);
    void FillTree(const std::string& fileName);
    void ChangeMenuFont(int pointSize);
    void MenuClick(ui::MenuItem& item);
    void ShowRemoteMenu();
    void RemoteMenuClosed(const ui::MenuItem* chosen);
    void ForegroundReturnTimer();  // the started program showed no window: the player gets it back

    // --- Control handlers ------------------------------------------------------------------
    void sSpeedButton1Click();  // "Активен"
    void sSpeedButton2Click();  // "Помощь"
    void sSpeedButton3Click();  // "Свернуть"
    void sSpeedButton4Click();  // "Выход"
    void N1Click();
    void N2Click();
    void N3Click();
    void N4Click();
    void HoldItemClick(HoldBehaviour hold);  // "Один раз", "Повторять", "По паузе"
    void PopupMenu3Popup();                  // marks the selected row's hold behaviour
    void sButton1Click();  // "Сохранить настройки"
    void sButton2Click();  // "Добавить"
    void MouseAndMediaChosen();  // a name from the list "Мышь и мультимедиа"
    void sButton3Click();  // ">>"
    void sButton4Click();  // "Загрузить из файла"
    void sCheckBox3Click();
    void sCheckBox5Click();
    void sCheckBox7Click();
    void sCheckBox8Click();  // "Показывать громкость на экране"
    void sCheckBox9Click();  // "Спрашивать перед выключением"
    void sSpinEdit1Change();
    void sSpinEdit2Change();
    void sSpinEdit3Change();
    void RepeatTimingChange();  // "Задержка перед повтором, мс", "Период повтора, мс"
    void LongPressChange();     // "Долгое нажатие, мс"
    bool sEdit2KeyPress(char key);
    void sEdit2Enter();  // Enter in "Порт": the port typed takes effect now
    void Timer1Timer();
    void sComboBox1Change();

    // --- Binding sets of programs (ProgramSets.cpp) ------------------------------------------
    void setsBoxChange();             // "Набор кнопок"
    void ignoreBoxClick();            // "Не обрабатывать кнопки"
    void addProgramButtonClick();     // "Добавить программу..."
    void removeSetButtonClick();      // "Удалить набор"
    void AddProgramSet(const std::string& program);  // a program's set made (or found) and shown
    ProgramNames& programs() { return programs_; }

    // --- WinLIRC link notifications (LinkHandlers.cpp) -------------------------------------
    void ClientSocket1Lookup() override;
    void ClientSocket1Connecting() override;
    void ClientSocket1Connect() override;
    void ClientSocket1Disconnect() override;
    void ClientSocket1Error(SocketErrorKind kind, int code) override;
    void ClientSocket1Read() override;

    // --- State -----------------------------------------------------------------------------
    bool activeFlag() const { return activeFlag_; }
    KivraUtils& utils() { return utils_; }
    SkinEngine& skins() { return skins_; }
    BindingTable& bindings() { return bindings_; }
    SignalReception& reception() { return reception_; }
    RemoteMenu& remoteMenu() { return remoteMenu_; }
    MenuEditorPage& menuPage() { return menuPage_; }
    VolumeDisplay& volumeDisplay() { return volumeDisplay_; }
    PowerCountdown& powerCountdown() { return powerCountdown_; }
    // The skin's colours for what is read from the sofa (the remote menu, the volume display,
    // the countdown), every text readable on its background; none without skins.
    std::optional<ui::ColorScheme> SofaColors() const;
    // The binding table differs from what was last loaded or saved.
    bool BindingsUnsaved() const;

    // --- Controls, by their names ------------------------------------------------------------
    ui::PageControl sPageControl1;
    ui::Page sTabSheet1;  // "Функции"
    ui::Page sTabSheet2;  // "Kivra menu"
    ui::Page sTabSheet3;  // "Настройки", showing first

    // Page "Функции"
    ui::Label setsLabel;
    ui::ComboBox setsBox;
    ui::CheckBox ignoreBox;
    ui::Button addProgramButton;
    ui::Button removeSetButton;
    ui::Grid StringGrid1;
    ui::GroupBox hotKeyFrame;
    ui::Label sLabel1;
    ui::HotKeyField HotKey1;
    ui::Button sButton2;
    ui::Label mouseAndMediaLabel;
    ui::ComboBox mouseAndMediaList;  // the names the field cannot record: the mouse, the media keys

    // Page "Kivra menu"
    ui::Button sButton4;
    ui::Label menuTreeLabel;
    ui::Label menuFileLabel;  // the full path of the menu file in use
    ui::TreeView sTreeView1;
    ui::Label fontSizeLabel;
    ui::SpinEdit sSpinEdit4;

    // Page "Настройки"
    ui::CheckBox sCheckBox2;
    ui::CheckBox sCheckBox3;
    ui::CheckBox sCheckBox4;
    ui::Label pathLabel;
    ui::Edit sEdit1;
    ui::Button sButton3;
    ui::Label portLabel;
    ui::Edit sEdit2;
    ui::CheckBox sCheckBox5;
    ui::SpinEdit sSpinEdit1;
    ui::Label sLabel2;
    ui::CheckBox sCheckBox6;
    ui::Label gapLabel;
    ui::SpinEdit sSpinEdit2;
    ui::Label keyDelayLabel;
    ui::SpinEdit sSpinEdit3;
    ui::CheckBox sCheckBox7;
    ui::ComboBox sComboBox1;
    ui::CheckBox sCheckBox8;
    ui::Label repeatDelayLabel;
    ui::SpinEdit repeatDelayEdit;
    ui::Label repeatPeriodLabel;
    ui::SpinEdit repeatPeriodEdit;
    ui::CheckBox sCheckBox9;
    ui::Label longPressLabel;
    ui::SpinEdit longPressEdit;  // "Долгое нажатие, мс"

    // Beside and below the tabs
    ui::Button sSpeedButton1;
    ui::Button sSpeedButton2;
    ui::Button sSpeedButton3;
    ui::Button sSpeedButton4;
    ui::Button sButton1;
    ui::GroupBox setupFrame;
    ui::CheckBox sCheckBox1;
    ui::StatusBar sStatusBar1;
    ui::Memo Memo1;
    ui::Memo Memo2;

    // Non-visual components
    ui::PopupMenu PopupMenu1;  // the remote menu
    ui::PopupMenu PopupMenu2;  // the tray menu
    ui::PopupMenu PopupMenu3;  // the grid's context menu
    ui::PopupMenu programsMenu;  // "Добавить программу...": the programs with a window open
    ui::MenuItem* N1;
    ui::MenuItem* N2;
    ui::MenuItem* N3;
    ui::MenuItem* N4;
    ui::MenuItem* holdOnceItem;
    ui::MenuItem* holdRepeatItem;
    ui::MenuItem* holdGapItem;
    ui::OpenDialog sOpenDialog1;  // menu files
    ui::OpenDialog sOpenDialog2;  // the WinLIRC program
    ui::OpenDialog programDialog;  // a program for a binding set
    ui::FolderDialog skinFolderDialog;
    ui::Timer Timer1;
    // Armed by a menu item that starts a program: when the program has shown no window of its
    // own by then, the window that was in front before the menu gets the foreground back.
    ui::Timer foregroundReturnTimer;
    static constexpr unsigned kForegroundReturnMilliseconds = 1500;
    // Armed while the session's notices could not be registered for (early at log-on): each
    // tick tries again.
    ui::Timer sessionWatchTimer;
    static constexpr unsigned kSessionWatchRetryMilliseconds = 2000;
    ui::Timer releaseTimer;  // a press of a button with a long binding waits for its release

private:
    void WireHandlers();
    // Runs one step of the start-up; a failure is shown by the error report and start-up
    // goes on with the next step.
    void RunStartupStep(const std::function<void()>& step);
    void RunHeldActivation();
    void FillSkinBox();
    void SetSkinBoxIndexGuarded(int index);
    void ShowActiveState();
    void StartWinLirc();
    void SetUpRetryTimer();
    void ArmRetryTimer();
    void TakePort();
    // TakePort after the start: a port that is no port is reported and the one in use stays
    // (false).
    bool ApplyPort();
    // The link's state in the tray tip and, on a failure, words for its code in the note panel.
    void ShowLinkState(bool connected, const std::string& advice = {});
    // The status bar's third panel: what the program has to tell about the user's last step.
    void ShowNote(const std::string& text);
    void ShowSharedButtonNote();
    void AddTrayIcon();
    void RegisterRestart();  // with the tray state now
    void NoteTrayState(bool toTray);  // the in-tray flag and the tray menu's first item
    void ReportError(const std::string& message);
    // Runs a step the user asked for that may fail: a failure is reported and counts as false,
    // so the caller keeps the window as it was.
    bool SucceedsOrReports(const std::function<bool()>& step);
    // Runs a file or folder dialog, then puts the current directory back where it was.
    bool RunFileDialog(const std::function<bool()>& dialog);
    void SetLinkActive(bool active);  // a failure goes to ReportLinkFailure
    void ReportLinkFailure(const std::string& message);
    // The menu edits, the bindings and the settings kept at a session's end or before a sleep, with no box:
    // what fails is told in the status bar.
    void SaveSilently();
    std::string SaveSettingsSilently();  // the failure's status line, "" when saved
    bool HoldPowerCommand();      // true: a power command is not run now
    // Unsaved changes of the menu are saved or dropped as the user answers; false: stay. A
    // failed save is reported, and the edits stay.
    bool MenuMayBeLeft();
    void MenuSaved(const std::string& path);
    // Passes `allowed` on; when false, the status bar says why the remote is not obeyed.
    bool SessionLetsThrough(bool allowed);
    void SaveBindings();          // the binding files, then the table counts as saved
    bool AskToSaveBindings();     // on closing with unsaved bindings; false keeps the window open
    std::string SaveBindingsSilently();  // the failure's status line, "" when saved or unchanged
    std::string SaveMenuSilently();  // unsaved menu edits, written or kept; the status line when not written
    void ShowMenuFile(const std::string& fileName);
    std::string BindingsText() const;  // every set as a save would write it
    void LoadProgramSets();
    void FillSetsBox();            // the sets' names, the one shown selected
    void ShowSetControls();        // the check box and "Удалить набор" follow the set shown
    std::string ProgramInFront();  // for the binding sets, at the first line of a press
    void ShowProgramSet(const BindingSets::Handler& handler);
    void ShowAboutLinks();  // one link for bindings and settings, or one each

    Platform& platform_;
    KivraUtils utils_;
    MenuCommands menuCommands_;
    SkinEngine skins_;
    BindingTable bindings_;
    SignalReception reception_;
    RemoteMenu remoteMenu_;
    MenuEditorPage menuPage_;
    VolumeDisplay volumeDisplay_;
    WakeRecovery wake_;
    SessionGate session_;
    PowerCountdown powerCountdown_;
    ProgramNames programs_;
    std::string savedBindings_;  // BindingsText of the last load or save

    bool activeFlag_ = false;        // read from the settings; false until then
    bool inTray_ = false;
    bool startInTrayDone_ = false;
    bool skinListGuard_ = false;
    bool formShown_ = false;
    bool activationHeld_ = false;
    bool sessionEnded_ = false;
    bool linkReportOpen_ = false;    // a report of the link's failure is on screen
    std::string trayTip_ = kTrayTipNotConnected;
    std::string linkAdvice_;         // the words for the link's last error in the note panel
    std::string sharedButtonNote_;   // the last note about a button bound to several rows
    WindowHandle menuReturnWindow_ = 0;  // in the foreground before the remote menu took it
    WindowHandle startReturnWindow_ = 0;  // the same, while foregroundReturnTimer runs
    TForm2* aboutWindow_ = nullptr;

public:
    // Declared last: it refers to this window as its handler and must go first.
    WinLircLink ClientSocket1;
};

}  // namespace kivra
