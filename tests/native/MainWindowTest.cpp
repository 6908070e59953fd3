// The main window: its controls as the user first sees them, the start-up order, the active
// button, the retry, the port, and the handlers that hand over to the subsystems.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "TestMainWindow.h"
#include "toolkit/headless/RecordingCanvas.h"
#include "toolkit/ErrorReport.h"

namespace kivra {
namespace {

class MainWindowTest : public ::testing::Test, protected testing::TestMainWindow {};

TEST_F(MainWindowTest, ControlsStartInTheirDesignStates) {
    TForm1& f = Build();
    EXPECT_EQ(f.style().clientWidth, 656);
    EXPECT_EQ(f.style().clientHeight, 502);
    EXPECT_FALSE(f.style().maximizeBox);
    ASSERT_EQ(f.sPageControl1.pages().size(), 3u);
    EXPECT_EQ(f.sPageControl1.pages()[0]->caption(), "Функции");
    EXPECT_EQ(f.sPageControl1.pages()[1]->caption(), "Kivra menu");
    EXPECT_EQ(f.sPageControl1.pages()[2]->caption(), "Настройки");
    EXPECT_EQ(f.sPageControl1.activePage(), 2);

    struct Box {
        const ui::CheckBox& box;
        const char* caption;
        bool checked;
    };
    const Box boxes[] = {
        {f.sCheckBox1, "Режим настройки", false},
        {f.sCheckBox2, "Запускаться свёрнутым в трей", false},
        {f.sCheckBox3, "Запускаться вместе с Windows", false},
        {f.sCheckBox4, "Запускать WinLIRC при старте", true},
        {f.sCheckBox5, "При потере сервера пытаться соединиться с периодом", true},
        {f.sCheckBox6, "Не обрабатывать команды при запущенном Light Alloy", true},
        {f.sCheckBox7, "Использовать скины", true},
    };
    for (const Box& b : boxes) {
        EXPECT_EQ(b.box.caption(), b.caption);
        EXPECT_EQ(b.box.checked(), b.checked) << b.caption;
    }

    struct Spin {
        const ui::SpinEdit& spin;
        int min, max, step, value;
    };
    const Spin spins[] = {
        {f.sSpinEdit1, 5, 60, 5, 5},
        {f.sSpinEdit2, 10, 10000, 10, 100},
        {f.sSpinEdit3, 10, 10000, 10, 100},
        {f.sSpinEdit4, 8, 48, 1, 32},
        {f.repeatDelayEdit, 100, 2000, 50, 400},
        {f.repeatPeriodEdit, 30, 1000, 10, 90},
    };
    for (const Spin& s : spins) {
        EXPECT_EQ(s.spin.minValue(), s.min) << s.spin.name();
        EXPECT_EQ(s.spin.maxValue(), s.max) << s.spin.name();
        EXPECT_EQ(s.spin.step(), s.step) << s.spin.name();
        EXPECT_EQ(s.spin.value(), s.value) << s.spin.name();
    }
    EXPECT_FALSE(f.sSpinEdit4.visible());

    EXPECT_EQ(f.sEdit2.text(), "8765");
    EXPECT_EQ(f.sEdit2.maxLength(), 9);
    EXPECT_EQ(f.sEdit1.text(), "");
    const char* big[] = {"Активен", "Помощь", "Свернуть", "Выход"};
    const ui::Button* buttons[] = {&f.sSpeedButton1, &f.sSpeedButton2, &f.sSpeedButton3, &f.sSpeedButton4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(buttons[i]->caption(), big[i]);
        EXPECT_EQ(buttons[i]->bounds().width, 105);
        EXPECT_EQ(buttons[i]->bounds().height, 97);
        EXPECT_EQ(buttons[i]->fontHeight(), 19);
    }
    EXPECT_EQ(f.sButton1.caption(), "Сохранить настройки");
    EXPECT_EQ(f.sButton2.caption(), "Добавить");
    EXPECT_EQ(f.sButton3.caption(), ">>");
    EXPECT_EQ(f.sButton4.caption(), "Загрузить из файла");
    EXPECT_EQ(f.sStatusBar1.panelWidths(), (std::vector<int>{140, 250, 50}));  // the third takes the rest
    EXPECT_EQ(f.StringGrid1.rowCount(), 45);
    EXPECT_EQ(f.StringGrid1.colWidths, (std::vector<int>{215, 155, 109}));
    EXPECT_EQ(f.StringGrid1.contextMenu, &f.PopupMenu3);
    EXPECT_EQ(f.N1->caption, "Свернуть");
    EXPECT_EQ(f.N2->caption, "Активен");
    EXPECT_TRUE(f.N2->checked);
    EXPECT_EQ(f.N3->caption, "Выход");
    EXPECT_EQ(f.N4->caption, "Очистить");
    EXPECT_EQ(f.holdOnceItem->caption, "Один раз");
    EXPECT_EQ(f.holdRepeatItem->caption, "Повторять");
    EXPECT_EQ(f.holdGapItem->caption, "По паузе");
    EXPECT_EQ(f.repeatDelayLabel.caption(), "Задержка перед повтором, мс");
    EXPECT_EQ(f.repeatPeriodLabel.caption(), "Период повтора, мс");
    EXPECT_EQ(f.sOpenDialog1.filter, "Файлы меню (*.mnu)|*.mnu");
    EXPECT_EQ(f.sOpenDialog2.filter, "");
    EXPECT_FALSE(f.Memo1.visible());
    EXPECT_FALSE(f.Memo2.visible());
}

// No two visible controls of one parent overlap, and each stays inside the window.
TEST_F(MainWindowTest, LayoutHasNoOverlaps) {
    TForm1& f = Build();
    auto overlap = [](ui::Rect a, ui::Rect b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    std::vector<ui::Control*> parents = {&f};
    for (ui::Page* page : f.sPageControl1.pages()) parents.push_back(page);
    for (ui::Control* parent : parents) {
        std::vector<ui::Control*> placed;
        for (ui::Control* child : parent->children()) {
            const ui::Rect r = child->bounds();
            if (!child->visible() || r.width == 0 || child->kind() == ui::ControlKind::GroupBox ||
                child->kind() == ui::ControlKind::Page)
                continue;
            EXPECT_LE(r.x + r.width, 656) << child->name();
            EXPECT_LE(r.y + r.height, 480) << child->name() << " runs into the status bar";
            for (ui::Control* other : placed)
                EXPECT_FALSE(overlap(r, other->bounds())) << child->name() << " and " << other->name();
            placed.push_back(child);
        }
    }
}

TEST_F(MainWindowTest, StartUpRunsInOrder) {
    fake.files.contents["C:\\Kivra\\LIRCAC.LST"] = "garbage\r\n";
    fake.files.contents["C:\\Kivra\\LIRCHT.LST"] = "";
    SetSettings("[Common]\nStartWinLIRC=1\nWinLIRCPath=C:\\WinLIRC\\winlirc.exe\nStartInTray=1\n");
    TForm1& f = StartUp();
    EXPECT_EQ(f.title(), "Kivra 0.91 beta");
    const int load = IndexOf("ReadFile(C:\\Kivra\\LIRCAC.LST)");
    const int launch = IndexOf("ShellExecute(0,\"\",C:\\WinLIRC\\winlirc.exe,,,0)");
    const int tray = IndexOf("Shell_NotifyIcon(NIM_ADD,4096,1,1147,Kivra: нет связи с WinLIRC)");
    const int connect = IndexOf("connect(127.0.0.1:8765)");
    ASSERT_GE(load, 0);
    EXPECT_LT(load, launch);
    EXPECT_LT(launch, tray);
    EXPECT_LT(tray, connect);
    EXPECT_EQ(IndexOf("FormShow(Form1,"), -1) << "started in the tray, the window is neither shown nor hidden";
    EXPECT_TRUE(f.inTray());
    EXPECT_EQ(f.StringGrid1.cell(0, 1), " Команда WinLIRC") << "the labels are written after the files";
    EXPECT_EQ(f.StringGrid1.cell(0, kHoldColumn), " При удержании");
    EXPECT_EQ(f.sStatusBar1.panel(0), "Подключение...");
}

// The benchmarks read the start-up and the traffic off these marks.
TEST_F(MainWindowTest, ProbeSeesTheMilestonesAndTheTraffic) {
    // OK on row 7, " Регулятор громкости"; files without a hold file: "По паузе" as before.
    fake.files.contents["C:\\Kivra\\LIRCAC.LST"] = " Команда WinLIRC\r\n\r\n\r\n\r\n\r\n\r\n\r\nOK\r\n";
    fake.files.contents["C:\\Kivra\\LIRCHT.LST"] = "";
    SetSettings("[Common]\nisMode=0\n");
    fake.profile.setText("Kivra.mnu", "[Sub]\nSubs=1\n[Sub1]\nCaption=One\n");
    fake.files.contents[fake.files.systemFolder + "SndVol.exe"] = "";
    StartUp();
    const std::map<std::string, std::uint64_t> started = {
        {"connect-attempt", 1},  {"menu-load-begin", 1},    {"menu-load-end", 1},
        {"tray-icon", 1},        {"step-binding-files", 1}, {"step-settings", 1},
        {"step-menu-and-skin", 1}, {"step-winlirc-timer-port", 1}, {"step-row-labels", 1},
        {"step-skin-box", 1}};
    EXPECT_EQ(fake.probe.counts, started);

    fake.network.last->completeConnect();
    const std::string lines = "0000000000f40bf0 00 OK R\n0000000000f40bf0 01 OK R\nno button\n";
    fake.network.last->deliver(lines);
    EXPECT_EQ(fake.probe.counts["read"], 1u);
    EXPECT_EQ(fake.probe.sums["read"], lines.size());
    EXPECT_EQ(fake.probe.counts["signal"], 2u) << "a line without a button is no signal";
    EXPECT_EQ(fake.probe.counts["dispatch"], 1u) << "the repeat came within the gap";
}

TEST_F(MainWindowTest, WinLircIsNotLaunchedWithoutAPathOrTheOption) {
    const char* settings[] = {"[Common]\nStartWinLIRC=1\n", "[Common]\nWinLIRCPath=C:\\w.exe\n"};
    for (const char* text : settings) {
        testing::TestMainWindow run;
        run.SetSettings(text);
        run.StartUp();
        EXPECT_TRUE(run.Calls("ShellExecute").empty()) << text;
    }
}

// The shell wants COM entered before its first start: WinLIRC, started by FormCreate, is the
// first.
TEST_F(MainWindowTest, ComIsEnteredBeforeWinLircIsStarted) {
    SetSettings("[Common]\nStartWinLIRC=1\nWinLIRCPath=C:\\WinLIRC\\winlirc.exe\n");
    StartUp();
    const int com = IndexOf("CoInitializeEx");
    const int started = IndexOf("ShellExecute(0,\"\",C:\\WinLIRC\\winlirc.exe");
    ASSERT_GE(started, 0);
    ASSERT_GE(com, 0);
    EXPECT_LT(com, started);
    EXPECT_EQ(Calls("CoInitializeEx").size(), 1u);
}

// The open dialog leaves the current directory in the folder the user browsed, whatever its
// flags say, and the shell looks there first for a program started by a bare name (an OPEN
// of "notepad.exe" whose system copy it could not find; WinLIRC given by a bare name). Every
// file and folder dialog puts it back, chosen or cancelled.
TEST_F(MainWindowTest, EveryFileDialogPutsTheCurrentDirectoryBack) {
    fake.profile.setText("Kivra.mnu", "[Sub]\nSubs=1\n[Sub1]\nCaption=Open\nCommand=OPEN\nParameters=a.txt\n");
    TForm1& f = StartUp();
    const std::string browsed = "D:\\Downloads";
    for (ui::OpenDialog* dialog : f.openDialogs)
        dialog->runModal = [&](ui::OpenDialog&, WindowHandle) -> std::optional<std::string> {
            fake.files.currentFolder = browsed;
            return std::nullopt;
        };
    for (ui::FolderDialog* dialog : f.folderDialogs)
        dialog->runModal = [&](WindowHandle) -> std::optional<std::string> {
            fake.files.currentFolder = browsed;
            return std::nullopt;
        };
    struct Case {
        const char* dialog;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"menu file (\"Загрузить из файла\")", [&] { f.sButton4Click(); }},
        {"WinLIRC program (\">>\")", [&] { f.sButton3Click(); }},
        {"skin folder", [&] { f.sComboBox1.userSelected(0); }},
        {"the menu item's file", [&] {
             f.sPageControl1.userSelected(1);
             f.sTreeView1.userSelected(ui::TreePath{0});
             f.menuPage().browseButton.click();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        fake.files.currentFolder = "C:\\Kivra";
        fake.log.clear();
        c.open();
        EXPECT_EQ(Calls("SetCurrentDirectory"), (std::vector<std::string>{"SetCurrentDirectory(C:\\Kivra)"}));
        EXPECT_EQ(fake.files.currentFolder, "C:\\Kivra");
    }
}

TEST_F(MainWindowTest, PortTextDecidesThePortOrIsReported) {
    struct Case {
        const char* text;
        int port;
        const char* error;  // nullptr: none
    };
    const Case cases[] = {
        {"", 8765, nullptr},
        {"1234", 1234, nullptr},
        {"65535", 65535, nullptr},
        {"000008765", 8765, nullptr},  // the field's nine digits, leading zeros and all
        {"00000000000000000001", 1, nullptr},
        {"abc", 8765, "'abc' is not a valid integer value."},
        {"87 65", 8765, "'87 65' is not a valid integer value."},
        {"-", 8765, "'-' is not a valid integer value."},
        {"0", 8765, "'0' is not a valid port: a port is a number from 1 to 65535."},
        {"000000000", 8765, "'000000000' is not a valid port: a port is a number from 1 to 65535."},
        {"65536", 8765, "'65536' is not a valid port: a port is a number from 1 to 65535."},
        {"70000", 8765, "'70000' is not a valid port: a port is a number from 1 to 65535."},
        {"123456789", 8765, "'123456789' is not a valid port: a port is a number from 1 to 65535."},
        {"-1", 8765, "'-1' is not a valid port: a port is a number from 1 to 65535."},
    };
    for (const Case& c : cases) {
        testing::TestMainWindow run;
        run.SetSettings(std::string("[Common]\nWinLIRCPort=") + c.text + "\n");
        TForm1& f = run.StartUp();
        EXPECT_EQ(f.ClientSocket1.port(), c.port) << c.text;
        EXPECT_EQ(run.Calls("connect(127.0.0.1:" + std::to_string(c.port) + ")").size(), 1u) << c.text;
        if (c.error) {
            ASSERT_EQ(run.fake.windows.errorBoxes.size(), 1u) << c.text;
            EXPECT_EQ(run.fake.windows.errorBoxes[0], c.error);
        } else {
            EXPECT_TRUE(run.fake.windows.errorBoxes.empty()) << c.text;
        }
        // The later steps still run.
        EXPECT_EQ(run.Calls("Shell_NotifyIcon(NIM_ADD").size(), 1u) << c.text;
        EXPECT_EQ(f.StringGrid1.cell(3, 0), " Проводник") << c.text;
    }
}

TEST_F(MainWindowTest, PortFieldTakesDigitsAndBackspaceOnly) {
    TForm1& f = Build();
    for (char c : std::string("0123456789\b")) EXPECT_TRUE(f.sEdit2.acceptsKey(c)) << int(c);
    for (char c : std::string("a -+.x\t")) EXPECT_FALSE(f.sEdit2.acceptsKey(c)) << int(c);
}

TEST_F(MainWindowTest, InactiveAtStartShowsOnButtonAndTrayItemAndDoesNotConnect) {
    SetSettings("[Common]\nisActive=0\n");
    TForm1& f = StartUp();
    EXPECT_EQ(f.sSpeedButton1.caption(), "Не активен");
    EXPECT_FALSE(f.N2->checked);
    EXPECT_TRUE(Calls("socket()").empty());
}

TEST_F(MainWindowTest, ActiveButtonAndTrayItemSwitchTheLinkAndAgree) {
    TForm1& f = StartUp();
    fake.network.last->completeConnect();
    EXPECT_EQ(f.sStatusBar1.panel(0), "WinLIRC подключён");

    f.sSpeedButton1.click();
    EXPECT_FALSE(f.activeFlag());
    EXPECT_EQ(f.sSpeedButton1.caption(), "Не активен");
    EXPECT_FALSE(f.N2->checked);
    EXPECT_EQ(f.sStatusBar1.panel(0), "WinLIRC отключён");
    EXPECT_FALSE(f.ClientSocket1.active());

    f.N2->click();
    EXPECT_TRUE(f.activeFlag());
    EXPECT_EQ(f.sSpeedButton1.caption(), "Активен");
    EXPECT_TRUE(f.N2->checked);
    EXPECT_EQ(Calls("connect(").size(), 2u);
}

// Stands in for the status bar on screen: every text panel 0 shows, in order.
class PanelZeroRecorder : public ui::ControlPeer {
public:
    explicit PanelZeroRecorder(ui::StatusBar& bar) : bar_(bar) {}
    void sync() override {
        if (shown.empty() || shown.back() != bar_.panel(0)) shown.push_back(bar_.panel(0));
    }
    std::vector<std::string> shown;

private:
    ui::StatusBar& bar_;
};

TEST_F(MainWindowTest, ConnectionStatesShowInPanelZero) {
    TForm1& f = Build();
    auto recorder = std::make_unique<PanelZeroRecorder>(f.sStatusBar1);
    PanelZeroRecorder& panel = *recorder;
    f.sStatusBar1.attachPeer(std::move(recorder));
    f.FormCreate();
    f.show(1);
    EXPECT_EQ(Calls("socket()").size(), 1u);
    fake.network.last->completeConnect(10061);
    EXPECT_FALSE(f.ClientSocket1.active());

    f.sSpeedButton1.click();  // off, then on again: a new attempt, which succeeds
    f.sSpeedButton1.click();
    fake.network.last->completeConnect(0);
    fake.network.last->closeByPeer();
    const std::vector<std::string> expected = {
        "", "Поиск WinLIRC...", "Подключение...", "Ошибка 10061",
        "Поиск WinLIRC...", "Подключение...", "WinLIRC подключён", "WinLIRC отключён"};
    EXPECT_EQ(panel.shown, expected);
}

// The retry brings a lost link back, never one the user switched off; the retry option
// arms and disarms the timer.
TEST_F(MainWindowTest, RetryFollowsTheOptionAndTheActiveFlag) {
    SetSettings("[Common]\nTryConnect=1\n");
    TForm1& f = StartUp();
    fake.network.last->completeConnect(10061);
    ASSERT_TRUE(f.Timer1.enabled());
    f.Timer1.tick();
    EXPECT_EQ(Calls("connect(").size(), 2u) << "a failed attempt is retried";

    fake.network.last->completeConnect(10061);
    f.sSpeedButton1.click();  // switched off by the user
    EXPECT_FALSE(f.Timer1.enabled()) << "nothing to retry";
    f.Timer1.tick();
    EXPECT_EQ(Calls("connect(").size(), 2u) << "a link switched off stays off";

    f.sCheckBox5.userToggled();
    EXPECT_FALSE(f.Timer1.enabled());
    f.sSpeedButton1.click();  // on again: one attempt
    fake.network.last->completeConnect(10061);
    EXPECT_EQ(Calls("connect(").size(), 3u);
    EXPECT_FALSE(f.Timer1.enabled()) << "the retry option is off";
    f.sCheckBox5.userToggled();
    EXPECT_EQ(Calls("connect(").size(), 4u) << "ticking the option tries at once";
    fake.network.last->completeConnect(10061);
    EXPECT_TRUE(f.Timer1.enabled());
}

// The retry timer runs only while a lost link waits to be brought back: an attempt under way
// and a live link disarm it, so a connected program is never woken by it.
TEST_F(MainWindowTest, RetryTimerRunsOnlyWhileTheLinkIsDown) {
    SetSettings("[Common]\nTryConnect=1\n");
    TForm1& f = StartUp();
    EXPECT_FALSE(f.Timer1.enabled()) << "the first attempt is under way";
    fake.network.last->completeConnect();
    EXPECT_FALSE(f.Timer1.enabled()) << "connected";
    fake.network.last->closeByPeer(10054);
    EXPECT_TRUE(f.Timer1.enabled()) << "the link was lost";
    f.Timer1.tick();
    EXPECT_EQ(Calls("connect(").size(), 2u);
    EXPECT_FALSE(f.Timer1.enabled()) << "the retry is under way";
    fake.network.last->completeConnect(10061);
    EXPECT_TRUE(f.Timer1.enabled()) << "refused: retried after a full period";
}

TEST_F(MainWindowTest, TickingTheRetryOptionWhileConnectedDoesNotReconnect) {
    TForm1& f = StartUp();
    fake.network.last->completeConnect();
    f.sCheckBox5.userToggled();
    EXPECT_FALSE(f.Timer1.enabled()) << "nothing to retry while connected";
    f.Timer1.tick();
    EXPECT_EQ(Calls("connect(").size(), 1u);
    fake.network.last->closeByPeer();
    EXPECT_TRUE(f.Timer1.enabled());
}

TEST_F(MainWindowTest, RetryPeriodChangesTheIntervalAtOnce) {
    TForm1& f = StartUp();
    f.sSpinEdit1.userEdited("15");
    EXPECT_EQ(f.Timer1.interval(), 15000u);
    f.sSpinEdit1.userEdited("100");
    EXPECT_EQ(f.Timer1.interval(), 60000u) << "a number beyond the range counts as its end at once";
    EXPECT_EQ(f.sSpinEdit1.text(), "100") << "and stays on screen while it is typed";
    f.sSpinEdit1.focusLost();
    EXPECT_EQ(f.sSpinEdit1.text(), "60");
    EXPECT_EQ(f.Timer1.interval(), 60000u);
}

// Whatever is typed, the program uses values within the fields' ranges: a key delay of nine
// digits would let one key press sleep for days, a gap of 0 would let every repeat through.
TEST_F(MainWindowTest, NumberFieldsTakeEffectOnlyWithinTheirRanges) {
    TForm1& f = StartUp();
    struct Case {
        const char* typed;
        unsigned retryInterval;  // ms; the field counts seconds, 5 to 60
        int gap;                 // 10 to 10000
        int keyDelay;            // 10 to 10000
    };
    const Case cases[] = {
        {"25", 25000, 25, 25},
        {"999999999", 60000, 10000, 10000},
        {"0", 5000, 10, 10},
        {"7", 7000, 10, 10},
        {"", 5000, 10, 10},  // no number reads as the minimum
    };
    for (const Case& c : cases) {
        for (ui::SpinEdit* field : {&f.sSpinEdit1, &f.sSpinEdit2, &f.sSpinEdit3}) field->userEdited(c.typed);
        EXPECT_EQ(f.Timer1.interval(), c.retryInterval) << c.typed;
        EXPECT_EQ(f.reception().minimumGap, c.gap) << c.typed;
        EXPECT_EQ(f.utils().keyDelay, c.keyDelay) << c.typed;
    }
    f.sSpinEdit3.userEdited("999999999");
    f.StringGrid1.setCell(22, 1, "TAB");
    f.sCheckBox1.setChecked(false);
    fake.clock.now = 100000;
    f.ProcessCommands("TAB");
    EXPECT_EQ(Calls("Sleep("), (std::vector<std::string>{"Sleep(10000)"})) << "the delay a key press sleeps";
    f.SaveConfiguration();
    EXPECT_NE(Settings().find("KeyboardDelay=10000\r\n"), std::string::npos);
}

TEST_F(MainWindowTest, GapAndKeyDelayFieldsTakeEffectAtOnce) {
    TForm1& f = StartUp();
    f.sSpinEdit2.userEdited("250");
    f.sSpinEdit3.userEdited("40");
    EXPECT_EQ(f.reception().minimumGap, 250);
    EXPECT_EQ(f.utils().keyDelay, 40);
    f.SaveConfiguration();
    EXPECT_NE(Settings().find("SignalTimeOut=250\r\nKeyboardDelay=40\r\n"), std::string::npos);
}

TEST_F(MainWindowTest, ReceivedSignalIsShownAndCapturedInSetupMode) {
    TForm1& f = StartUp();
    fake.network.last->completeConnect();
    f.StringGrid1.select(8, 0);
    fake.network.last->deliver("000000000000001f 00 VOL_UP R\n");
    EXPECT_EQ(f.sStatusBar1.panel(1), "Последняя команда: R->VOL_UP");
    EXPECT_EQ(f.StringGrid1.cell(8, 1), "VOL_UP");
}

// The list "Мышь и мультимедиа" beside the hot-key field offers the names the field cannot
// record; choosing one fills the selected user row, with the field's modifiers, for the
// next save. A menu item's SENDKEY of a text that names nothing says so in the status bar.
TEST_F(MainWindowTest, MouseAndMediaListFillsTheSelectedUserRow) {
    TForm1& f = StartUp();
    EXPECT_EQ(f.mouseAndMediaLabel.caption(), "Мышь и мультимедиа:");
    ASSERT_EQ(f.mouseAndMediaList.items().size(), 22u);
    EXPECT_EQ(f.mouseAndMediaList.items()[0], "MouseUp — указатель вверх");
    EXPECT_EQ(f.mouseAndMediaList.items()[9], "MediaPlayPause — воспроизведение/пауза");

    f.StringGrid1.select(27, 0);
    f.HotKey1.userEntered({'A', false, true, false});
    f.mouseAndMediaList.userSelected(8);  // WheelDown
    EXPECT_EQ(f.StringGrid1.cell(27, 0), "Ctrl+WheelDown");
    f.HotKey1.userEntered({});
    f.mouseAndMediaList.userSelected(9);
    EXPECT_EQ(f.StringGrid1.cell(27, 0), "MediaPlayPause");
    f.mouseAndMediaList.userTyped("MouseClick");  // typed, not chosen: nothing
    EXPECT_EQ(f.StringGrid1.cell(27, 0), "MediaPlayPause");

    f.CommandParser("SENDKEY", "Ctrl+Alt");
    EXPECT_EQ(f.sStatusBar1.panel(1), "Клавиша не распознана: Ctrl+Alt");
}

TEST_F(MainWindowTest, ReceivedSignalRunsItsRowOutsideSetupMode) {
    SetSettings("[Common]\nisMode=0\n");
    TForm1& f = StartUp();
    f.StringGrid1.setCell(22, 1, "TAB");
    fake.network.last->completeConnect();
    fake.clock.now = 100000;
    fake.network.last->deliver("000000000000001f 00 TAB R\n");
    EXPECT_EQ(Calls("keybd_event(9,"), (std::vector<std::string>{"keybd_event(9,15,0)", "keybd_event(9,15,2)"}));
}

// A press of a button without a long binding, in the tray as every day, touches no timer: each
// stop or start of one is a request to the window server before the key is typed.
TEST_F(MainWindowTest, APressWithoutALongBindingTouchesNoTimer) {
    SetSettings("[Common]\nisMode=0\nStartInTray=1\n");
    TForm1& f = StartUp();
    f.StringGrid1.setCell(22, 1, "TAB");
    fake.network.last->completeConnect();
    int reconfigured = 0;
    for (ui::Timer* timer : {&f.releaseTimer, &f.foregroundReturnTimer, &f.Timer1, &f.sessionWatchTimer})
        timer->onReconfigure = [&reconfigured](ui::Timer&) { ++reconfigured; };
    fake.clock.now = 100000;
    fake.network.last->deliver("000000000000001f 00 TAB R\n");
    fake.clock.now += 108;
    fake.network.last->deliver("000000000000001f 01 TAB R\n");
    EXPECT_EQ(Calls("keybd_event(9,").size(), 2u);
    EXPECT_EQ(reconfigured, 0);
}

// Row 14 keeps the settings before it powers off; a save that fails powers nothing off. Here
// without the countdown, which runs the same command at its end.
TEST_F(MainWindowTest, PowerOffRowSavesFirst) {
    SetSettings("[Interface]\nConfirmShutdown=0\n");
    TForm1& f = StartUp();
    f.StringGrid1.setCell(14, 1, "POWER");
    f.ProcessCommands("POWER");
    const int saved = IndexOf("WritePrivateProfileString(Kivra.ini,Interface,Skin,");
    const int off = IndexOf("ExitWindowsEx(13)");
    ASSERT_GE(saved, 0);
    EXPECT_LT(saved, off);
}

TEST_F(MainWindowTest, PowerOffRowWithAFailingSaveDoesNotPowerOff) {
    SetSettings("[Interface]\nConfirmShutdown=0\n");
    TForm1& f = StartUp();
    f.StringGrid1.setCell(14, 1, "POWER");
    fake.profile.readOnlyFiles.insert("Kivra.ini");
    EXPECT_THROW(f.ProcessCommands("POWER"), KivraError);
    EXPECT_TRUE(Calls("ExitWindowsEx").empty());
    EXPECT_TRUE(Calls("EnablePrivilege").empty());
}

// The menu page names the file in use, and says so when it is missing: the sample beside the
// program is found without being chosen.
TEST_F(MainWindowTest, MenuPageShowsThePathOfTheMenuFile) {
    TForm1& f = StartUp();
    EXPECT_EQ(f.menuFileLabel.caption(), "Файл не найден: C:\\Windows\\Kivra.mnu");

    testing::TestMainWindow beside;
    beside.fake.files.contents["C:\\Kivra\\Kivra.mnu"] = "[Sub]\r\nSubs=0\r\n";
    EXPECT_EQ(beside.StartUp().menuFileLabel.caption(), "C:\\Kivra\\Kivra.mnu");
}

TEST_F(MainWindowTest, BrowseButtonsFillThePathOrLoadTheMenu) {
    TForm1& f = StartUp();
    fileChoices = {std::nullopt, std::string("C:\\WinLIRC\\winlirc.exe")};
    f.sButton3.click();
    EXPECT_EQ(f.sEdit1.text(), "");
    f.sButton3.click();
    EXPECT_EQ(f.sEdit1.text(), "C:\\WinLIRC\\winlirc.exe");

    fake.profile.setText("C:\\Menus\\my.mnu", "[Sub]\nSubs=1\n[Sub1]\nCaption=Блокнот\nCommand=OPEN\n");
    fileChoices = {std::string("C:\\Menus\\my.mnu")};
    f.sButton4.click();
    EXPECT_EQ(f.sOpenDialog1.fileName, "C:\\Menus\\my.mnu");
    ASSERT_EQ(f.sTreeView1.root().children.size(), 1u);
    EXPECT_EQ(f.sTreeView1.root().children[0]->text, "Блокнот");
    ASSERT_EQ(f.PopupMenu1.root.items.size(), 1u);
    EXPECT_EQ(f.PopupMenu1.root.items[0]->painter, f.remoteMenu().painter());
    EXPECT_TRUE(f.PopupMenu1.ownerDraw);
}

TEST_F(MainWindowTest, RemoteMenuWakesTheDisplayThenPopsUpAtTheCursor) {
    TForm1& f = StartUp();
    f.ShowRemoteMenu();
    EXPECT_TRUE(Calls("SendMessage").empty());
    f.utils().monitorOff = true;
    fake.log.clear();
    f.ShowRemoteMenu();
    // SC_MONITORPOWER -1 turns the display on for earlier Windows; Windows 8 and later ignore
    // the command alone and want the display required, or input: a move there and back, since
    // a move of no distance does not count everywhere.
    EXPECT_EQ(fake.log, (std::vector<std::string>{"SendMessage(8192,274,61808,-1)",
                                                  "SetThreadExecutionState(ES_DISPLAY_REQUIRED)",
                                                  "SendInput(MOUSEEVENTF_MOVE,1,0;MOUSEEVENTF_MOVE,-1,0)",
                                                  "SetForegroundWindow(4096)", "Popup(PopupMenu1,100,200)"}));
    // The display is on now: the next menu does not wake it again.
    EXPECT_FALSE(f.utils().monitorOff);
    fake.log.clear();
    f.ShowRemoteMenu();
    EXPECT_EQ(fake.log, (std::vector<std::string>{"SetForegroundWindow(4096)", "Popup(PopupMenu1,100,200)"}));
}

// The remote menu takes the foreground to run. The player in front before it gets it back as
// the menu closes, before a SENDKEY item types (the keys belong to the player) and before any
// item that shows no window of its own; after a cancelled menu too. An item that starts a
// program or shows a window runs while the menu's window is still in front, the one process
// that may pass the foreground on, and the window it brings forward takes the player's place.
TEST_F(MainWindowTest, RemoteMenuItemsRunInTheForegroundOrderOfTheirKind) {
    constexpr WindowHandle kPlayer = 777;
    fake.profile.setText("Kivra.mnu",
                         "[Sub]\nSubs=7\n"
                         "[Sub1]\nCommand=SENDKEY\nParameters=F5\n"
                         "[Sub2]\nCommand=OPEN\nParameters=notepad.exe\n"
                         "[Sub3]\nCommand=SETACTIVEWINDOW\nParameters=Notepad\n"
                         "[Sub4]\nCommand=WINDOWRESTORE\nParameters=Notepad\n"
                         "[Sub5]\nCommand=MYDOCS\n"
                         "[Sub6]\nCommand=VOLUMEUP\n"
                         "[Sub7]\nCommand=SETACTIVEWINDOW\nParameters=No such window\n");
    fake.windows.titles["Notepad"] = 42;
    fake.shell.folders[5] = "C:\\Docs";
    TForm1& f = StartUp();
    ASSERT_EQ(f.PopupMenu1.root.items.size(), 7u);
    const std::string toMenu = "SetForegroundWindow(4096)";
    const std::string toPlayer = "SetForegroundWindow(777)";
    const std::string letAnyForward = "AllowSetForegroundWindow(4294967295)";
    struct Case {
        int item;  // -1: the menu is cancelled
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {0, {toMenu, toPlayer, "keybd_event", "keybd_event"}},
        {1, {toMenu, "ShellExecute(8192,NULL,notepad.exe,,,1)", letAnyForward}},
        {2, {toMenu, "ShowWindowAsync(42,5)", "SetForegroundWindow(42)"}},
        {3, {toMenu, "ShowWindowAsync(42,9)", "SetForegroundWindow(42)"}},
        {4, {toMenu, "ShellExecute(4096,\"open\",C:\\Docs,,,5)", letAnyForward}},
        {5, {toMenu, toPlayer, "SetVolume"}},
        {6, {toMenu, toPlayer}},  // no window to put in front: the player has it back
        {-1, {toMenu, toPlayer}},
    };
    // The foreground requests and what the item did, in order; a key or a volume by its name.
    auto foregroundOrder = [this] {
        std::vector<std::string> order;
        for (const std::string& call : fake.log) {
            const std::string name = call.substr(0, call.find('('));
            if (name == "keybd_event" || name == "SetVolume")
                order.push_back(name);
            else if (name == "SetForegroundWindow" || name == "AllowSetForegroundWindow" || name == "ShellExecute" ||
                     name == "ShowWindowAsync")
                order.push_back(call);
        }
        return order;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        fake.windows.foregroundWindow = kPlayer;
        f.PopupMenu1.runModal = [item = c.item](ui::PopupMenu& menu, Point) {
            return item < 0 ? nullptr : menu.root.items[static_cast<size_t>(item)].get();
        };
        fake.log.clear();
        f.ShowRemoteMenu();
        EXPECT_EQ(foregroundOrder(), c.calls);
    }
    // Called up while the main window itself is in front: it stays there.
    fake.windows.foregroundWindow = kMainWindow;
    f.PopupMenu1.runModal = [](ui::PopupMenu&, Point) -> ui::MenuItem* { return nullptr; };
    fake.log.clear();
    f.ShowRemoteMenu();
    EXPECT_EQ(Calls("SetForegroundWindow"), (std::vector<std::string>{"SetForegroundWindow(4096)"}));
}

// A program an item starts may show no window (a script, a player already running, a missing
// file whose error box has closed): nothing then takes the foreground from the main window,
// hidden as it is, and every later key would reach it instead of the player. About 1.5 s
// after the start the player gets it back, unless another window took it meanwhile. The right
// to come forward goes to the process the shell started, or to any where it names none.
TEST_F(MainWindowTest, AStartedProgramThatShowsNoWindowHandsTheForegroundBackToThePlayer) {
    constexpr WindowHandle kPlayer = 777;
    constexpr WindowHandle kStarted = 555;
    fake.profile.setText("Kivra.mnu", "[Sub]\nSubs=2\n[Sub1]\nCommand=OPEN\nParameters=C:\\mark.bat\n"
                                      "[Sub2]\nCommand=MYDOCS\n");
    fake.shell.folders[5] = "C:\\Docs";
    TForm1& f = StartUp();
    struct Case {
        const char* what;
        int item;
        std::uint32_t processId;              // 0: the shell names no process
        bool found;                           // false: the shell finds no such file
        WindowHandle frontAfterStart;         // 0: nothing took the foreground from the menu's window
        std::vector<std::string> calls;       // from the start on
    };
    const std::string backToPlayer = "SetForegroundWindow(777)";
    const Case cases[] = {
        {"a script shows no window", 0, 4321, true, 0, {"AllowSetForegroundWindow(4321)", backToPlayer}},
        {"the program came forward", 0, 4321, true, kStarted, {"AllowSetForegroundWindow(4321)"}},
        {"a folder opened by a running Explorer", 1, 0, true, 0, {"AllowSetForegroundWindow(4294967295)", backToPlayer}},
        {"a missing file, its error box closed", 0, 0, false, 0, {backToPlayer}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.log.clear();
        fake.windows.foregroundWindow = kPlayer;
        fake.shell.processId = c.processId;
        fake.shell.outcomes.clear();
        if (!c.found) fake.shell.outcomes["C:\\mark.bat"] = ShellStart::Outcome::NotFound;
        f.PopupMenu1.runModal = [item = c.item](ui::PopupMenu& menu, Point) {
            return menu.root.items[static_cast<size_t>(item)].get();
        };
        f.ShowRemoteMenu();
        if (c.frontAfterStart) fake.windows.foregroundWindow = c.frontAfterStart;
        const std::size_t started = static_cast<std::size_t>(IndexOf("ShellExecute"));
        ASSERT_TRUE(f.foregroundReturnTimer.enabled());
        EXPECT_EQ(f.foregroundReturnTimer.interval(), 1500u);
        f.foregroundReturnTimer.tick();
        EXPECT_FALSE(f.foregroundReturnTimer.enabled());  // once
        std::vector<std::string> calls;
        for (std::size_t i = started + 1; i < fake.log.size(); ++i)
            if (fake.log[i].starts_with("SetForegroundWindow") || fake.log[i].starts_with("AllowSetForegroundWindow"))
                calls.push_back(fake.log[i]);
        EXPECT_EQ(calls, c.calls);
    }

    // A new menu before the time is up has a window of its own to return to.
    fake.windows.foregroundWindow = kPlayer;
    f.PopupMenu1.runModal = [](ui::PopupMenu& menu, Point) { return menu.root.items[0].get(); };
    f.ShowRemoteMenu();
    ASSERT_TRUE(f.foregroundReturnTimer.enabled());
    f.PopupMenu1.runModal = [](ui::PopupMenu&, Point) -> ui::MenuItem* { return nullptr; };
    f.ShowRemoteMenu();
    EXPECT_FALSE(f.foregroundReturnTimer.enabled());
}

// The menu button pressed again while the menu is open goes back, as on a remote: the open
// menu closes and nothing else happens. No second menu opens inside the first, the player
// stays the window to return to and gets the foreground back, and the next press is typed.
TEST_F(MainWindowTest, MenuButtonWhileTheMenuIsOpenClosesIt) {
    constexpr WindowHandle kPlayer = 777;
    SetSettings("[Common]\nisMode=0\n");
    TForm1& f = StartUp();
    f.StringGrid1.setCell(1, 1, "MENU");
    f.StringGrid1.setCell(22, 1, "TAB");
    fake.network.last->completeConnect();
    fake.windows.foregroundWindow = kPlayer;
    fake.clock.now = 100000;
    int opened = 0;
    int ended = 0;
    f.PopupMenu1.endModal = [&](ui::PopupMenu&) { ++ended; };
    f.PopupMenu1.runModal = [&](ui::PopupMenu&, Point) -> ui::MenuItem* {
        if (++opened == 1) {
            fake.clock.now += 1000;
            fake.network.last->deliver("0 00 MENU R\n");  // handled inside the menu's loop
            peer->dispatchPosted();
        }
        return nullptr;  // the loop returns without a choice once it is ended
    };
    fake.log.clear();
    fake.network.last->deliver("0 00 MENU R\n");
    peer->dispatchPosted();
    EXPECT_EQ(opened, 1) << "a second menu opened inside the first";
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Calls("SetForegroundWindow"),
              (std::vector<std::string>{"SetForegroundWindow(4096)", "SetForegroundWindow(777)"}));
    fake.clock.now += 1000;
    fake.network.last->deliver("0 00 TAB R\n");
    peer->dispatchPosted();
    EXPECT_EQ(Calls("keybd_event(9,").size(), 2u);
    EXPECT_FALSE(f.PopupMenu1.isOpen());
}

// A TV at 150 % beside a desk monitor at 100 %: the menu opened at the cursor on the TV is
// measured at the TV's DPI, whatever the main window's monitor, and at the desk's back there.
TEST_F(MainWindowTest, RemoteMenuIsMeasuredAtTheDpiOfTheMonitorItOpensOn) {
    fake.profile.setText("Kivra.mnu", "[Sub]\nSubs=1\n[Sub1]\nCaption=Play\nCommand=VOLUMEUP\n");
    TForm1& f = StartUp();
    f.PopupMenu1.dpiAt = [](Point at) { return at.x >= 1920 ? 144 : 96; };
    struct Case {
        Point cursor;
        int dpi;
    };
    for (const Case& c : {Case{{2500, 300}, 144}, Case{{100, 200}, 96}}) {
        SCOPED_TRACE(c.cursor.x);
        fake.windows.cursor = c.cursor;
        int measuredAt = 0;
        int height = 0;
        f.PopupMenu1.runModal = [&](ui::PopupMenu& menu, Point) -> ui::MenuItem* {
            ui::headless::RecordingCanvas canvas;  // the realisation's canvas for the open menu
            canvas.dotsPerInch = menu.dpi();
            int width = 0;
            const ui::MenuItem& item = *menu.root.items[0];
            item.painter->measureItem(item, canvas, width, height);
            measuredAt = canvas.dpi();
            return nullptr;
        };
        f.ShowRemoteMenu();
        EXPECT_EQ(measuredAt, c.dpi);
        EXPECT_GE(height, 32 * c.dpi / 72) << "32-point items at the monitor's DPI";
    }
}

TEST_F(MainWindowTest, BindingButtonsEditAndSaveTheTable) {
    TForm1& f = StartUp();
    f.StringGrid1.select(25, 0);
    f.HotKey1.userEntered({116, false, true, true});  // Ctrl+Alt+F5
    f.sButton2.click();
    EXPECT_EQ(f.StringGrid1.cell(25, 0), "Ctrl+Alt+F5");
    f.StringGrid1.setCell(25, 1, "KEY5");
    f.StringGrid1.select(25, 1);
    f.N4->click();
    EXPECT_EQ(f.StringGrid1.cell(25, 1), "");
    f.sButton1.click();
    EXPECT_EQ(Calls("WriteFile"),
              (std::vector<std::string>{"WriteFile(C:\\Kivra\\LIRCAC.LST)", "WriteFile(C:\\Kivra\\LIRCHT.LST)",
                                        "WriteFile(C:\\Kivra\\LIRCHOLD.LST)"}));
}

TEST_F(MainWindowTest, HelpShowsTheAboutWindowWhichOkAndCloseHide) {
    TForm1& f = StartUp();
    EXPECT_EQ(about->title(), "О программе Kivra 0.91 beta");
    EXPECT_EQ(about->sLabel3.caption(), "версия 0.91 beta");
    EXPECT_EQ(about->style().clientWidth, 514);
    EXPECT_EQ(about->style().clientHeight, 492);
    f.sSpeedButton2.click();
    EXPECT_TRUE(aboutPeer->visible);
    about->sButton1.click();
    EXPECT_FALSE(aboutPeer->visible);
    f.sSpeedButton2.click();
    about->close();
    EXPECT_FALSE(aboutPeer->visible);
    EXPECT_FALSE(aboutPeer->destroyed) << "it lives until the program ends";
}

// The about window's links lead to the user's own files: the folder of the binding files in
// Explorer, and the settings' folder beside it when that is another one; the menu file in use
// in Notepad (a bare name where the profile service finds it).
TEST_F(MainWindowTest, AboutLinksOpenTheSettingsFolderAndTheMenuFileInUse) {
    fake.files.windowsFolder = "C:\\WINDOWS\\";
    const struct { std::string menuPath; std::string opened; } cases[] = {
        {"", "\"C:\\WINDOWS\\Kivra.mnu\""},
        {"MyMenu.mnu", "\"C:\\WINDOWS\\MyMenu.mnu\""},
        {"D:\\Menus\\Home.mnu", "\"D:\\Menus\\Home.mnu\""},
    };
    for (const auto& c : cases) {
        SetSettings(c.menuPath.empty() ? "" : "[Common]\nMenuPath=" + c.menuPath + "\n");
        StartUp();
        fake.log.clear();
        EXPECT_TRUE(about->settingsLink.visible());
        about->sLabel7.click();
        about->settingsLink.click();
        about->sLabel8.click();
        EXPECT_EQ(Calls("ShellExecute"),
                  (std::vector<std::string>{"ShellExecute(4096,\"open\",C:\\WINDOWS\\explorer.exe,\"C:\\Kivra\",,1)",
                                            "ShellExecute(4096,\"open\",C:\\WINDOWS\\explorer.exe,\"C:\\WINDOWS\",,1)",
                                            "ShellExecute(4096,\"open\",C:\\WINDOWS\\notepad.exe," + c.opened + ",,1)"}))
            << c.menuPath;
    }

    // Bindings and settings in one folder (the program's own cannot be written): one link.
    fake.files.roamingAppData = "C:\\Users\\anna\\AppData\\Roaming\\";
    fake.files.readOnlyFolders.insert("C:\\Kivra\\");
    fake.files.contents["C:\\Users\\anna\\AppData\\Roaming\\Kivra\\LIRCAC.LST"] = "";
    fake.files.contents["C:\\Users\\anna\\AppData\\Roaming\\Kivra\\LIRCHT.LST"] = "";
    SetSettings("");
    StartUp();
    form->sSpeedButton2.click();
    EXPECT_FALSE(about->settingsLink.visible());
    fake.log.clear();
    about->sLabel7.click();
    EXPECT_EQ(Calls("ShellExecute"),
              (std::vector<std::string>{
                  "ShellExecute(4096,\"open\",C:\\WINDOWS\\explorer.exe,\"C:\\Users\\anna\\AppData\\Roaming\\Kivra\",,1)"}));
    fake.files.readOnlyFolders.clear();
    fake.files.contents.erase("C:\\Users\\anna\\AppData\\Roaming\\Kivra\\LIRCAC.LST");
    fake.files.contents.erase("C:\\Users\\anna\\AppData\\Roaming\\Kivra\\LIRCHT.LST");

    // With a per-user folder: the settings live there, and so does a menu file found there.
    fake.files.roamingAppData = "C:\\Users\\anna\\AppData\\Roaming\\";
    fake.files.contents["C:\\Users\\anna\\AppData\\Roaming\\Kivra\\Kivra.mnu"] = "[Sub]\r\nSubs=0\r\n";
    SetSettings("");
    StartUp();
    fake.log.clear();
    about->settingsLink.click();
    about->sLabel8.click();
    EXPECT_EQ(Calls("ShellExecute"),
              (std::vector<std::string>{
                  "ShellExecute(4096,\"open\",C:\\WINDOWS\\explorer.exe,\"C:\\Users\\anna\\AppData\\Roaming\\Kivra\",,1)",
                  "ShellExecute(4096,\"open\",C:\\WINDOWS\\notepad.exe,\"C:\\Users\\anna\\AppData\\Roaming\\Kivra\\Kivra.mnu\",,1)"}));
}

TEST_F(MainWindowTest, HelpTextHasItsFourSections) {
    std::string text;
    for (const std::string& line : AboutHelpText()) text += line + "\n";
    size_t at = 0;
    for (const char* heading : {"1. Что это, и зачем нужно.\n", "2. Возможности\n", "3. Настройка\n",
                                "4. Требования\n"}) {
        const size_t found = text.find(heading, at);
        ASSERT_NE(found, std::string::npos) << heading;
        at = found;
    }
    for (const char* key : {"[Sub]", "Subs=", "Caption=", "Command=", "Parameters=", "WinLIRC"})
        EXPECT_NE(text.find(key), std::string::npos) << key;
    // What the window has today: the hold column and its timings, the menu page, the three
    // binding files, a port that needs no restart.
    for (const char* current : {"При удержании", "Один раз", "Повторять", "По паузе", "Задержка перед повтором, мс",
                                "Период повтора, мс", "Kivra menu", "Сохранить меню", "LIRCAC.LST", "LIRCHT.LST",
                                "LIRCHOLD.LST", "Enter в поле «Порт»"})
        EXPECT_NE(text.find(current), std::string::npos) << current;
    for (const char* outdated : {"при следующем запуске", "увеличьте «Минимальные промежуток"})
        EXPECT_EQ(text.find(outdated), std::string::npos) << outdated;
}

// "MENU" and the press after it come in one read: the press reaches the open menu at once,
// handled inside the menu's modal loop, not when some later read comes.
TEST_F(MainWindowTest, LinesReadWithTheMenuAreHandledInsideItsLoop) {
    SetSettings("[Common]\nisMode=0\n");
    TForm1& f = StartUp();
    f.StringGrid1.setCell(1, 1, "MENU");
    f.StringGrid1.setCell(21, 1, "ENTER");
    fake.network.last->completeConnect();
    fake.clock.now = 100000;
    std::vector<std::string> keysWhileOpen;
    f.PopupMenu1.runModal = [&](ui::PopupMenu&, Point) -> ui::MenuItem* {
        peer->dispatchPosted();  // the menu's loop dispatches the program's posted messages
        keysWhileOpen = Calls("keybd_event(");
        return nullptr;
    };
    fake.network.last->deliver("0 00 MENU R\n0 00 ENTER R\n");
    ASSERT_EQ(keysWhileOpen.size(), 2u);
    EXPECT_EQ(keysWhileOpen[0].rfind("keybd_event(13,", 0), 0u);
    EXPECT_EQ(Calls("keybd_event(").size(), 2u) << "handled once";
    peer->dispatchPosted();
    EXPECT_EQ(Calls("keybd_event(").size(), 2u);
}

// A retry that fails at once is reported; the report's box runs a modal loop in which the retry
// timer keeps ticking, and those failures must not pile up boxes: one report of the link at a
// time, the retrying going on quietly behind it.
TEST_F(MainWindowTest, OneReportOfTheLinkAtATimeWhileRetryingGoesOn) {
    struct Case {
        bool canCreate;
        int connectResult;
        const char* report;
    };
    const Case cases[] = {
        {false, 0, "Can't create new socket."},
        {true, 10061, "Windows socket error: error text 10061 (10061), on API 'connect'"},
    };
    for (const Case& c : cases) {
        testing::TestMainWindow run;
        run.SetSettings("[Common]\nTryConnect=1\n");
        run.fake.network.canCreate = c.canCreate;
        run.fake.network.connectResult = c.connectResult;
        run.fake.windows.onErrorBox = [&run] {
            for (int tick = 0; tick < 3; ++tick) run.form->Timer1.tick();
        };
        TForm1& f = run.StartUp();
        EXPECT_EQ(run.fake.windows.errorBoxes, std::vector<std::string>{c.report});
        EXPECT_EQ(run.Calls("socket()").size(), 4u) << "the retrying went on behind the report";

        // Once that box is closed, the next failure is reported again.
        run.fake.windows.onErrorBox = nullptr;
        f.Timer1.tick();
        EXPECT_EQ(run.fake.windows.errorBoxes.size(), 2u);
    }
}

// Failures nobody foresaw reach the report too, and start-up goes on with its next step.
TEST_F(MainWindowTest, UnforeseenFailuresAreReportedAndTheProgramGoesOn) {
    fake.files.contents["C:\\Kivra\\LIRCAC.LST"] = fake.files.contents["C:\\Kivra\\LIRCHT.LST"] = "";
    fake.files.onRead = [](const std::string&) { throw std::bad_alloc(); };
    StartUp();
    EXPECT_EQ(fake.windows.errorBoxes, std::vector<std::string>{"Out of memory."});
    EXPECT_EQ(Calls("Shell_NotifyIcon(NIM_ADD").size(), 1u);
    EXPECT_EQ(form->StringGrid1.cell(3, 0), " Проводник");

    const auto messageOf = [](auto failure) {
        try {
            throw failure;
        } catch (...) {
            return CurrentFailureMessage();
        }
    };
    EXPECT_EQ(messageOf(KivraError("Unable to write to Kivra.ini")), "Unable to write to Kivra.ini");
    EXPECT_EQ(messageOf(std::bad_alloc()), "Out of memory");
    EXPECT_EQ(messageOf(std::out_of_range("stoi")), "stoi");
    EXPECT_EQ(messageOf(42), "Unknown failure");
}

}  // namespace
}  // namespace kivra
