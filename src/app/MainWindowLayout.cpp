// The main window's controls: where each one sits, its caption, range and design state, and
// which handler each event goes to.
//
// Client area 656 x 502: the tabs on the left (530 px wide), the four big buttons in a column
// at the right, "Сохранить настройки" across the window below them, the frame with
// "Режим настройки" under it, and the status bar at the bottom. Positions are relative to
// the parent (the window or a tab page); a tab page's inside is about 522 x 372. All of it is
// in pixels of a 96-DPI screen: the toolkit scales it to the DPI of the window's monitor, and
// captions have room to spare because text does not grow exactly in step with the DPI.
#include "app/TForm1.h"

#include <memory>

#include "toolkit/ErrorReport.h"

namespace kivra {
namespace {

constexpr int kBigButtonX = 543;
constexpr int kBigButtonWidth = 105;
constexpr int kBigButtonHeight = 97;
constexpr int kBigButtonGap = 4;
constexpr int kBigButtonFont = 19;
constexpr int kMenuPage = 1;

ui::Rect BigButton(int index) {
    return {kBigButtonX, 8 + index * (kBigButtonHeight + kBigButtonGap), kBigButtonWidth, kBigButtonHeight};
}

}  // namespace

TForm1::TForm1(Platform& platform, WindowHandle applicationWindow)
    : ui::Form("Form1", ui::FormStyle{656, 502, true, false, false}),
      sPageControl1("sPageControl1", this, {8, 8, 530, 400}),
      sTabSheet1("sTabSheet1", &sPageControl1, "Функции"),
      sTabSheet2("sTabSheet2", &sPageControl1, "Kivra menu"),
      sTabSheet3("sTabSheet3", &sPageControl1, "Настройки"),
      // Page "Функции"
      // The set shown above the table: the drop-down with the check box beside it, its buttons
      // under them.
      setsLabel("setsLabel", &sTabSheet1, {8, 12, 90, 16}, "Набор кнопок"),
      setsBox("setsBox", &sTabSheet1, {100, 8, 170, 24}),
      ignoreBox("ignoreBox", &sTabSheet1, {282, 10, 230, 20}, "Не обрабатывать кнопки", false),
      addProgramButton("addProgramButton", &sTabSheet1, {100, 36, 170, 26}, "Добавить программу..."),
      removeSetButton("removeSetButton", &sTabSheet1, {282, 36, 130, 26}, "Удалить набор"),
      // The frame under the table has two lines: the hot-key field, and the list of the names
      // it cannot record.
      StringGrid1("StringGrid1", &sTabSheet1, {8, 68, 505, 209}, kBindingRows, kBindingColumns),
      hotKeyFrame("sGroupBox1", &sTabSheet1, {8, 281, 505, 82}),
      sLabel1("sLabel1", &sTabSheet1, {18, 303, 232, 16}, "Эмулируемая комбинация клавиш:"),
      HotKey1("HotKey1", &sTabSheet1, {252, 300, 132, 22}),
      sButton2("sButton2", &sTabSheet1, {392, 298, 110, 26}, "Добавить"),
      mouseAndMediaLabel("mouseAndMediaLabel", &sTabSheet1, {18, 334, 232, 16}, "Мышь и мультимедиа:"),
      mouseAndMediaList("mouseAndMediaList", &sTabSheet1, {252, 330, 250, 24}),
      // Page "Kivra menu"
      sButton4("sButton4", &sTabSheet2, {8, 8, 160, 26}, "Загрузить из файла"),
      menuTreeLabel("sLabel3", &sTabSheet2, {8, 42, 200, 16}, "Kivra меню"),
      // The line under the tree: the full path of the menu file in use.
      menuFileLabel("menuFileLabel", &sTabSheet2, {8, 348, 505, 16}, ""),
      sTreeView1("sTreeView1", &sTabSheet2, {8, 60, 250, 282}),
      fontSizeLabel("sLabel4", &sTabSheet2, {300, 13, 100, 16}, "Размер шрифта"),
      sSpinEdit4("sSpinEdit4", &sTabSheet2, {405, 10, 60, 22}, 8, 48, 1, 32),
      // Page "Настройки"
      sCheckBox2("sCheckBox2", &sTabSheet3, {12, 12, 480, 20}, "Запускаться свёрнутым в трей", false),
      sCheckBox3("sCheckBox3", &sTabSheet3, {12, 36, 480, 20}, "Запускаться вместе с Windows", false),
      sCheckBox4("sCheckBox4", &sTabSheet3, {12, 60, 480, 20}, "Запускать WinLIRC при старте", true),
      pathLabel("sLabel5", &sTabSheet3, {12, 94, 40, 16}, "Путь"),
      sEdit1("sEdit1", &sTabSheet3, {56, 90, 400, 22}, ""),
      sButton3("sButton3", &sTabSheet3, {462, 89, 40, 24}, ">>"),
      portLabel("sLabel6", &sTabSheet3, {12, 124, 40, 16}, "Порт"),
      sEdit2("sEdit2", &sTabSheet3, {56, 120, 80, 22}, "8765", 9),
      sCheckBox5("sCheckBox5", &sTabSheet3, {12, 154, 368, 20}, "При потере сервера пытаться соединиться с периодом",
                 true),
      sSpinEdit1("sSpinEdit1", &sTabSheet3, {386, 152, 56, 22}, 5, 60, 5, 5),
      sLabel2("sLabel2", &sTabSheet3, {448, 156, 60, 16}, "секунд"),
      // From here the rows are 28 px apart, so that below the repeat timings one more row fits.
      sCheckBox6("sCheckBox6", &sTabSheet3, {12, 182, 480, 20}, "Не обрабатывать команды при запущенном Light Alloy",
                 true),
      gapLabel("sLabel7", &sTabSheet3, {12, 213, 368, 16}, "Минимальные промежуток между командами, милисекунд"),
      sSpinEdit2("sSpinEdit2", &sTabSheet3, {386, 210, 80, 22}, 10, 10000, 10, 100),
      keyDelayLabel("sLabel8", &sTabSheet3, {12, 241, 368, 16}, "Задержка при нажатии клавиш, милисекунд"),
      sSpinEdit3("sSpinEdit3", &sTabSheet3, {386, 238, 80, 22}, 10, 10000, 10, 100),
      sCheckBox7("sCheckBox7", &sTabSheet3, {12, 268, 170, 20}, "Использовать скины", true),
      sComboBox1("sComboBox1", &sTabSheet3, {190, 266, 266, 24}),
      sCheckBox8("sCheckBox8", &sTabSheet3, {12, 296, 480, 20}, "Показывать громкость на экране", true),
      repeatDelayLabel("repeatDelayLabel", &sTabSheet3, {12, 325, 190, 16}, "Задержка перед повтором, мс"),
      repeatDelayEdit("repeatDelayEdit", &sTabSheet3, {204, 322, 64, 22}, RepeatTiming::kMinDelay,
                      RepeatTiming::kMaxDelay, 50, RepeatTiming::kDefaultDelay),
      repeatPeriodLabel("repeatPeriodLabel", &sTabSheet3, {290, 325, 140, 16}, "Период повтора, мс"),
      repeatPeriodEdit("repeatPeriodEdit", &sTabSheet3, {432, 322, 64, 22}, RepeatTiming::kMinPeriod,
                       RepeatTiming::kMaxPeriod, 10, RepeatTiming::kDefaultPeriod),
      sCheckBox9("sCheckBox9", &sTabSheet3, {12, 350, 270, 20}, "Спрашивать перед выключением", true),
      longPressLabel("longPressLabel", &sTabSheet3, {290, 353, 140, 16}, "Долгое нажатие, мс"),
      longPressEdit("longPressEdit", &sTabSheet3, {432, 350, 64, 22}, LongPressTiming::kMin, LongPressTiming::kMax,
                    50, LongPressTiming::kDefault),
      // Beside and below the tabs
      sSpeedButton1("sSpeedButton1", this, BigButton(0), "Активен", ui::ControlKind::SpeedButton),
      sSpeedButton2("sSpeedButton2", this, BigButton(1), "Помощь", ui::ControlKind::SpeedButton),
      sSpeedButton3("sSpeedButton3", this, BigButton(2), "Свернуть", ui::ControlKind::SpeedButton),
      sSpeedButton4("sSpeedButton4", this, BigButton(3), "Выход", ui::ControlKind::SpeedButton),
      sButton1("sButton1", this, {8, 416, 640, 28}, "Сохранить настройки"),
      setupFrame("sGroupBox2", this, {8, 446, 640, 32}),
      sCheckBox1("sCheckBox1", this, {20, 455, 300, 18}, "Режим настройки", false),
      // The third panel, the notes, takes the rest: what a save did, what an error code means.
      sStatusBar1("sStatusBar1", this, {140, 250, 50}),
      Memo1("Memo1", this),
      Memo2("Memo2", this),
      PopupMenu1("PopupMenu1"),
      PopupMenu2("PopupMenu2"),
      PopupMenu3("PopupMenu3"),
      programsMenu("programsMenu"),
      platform_(platform),
      utils_(platform),
      menuCommands_(utils_, 0),
      skins_(platform.files),
      bindings_(StringGrid1, utils_,
                RowSeams{[this] { ShowRemoteMenu(); }, [this] { SaveConfiguration(); },
                         [this] { return StringGrid1.handle() ? StringGrid1.handle() : handle(); },
                         [this] { return SessionLetsThrough(session_.keysReachDesktop()); }}),
      reception_(platform, ReceptionContext{[this] { return sCheckBox1.checked(); },
                                            [this] { return sCheckBox6.checked(); },
                                            [this](const std::string& text) { sStatusBar1.setPanel(1, text); },
                                            [this](const std::string& name) { AssignButton(name); },
                                            [this](const std::string& name, const ButtonLine& line) {
                                                bindings_.ProcessLine(name, line);
                                            },
                                            [this] { return SessionLetsThrough(session_.linesAct()); },
                                            [this](const std::string& name) { return bindings_.hasLongBinding(name); },
                                            [this](const std::string& name) {
                                                bindings_.AssignLongPress(name);
                                                ShowSharedButtonNote();
                                            }}),
      remoteMenu_(platform.profile, PopupMenu1, sTreeView1,
                  [this](const std::string& command, const std::string& parameters) {
                      CommandParser(command, parameters);
                  }),
      menuPage_(platform, sTabSheet2, sTreeView1, remoteMenu_,
                MenuPageSeams{[this] { return ApplicationTitle(platform_.files.executablePath()); },
                              [this] { return sOpenDialog1.fileName; },
                              [this](const std::string& path) { MenuSaved(path); },
                              [this] { return sSpinEdit4.value(); }}),
      wake_(platform.clock),
      session_(platform.session),
      programs_(platform.windows, platform.processes),
      ClientSocket1(platform.network, *this) {
    utils_.setApplicationWindow(applicationWindow);
    reception_.requestDrain = [this] { post(kDrainSignalsMessage); };
    releaseTimer.setEnabled(false);
    reception_.armRelease = [this](std::optional<std::uint32_t> inMs) {
        releaseTimer.setEnabled(false);
        if (!inMs) return;
        releaseTimer.setInterval(*inMs);
        releaseTimer.setEnabled(true);
    };

    sPageControl1.setActivePage(2);

    StringGrid1.colWidths = {215, 155, 109};
    StringGrid1.rowHeight = 18;
    StringGrid1.headerColor = 0xD1D1D1;
    StringGrid1.contextMenu = &PopupMenu3;
    sEdit2.setCue(kDefaultPortText);

    for (const std::string& entry : MouseAndMediaEntries()) mouseAndMediaList.addItem(entry);

    fontSizeLabel.setVisible(false);
    sSpinEdit4.setVisible(false);

    for (ui::Button* big : {&sSpeedButton1, &sSpeedButton2, &sSpeedButton3, &sSpeedButton4})
        big->setFontHeight(kBigButtonFont);

    N1 = &PopupMenu2.root.add(std::make_unique<ui::MenuItem>("Свернуть"));
    N2 = &PopupMenu2.root.add(std::make_unique<ui::MenuItem>("Активен"));
    N2->checked = true;
    N3 = &PopupMenu2.root.add(std::make_unique<ui::MenuItem>("Выход"));
    N4 = &PopupMenu3.root.add(std::make_unique<ui::MenuItem>("Очистить"));
    PopupMenu3.root.add(std::make_unique<ui::MenuItem>("-"));
    holdOnceItem = &PopupMenu3.root.add(std::make_unique<ui::MenuItem>(HoldCaption(HoldBehaviour::Once)));
    holdRepeatItem = &PopupMenu3.root.add(std::make_unique<ui::MenuItem>(HoldCaption(HoldBehaviour::Repeat)));
    holdGapItem = &PopupMenu3.root.add(std::make_unique<ui::MenuItem>(HoldCaption(HoldBehaviour::Gap)));

    sOpenDialog1.filter = "Файлы меню (*.mnu)|*.mnu";
    programDialog.filter = "Программы (*.exe)|*.exe";
    setsBox.addItem(kCommonSetName);
    setsBox.setItemIndex(BindingSets::kCommon);
    ignoreBox.setVisible(false);
    removeSetButton.setVisible(false);

    // The timer is armed by the start-up, from the retry option.
    Timer1.setEnabled(false);
    Timer1.setInterval(5000);

    popupMenus = {&PopupMenu1, &PopupMenu2, &PopupMenu3, &menuPage_.previewPopup, &programsMenu};
    // Both run only while they have something to do.
    foregroundReturnTimer.setEnabled(false);
    foregroundReturnTimer.setInterval(kForegroundReturnMilliseconds);
    sessionWatchTimer.setEnabled(false);
    sessionWatchTimer.setInterval(kSessionWatchRetryMilliseconds);

    timers = {&Timer1,
              &volumeDisplay_.timer(),
              &wake_.timer(),
              &powerCountdown_.timer(),
              &foregroundReturnTimer,
              &sessionWatchTimer,
              &releaseTimer};
    openDialogs = {&sOpenDialog1, &sOpenDialog2, &menuPage_.fileDialog, &programDialog};
    folderDialogs = {&skinFolderDialog};

    WireHandlers();
    skins_.addForm(*this);
}

TForm1::~TForm1() = default;

void TForm1::WireHandlers() {
    onShow = [this] { FormShow(); };
    onActivate = [this] { FormActivate(); };
    onCloseQuery = [this] { return FormClose(); };
    onDestroy = [this] { FormDestroy(); };
    onMessage = [this](unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
        return HandleMessage(message, wParam, lParam);
    };

    sSpeedButton1.onClick = [this] { sSpeedButton1Click(); };
    sSpeedButton2.onClick = [this] { sSpeedButton2Click(); };
    sSpeedButton3.onClick = [this] { sSpeedButton3Click(); };
    sSpeedButton4.onClick = [this] { sSpeedButton4Click(); };
    N1->onClick = [this](ui::MenuItem&) { N1Click(); };
    N2->onClick = [this](ui::MenuItem&) { N2Click(); };
    N3->onClick = [this](ui::MenuItem&) { N3Click(); };
    N4->onClick = [this](ui::MenuItem&) { N4Click(); };
    holdOnceItem->onClick = [this](ui::MenuItem&) { HoldItemClick(HoldBehaviour::Once); };
    holdRepeatItem->onClick = [this](ui::MenuItem&) { HoldItemClick(HoldBehaviour::Repeat); };
    holdGapItem->onClick = [this](ui::MenuItem&) { HoldItemClick(HoldBehaviour::Gap); };
    PopupMenu3.onPopup = [this] { PopupMenu3Popup(); };
    sButton1.onClick = [this] { sButton1Click(); };
    sButton2.onClick = [this] { sButton2Click(); };
    mouseAndMediaList.onChange = [this] { MouseAndMediaChosen(); };
    menuCommands_.showStatus = [this](const std::string& text) { sStatusBar1.setPanel(1, text); };
    sButton3.onClick = [this] { sButton3Click(); };
    sButton4.onClick = [this] { sButton4Click(); };
    sCheckBox3.onClick = [this] { sCheckBox3Click(); };
    sCheckBox5.onClick = [this] { sCheckBox5Click(); };
    sCheckBox7.onClick = [this] { sCheckBox7Click(); };
    sCheckBox8.onClick = [this] { sCheckBox8Click(); };
    sCheckBox9.onClick = [this] { sCheckBox9Click(); };
    // A power command waits for the countdown, which any remote button cancels.
    utils_.confirmPowerCommand = [this](int powerType, std::function<void()> run) {
        powerCountdown_.start(powerType, std::move(run), SofaColors());
    };
    reception_.takeButton = [this](bool repeat) { return powerCountdown_.takeButton(repeat); };
    powerCountdown_.onCancelled = [this] { sStatusBar1.setPanel(1, kPowerCancelledText); };
    utils_.onVolumeSet = [this](std::uint16_t level) { volumeDisplay_.LevelSet(level, SofaColors()); };
    sSpinEdit1.onChange = [this] { sSpinEdit1Change(); };
    sSpinEdit2.onChange = [this] { sSpinEdit2Change(); };
    sSpinEdit3.onChange = [this] { sSpinEdit3Change(); };
    repeatDelayEdit.onChange = [this] { RepeatTimingChange(); };
    repeatPeriodEdit.onChange = [this] { RepeatTimingChange(); };
    longPressEdit.onChange = [this] { LongPressChange(); };
    releaseTimer.onTimer = [this] {
        releaseTimer.setEnabled(false);
        reception_.releaseTimerFired();
    };
    sEdit2.onKeyPress = [this](char key) { return sEdit2KeyPress(key); };
    sEdit2.onEnter = [this] { sEdit2Enter(); };
    Timer1.onTimer = [this] { Timer1Timer(); };
    foregroundReturnTimer.onTimer = [this] { ForegroundReturnTimer(); };
    sessionWatchTimer.onTimer = [this] { SessionWatchTimer(); };
    PopupMenu1.onClose = [this](ui::MenuItem* chosen) { RemoteMenuClosed(chosen); };
    wake_.timer().onTimer = [this] { WakeAttemptTimer(); };
    utils_.holdPowerCommand = [this] { return HoldPowerCommand(); };
    sComboBox1.onChange = [this] { sComboBox1Change(); };
    setsBox.onChange = [this] { setsBoxChange(); };
    ignoreBox.onClick = [this] { ignoreBoxClick(); };
    addProgramButton.onClick = [this] { addProgramButtonClick(); };
    removeSetButton.onClick = [this] { removeSetButtonClick(); };
    bindings_.programInFront = [this] { return ProgramInFront(); };
    bindings_.onProgramSet = [this](const BindingSets::Handler& handler) { ShowProgramSet(handler); };
    sPageControl1.onChanging = [this](int) { return sPageControl1.activePage() != kMenuPage || MenuMayBeLeft(); };
}

}  // namespace kivra
