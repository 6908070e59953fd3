// Binding sets per program, driven through the main window: which set handles a press with a
// given program in front, what a held button keeps, setup mode and the remote menu, the
// drop-down and its buttons, and the sets' folders on disk.
#include <gtest/gtest.h>

#include <cstdio>

#include "TestMainWindow.h"
#include "bindings/BindingFiles.h"

namespace kivra {
namespace {

using Answer = WindowSystem::Answer;

constexpr int kEnterRow = 21, kTabRow = 22, kSpaceRow = 24;
constexpr WindowHandle kPlayerWindow = 500, kNotepadWindow = 600, kFrameWindow = 700, kAdminWindow = 800;
constexpr std::uint32_t kKivraProcess = 1, kPlayerProcess = 10, kNotepadProcess = 20, kFrameHostProcess = 30,
                        kMusicAppProcess = 31, kAdminProcess = 40;
const std::string kSets = "C:\\Kivra\\Sets\\";

class ProgramSetsTest : public ::testing::Test, protected testing::TestMainWindow {
protected:
    ProgramSetsTest() {
        fake.processes.run(kMainWindow, kKivraProcess, "C:\\Kivra\\Kivra.exe");
        fake.processes.run(kPlayerWindow, kPlayerProcess, "C:\\Program Files\\VideoLAN\\VLC\\vlc.exe");
        fake.processes.run(kNotepadWindow, kNotepadProcess, "C:\\Windows\\notepad.exe");
        fake.processes.run(kFrameWindow, kFrameHostProcess, "C:\\Windows\\System32\\ApplicationFrameHost.exe");
        fake.processes.images[kMusicAppProcess] = "C:\\Program Files\\WindowsApps\\Music\\Music.UI.exe";
        fake.processes.children[kFrameWindow] = {kMusicAppProcess};
        fake.processes.run(kAdminWindow, kAdminProcess, "C:\\Tools\\regedit.exe");  // run as administrator
    }

    // Started outside setup mode: the common set binds OK to Enter and TAB to Tab; vlc.exe's set
    // binds OK to Space; Music.UI.exe's (a Store app) binds OK to Space; regedit.exe's ignores.
    TForm1& StartWithSets() {
        SetSettings("[Common]\nisMode=0\n");
        TForm1& f = StartUp();
        f.StringGrid1.setCell(kEnterRow, 1, "OK");
        f.StringGrid1.setCell(kTabRow, 1, "TAB");
        for (const char* program : {"vlc.exe", "Music.UI.exe"}) {
            const int set = f.bindings().sets().add(program);
            f.bindings().sets().table(set).setCell(kSpaceRow, 1, "OK");
        }
        f.bindings().sets().setIgnores(f.bindings().sets().add("regedit.exe"), true);
        fake.network.last->completeConnect();
        return f;
    }

    // One line of a button; a new press (count 0) comes well after the line before it, a repeat
    // at the remote's interval.
    void Line(const std::string& button, unsigned count) {
        fake.clock.now += count == 0 ? 1000 : 110;
        char line[96];
        std::snprintf(line, sizeof line, "000000000000a1b2 %02x %s R\n", count, button.c_str());
        fake.network.last->deliver(line);
    }

    // The keys pressed since the log was last cleared: "Enter", "Space", "Tab".
    std::string Keys() const {
        std::string keys;
        for (const std::string& call : fake.calls("keybd_event(")) {
            const std::size_t flags = call.find_last_of(',');
            if (flags == std::string::npos || (std::stoul(call.substr(flags + 1)) & 2u) != 0) continue;  // key downs only
            const std::string name = call.rfind("keybd_event(13,", 0) == 0   ? "Enter"
                                     : call.rfind("keybd_event(32,", 0) == 0 ? "Space"
                                     : call.rfind("keybd_event(9,", 0) == 0  ? "Tab"
                                                                             : call;
            keys += (keys.empty() ? "" : " ") + name;
        }
        return keys;
    }
};

TEST_F(ProgramSetsTest, TheProgramInFrontChoosesTheSetAndTheCommonSetFillsIn) {
    struct Case {
        const char* what;
        WindowHandle front;
        const char* button;
        const char* keys;
        const char* status;
    };
    const Case cases[] = {
        {"the player's set binds the button", kPlayerWindow, "OK", "Space", "Последняя команда: R->OK (vlc.exe)"},
        {"the player's set does not bind it", kPlayerWindow, "TAB", "Tab", "Последняя команда: R->TAB"},
        {"the program has no set", kNotepadWindow, "OK", "Enter", "Последняя команда: R->OK"},
        {"its set ignores the remote", kAdminWindow, "OK", "", "regedit.exe: кнопки не обрабатываются"},
        {"ignored whether bound or not", kAdminWindow, "TAB", "", "regedit.exe: кнопки не обрабатываются"},
        {"a Store app by its own process", kFrameWindow, "OK", "Space", "Последняя команда: R->OK (Music.UI.exe)"},
        {"no window in front", 0, "OK", "Enter", "Последняя команда: R->OK"},
        {"a window that is gone", 999, "OK", "Enter", "Последняя команда: R->OK"},
        {"this program's own window", kMainWindow, "OK", "Enter", "Последняя команда: R->OK"},
    };
    TForm1& f = StartWithSets();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.windows.foregroundWindow = c.front;
        fake.log.clear();
        Line(c.button, 0);
        EXPECT_EQ(Keys(), c.keys);
        EXPECT_EQ(f.sStatusBar1.panel(1), c.status);
    }
}

// Whether a press waits to tell a long press is asked of the set that will handle it.
TEST_F(ProgramSetsTest, ALongPressIsAskedOfTheSetThatHandlesThePress) {
    TForm1& f = StartWithSets();
    BindingSets& sets = f.bindings().sets();
    sets.table(sets.find("vlc.exe")).setCell(kTabRow, 1, LongPressCell("MENU"));
    struct Case {
        WindowHandle front;
        bool commonBindsIt, waits;
    };
    const Case cases[] = {{kPlayerWindow, false, true}, {kNotepadWindow, false, false},
                          {kNotepadWindow, true, true},  {kPlayerWindow, true, true},
                          {kAdminWindow, true, false}};  // its set ignores the remote
    for (const Case& c : cases) {
        fake.windows.foregroundWindow = c.front;
        f.StringGrid1.setCell(kEnterRow, 1, c.commonBindsIt ? LongPressCell("MENU") : "OK");
        EXPECT_EQ(f.bindings().hasLongBinding("MENU"), c.waits) << c.front << " " << c.commonBindsIt;
    }
    EXPECT_EQ(sets.HandlerOf("vlc.exe", "MENU").set, sets.find("vlc.exe")) << "a long press binds the button";
}

TEST_F(ProgramSetsTest, SetNamesAreComparedWithoutLetterCase) {
    TForm1& f = StartWithSets();
    fake.processes.images[kPlayerProcess] = "D:\\VLC\\VLC.EXE";
    fake.windows.foregroundWindow = kPlayerWindow;
    Line("OK", 0);
    EXPECT_EQ(Keys(), "Space");
    EXPECT_EQ(f.bindings().sets().add("VLC.exe"), f.bindings().sets().find("vlc.exe")) << "no second set";
    EXPECT_EQ(f.bindings().sets().find("ПЛЕЕР.exe"), -1);
    const int cyrillic = f.bindings().sets().add("Плеер.exe");
    EXPECT_EQ(f.bindings().sets().find("пЛЕЕР.EXE"), cyrillic);
}

// A profile never switches under a held key: the repeats stay with the set of the first line,
// and the next press asks again.
TEST_F(ProgramSetsTest, AHeldButtonKeepsItsSetWhenTheFrontChanges) {
    TForm1& f = StartWithSets();
    f.StringGrid1.setCell(kEnterRow, kHoldColumn, HoldCaption(HoldBehaviour::Repeat));
    f.bindings().sets().table(f.bindings().sets().find("vlc.exe")).setCell(kSpaceRow, kHoldColumn,
                                                                          HoldCaption(HoldBehaviour::Repeat));
    fake.windows.foregroundWindow = kPlayerWindow;
    Line("OK", 0);
    for (unsigned count = 1; count <= 8; ++count) {
        if (count == 2) fake.windows.foregroundWindow = kNotepadWindow;
        Line("OK", count);
    }
    EXPECT_EQ(Keys().find("Enter"), std::string::npos) << Keys();
    EXPECT_GE(Keys().size(), std::string("Space Space Space").size()) << "the player's row repeated";
    fake.log.clear();
    Line("OK", 0);
    EXPECT_EQ(Keys(), "Enter") << "a new press with the editor in front";

    // Held in the editor, the player in front for the repeats: still the common set.
    fake.log.clear();
    for (unsigned count = 1; count <= 8; ++count) {
        if (count == 1) fake.windows.foregroundWindow = kPlayerWindow;
        Line("OK", count);
    }
    EXPECT_EQ(Keys().find("Space"), std::string::npos) << Keys();
}

TEST_F(ProgramSetsTest, TheProgramIsAskedOncePerPressAndKeptByWindowAndProcess) {
    SetSettings("[Common]\nisMode=0\n");
    TForm1& f = StartUp();
    fake.network.last->completeConnect();
    fake.windows.foregroundWindow = kPlayerWindow;
    fake.log.clear();
    Line("OK", 0);
    EXPECT_TRUE(Calls("QueryFullProcessImageName").empty()) << "without program sets nothing is asked";

    f.bindings().sets().add("vlc.exe");
    for (int press = 0; press < 5; ++press) {
        Line("OK", 0);
        for (unsigned count = 1; count < 4; ++count) Line("OK", count);
    }
    EXPECT_EQ(Calls("QueryFullProcessImageName").size(), 1u) << "one window, one process: asked once";
    fake.windows.foregroundWindow = kNotepadWindow;
    Line("OK", 0);
    Line("OK", 0);
    EXPECT_EQ(Calls("QueryFullProcessImageName").size(), 2u);
    // The player ended and its process id went to another program, which has windows of its own.
    fake.processes.run(kNotepadWindow + 1, kPlayerProcess, "C:\\Windows\\notepad.exe");
    fake.windows.foregroundWindow = kNotepadWindow + 1;
    f.StringGrid1.setCell(kEnterRow, 1, "OK");
    f.bindings().sets().table(f.bindings().sets().find("vlc.exe")).setCell(kSpaceRow, 1, "OK");
    fake.log.clear();
    Line("OK", 0);
    EXPECT_EQ(Keys(), "Enter") << "the new process is not taken for the player";
}

// The remote menu takes the foreground; its walking keys still belong to the program it was
// opened over.
TEST_F(ProgramSetsTest, TheRemoteMenuWalksWithTheSetOfTheProgramItOpenedOver) {
    TForm1& f = StartWithSets();
    BindingSets& sets = f.bindings().sets();
    sets.table(sets.find("vlc.exe")).setCell(1, 1, "MENU");
    std::string keysWhileOpen;
    f.PopupMenu1.runModal = [&](ui::PopupMenu&, Point) -> ui::MenuItem* {
        EXPECT_EQ(fake.windows.foregroundWindow, kMainWindow);
        fake.log.clear();
        Line("OK", 0);
        keysWhileOpen = Keys();
        return nullptr;
    };
    fake.windows.foregroundWindow = kPlayerWindow;
    Line("MENU", 0);
    EXPECT_EQ(Calls("Popup(PopupMenu1").size(), 0u) << "the test's loop replaced the recording one";
    EXPECT_EQ(keysWhileOpen, "Space");
    EXPECT_EQ(fake.windows.foregroundWindow, kPlayerWindow) << "handed back after the menu";

    // Over the editor, the common set has no menu row: MENU does nothing there.
    keysWhileOpen.clear();
    fake.windows.foregroundWindow = kNotepadWindow;
    Line("MENU", 0);
    EXPECT_EQ(keysWhileOpen, "");
}

TEST_F(ProgramSetsTest, SetupModeCapturesIntoTheSetShown) {
    TForm1& f = StartUp();  // setup mode is on at a first start
    fake.network.last->completeConnect();
    fake.windows.foregroundWindow = kNotepadWindow;  // whatever is in front
    f.AddProgramSet("vlc.exe");
    EXPECT_EQ(f.setsBox.text(), "vlc.exe");
    EXPECT_TRUE(f.ignoreBox.visible() && f.removeSetButton.visible());
    f.StringGrid1.select(kSpaceRow, 1);
    Line("PLAY", 0);
    Line("PLAY", 1);
    EXPECT_EQ(f.StringGrid1.cell(kSpaceRow, 1), "PLAY");
    EXPECT_EQ(f.StringGrid1.cell(kSpaceRow, 0), " Space") << "the labels stay";

    f.setsBox.userSelected(BindingSets::kCommon);
    EXPECT_FALSE(f.ignoreBox.visible() || f.removeSetButton.visible());
    EXPECT_EQ(f.StringGrid1.cell(kSpaceRow, 1), "") << "the common set did not get it";
    f.StringGrid1.select(kEnterRow, 1);
    Line("OK", 0);
    f.setsBox.userSelected(f.bindings().sets().find("vlc.exe"));
    EXPECT_EQ(f.StringGrid1.cell(kSpaceRow, 1), "PLAY");
    EXPECT_EQ(f.StringGrid1.cell(kEnterRow, 1), "");
    EXPECT_EQ(f.bindings().sets().table(BindingSets::kCommon).cell(kEnterRow, 1), "OK");

    // "Очистить", the hold choices and "Добавить" act on the set shown.
    f.StringGrid1.select(kSpaceRow, 1);
    f.holdGapItem->click();
    f.N4->click();
    f.StringGrid1.select(30, 0);
    f.HotKey1.userEntered(ui::HotKeyValue{0x74, false, true, false});  // Ctrl+F5
    f.sButton2.click();
    const std::string added = f.StringGrid1.cell(30, 0);
    EXPECT_NE(added, "");
    f.setsBox.userSelected(BindingSets::kCommon);
    EXPECT_EQ(f.StringGrid1.cell(30, 0), "");
    EXPECT_EQ(f.StringGrid1.cell(kSpaceRow, kHoldColumn), "Один раз") << "a first start's";
    const ui::Grid& player = f.bindings().sets().table(f.bindings().sets().find("vlc.exe"));
    EXPECT_EQ(player.cell(kSpaceRow, 1), "");
    EXPECT_EQ(player.cell(kSpaceRow, kHoldColumn), "По паузе");
    EXPECT_EQ(player.cell(30, 0), added);
}

TEST_F(ProgramSetsTest, AddingOffersTheProgramsWithWindowsTheOneInFrontFirst) {
    fake.processes.windows = {{kMainWindow, "Kivra 0.91 beta"},
                              {kNotepadWindow, "notes.txt - Блокнот"},
                              {kPlayerWindow, "VLC media player"},
                              {kPlayerWindow + 1, "Плейлист"},
                              {kFrameWindow, "Музыка"}};
    fake.processes.run(kPlayerWindow + 1, kPlayerProcess, "C:\\Program Files\\VideoLAN\\VLC\\vlc.exe");
    TForm1& f = StartUp();
    std::vector<std::string> offered;
    f.programsMenu.runModal = [&](ui::PopupMenu& menu, Point) -> ui::MenuItem* {
        offered.clear();
        for (const auto& item : menu.root.items) offered.push_back(item->caption);
        return menu.root.items[2].get();
    };
    f.addProgramButton.click();
    EXPECT_EQ(offered, (std::vector<std::string>{"notepad.exe - notes.txt - Блокнот", "vlc.exe - VLC media player",
                                                 "Music.UI.exe - Музыка", "-", kOtherProgramItem}));
    EXPECT_EQ(f.setsBox.items(), (std::vector<std::string>{"Общий", "Music.UI.exe"}));
    EXPECT_EQ(f.setsBox.itemIndex(), 1);

    // The file chooser, for a program without a window now; a file that is no program is refused.
    f.programsMenu.runModal = [](ui::PopupMenu& menu, Point) { return menu.root.items.back().get(); };
    fileChoices = {std::string("C:\\Games\\Emulator\\retroarch.exe"), std::string("C:\\Music\\song.mp3"),
                   std::nullopt};
    f.addProgramButton.click();
    EXPECT_EQ(f.setsBox.text(), "retroarch.exe");
    f.addProgramButton.click();
    EXPECT_EQ(fake.windows.errorBoxes.size(), 1u);
    EXPECT_NE(fake.windows.errorBoxes.back().find("song.mp3"), std::string::npos);
    f.addProgramButton.click();  // cancelled
    EXPECT_EQ(f.setsBox.items().size(), 3u);
}

TEST_F(ProgramSetsTest, RemovingASetAsksFirstAndItsFolderGoesWithTheSave) {
    TForm1& f = StartUp();
    f.AddProgramSet("vlc.exe");
    f.StringGrid1.setCell(kSpaceRow, 1, "PLAY");
    f.sButton1.click();
    ASSERT_TRUE(fake.files.exists(kSets + "vlc.exe\\LIRCAC.LST"));

    fake.windows.answerYes = false;
    f.removeSetButton.click();
    EXPECT_EQ(fake.windows.questions.back(), "Удалить набор кнопок программы vlc.exe?");
    EXPECT_EQ(f.bindings().sets().count(), 2);
    fake.windows.answerYes = true;
    f.removeSetButton.click();
    EXPECT_EQ(f.bindings().sets().count(), 1);
    EXPECT_EQ(f.setsBox.items(), (std::vector<std::string>{"Общий"}));
    EXPECT_EQ(f.StringGrid1.cell(kSpaceRow, 1), "") << "the common set is shown";
    EXPECT_TRUE(f.BindingsUnsaved()) << "a removed set is a change";
    f.sButton1.click();
    for (const char* file : {"LIRCAC.LST", "LIRCHT.LST", "LIRCHOLD.LST", "SET.INI"})
        EXPECT_FALSE(fake.files.exists(kSets + "vlc.exe\\" + file)) << file;
    EXPECT_FALSE(f.BindingsUnsaved());
}

TEST_F(ProgramSetsTest, TheUnsavedQuestionCoversEverySet) {
    TForm1& f = StartUp();
    f.sButton1.click();
    EXPECT_FALSE(f.BindingsUnsaved());
    f.AddProgramSet("vlc.exe");
    EXPECT_TRUE(f.BindingsUnsaved()) << "a new set";
    f.sButton1.click();
    f.StringGrid1.setCell(kSpaceRow, 1, "PLAY");  // in the player's set, shown
    f.setsBox.userSelected(BindingSets::kCommon);
    EXPECT_TRUE(f.BindingsUnsaved());
    f.sButton1.click();
    f.setsBox.userSelected(1);
    f.ignoreBox.userToggled();
    EXPECT_TRUE(f.BindingsUnsaved()) << "the ignore mark";
    fake.windows.answer = Answer::Yes;
    f.close();
    EXPECT_EQ(fake.windows.questions.back(), kSaveBindingsQuestion);
    EXPECT_NE(fake.files.contents[kSets + "vlc.exe\\SET.INI"].find("Ignore=1"), std::string::npos);
}

// --- Files ----------------------------------------------------------------------------------

std::map<std::string, std::string> CommonFiles(const fake::FakeFiles& files) {
    std::map<std::string, std::string> common;
    for (const char* name : {"LIRCAC.LST", "LIRCHT.LST", "LIRCHOLD.LST"})
        common[name] = files.contents.at(std::string("C:\\Kivra\\") + name);
    return common;
}

TEST_F(ProgramSetsTest, TheCommonSetsFilesAreTheSameByteForByteWithProgramSets) {
    auto fill = [](TForm1& f) {
        f.StringGrid1.setCell(kEnterRow, 1, "OK");
        f.StringGrid1.setCell(30, 0, "Ctrl+Alt+F5");
        f.StringGrid1.setCell(30, 1, "КРАСНАЯ");
        f.StringGrid1.setCell(8, kHoldColumn, HoldCaption(HoldBehaviour::Once));
    };
    testing::TestMainWindow without;
    fill(without.StartUp());
    without.form->sButton1.click();

    TForm1& f = StartUp();
    fill(f);
    f.AddProgramSet("vlc.exe");
    f.StringGrid1.setCell(kEnterRow, 1, "PLAY");  // the player's set, shown while saving
    f.AddProgramSet("chrome.exe");
    f.sButton1.click();
    EXPECT_EQ(CommonFiles(fake.files), CommonFiles(without.fake.files));
    const std::string& buttons = fake.files.contents["C:\\Kivra\\LIRCAC.LST"];
    EXPECT_EQ(std::count(buttons.begin(), buttons.end(), '\n'), kBindingRows);
    EXPECT_NE(buttons.find("\r\nOK\r\n"), std::string::npos);
    EXPECT_NE(buttons.find("\r\n\xCA\xD0\xC0\xD1\xCD\xC0\xDF\r\n"), std::string::npos) << "code page 1251";
    EXPECT_EQ(fake.files.contents[kSets + "vlc.exe\\SET.INI"], "[Set]\r\nIgnore=0\r\n");
    EXPECT_NE(fake.files.contents[kSets + "vlc.exe\\LIRCAC.LST"].find("\r\nPLAY\r\n"), std::string::npos);
}

TEST_F(ProgramSetsTest, ProgramSetsRoundTripThroughTheirFolders) {
    TForm1& f = StartUp();
    f.AddProgramSet("vlc.exe");
    f.StringGrid1.setCell(kSpaceRow, 1, "PLAY");
    f.StringGrid1.setCell(25, 0, "Alt+Left");
    f.StringGrid1.setCell(25, 1, "НАЗАД");
    f.StringGrid1.setCell(25, kHoldColumn, HoldCaption(HoldBehaviour::Gap));
    f.AddProgramSet("chrome.exe");
    f.ignoreBox.userToggled();
    f.AddProgramSet("Плеер.exe");
    f.sButton1.click();

    testing::TestMainWindow second;
    second.fake.files.contents = fake.files.contents;
    second.fake.profile.setText("Kivra.ini", fake.profile.text("Kivra.ini"));
    TForm1& g = second.StartUp();
    const BindingSets& sets = g.bindings().sets();
    ASSERT_EQ(sets.count(), 4);
    EXPECT_EQ(g.setsBox.items(), (std::vector<std::string>{"Общий", "chrome.exe", "vlc.exe", "Плеер.exe"}));
    EXPECT_TRUE(sets.ignores(sets.find("chrome.exe")));
    EXPECT_FALSE(sets.ignores(sets.find("vlc.exe")));
    const BindingSets& before = f.bindings().sets();
    for (const char* program : {"chrome.exe", "vlc.exe", "Плеер.exe"})
        for (int row = 0; row < kBindingRows; ++row)
            for (int column = 0; column < kBindingColumns; ++column)
                EXPECT_EQ(sets.table(sets.find(program)).cell(row, column),
                          before.table(before.find(program)).cell(row, column))
                    << program << " " << row << "," << column;
    EXPECT_FALSE(g.BindingsUnsaved());
    EXPECT_EQ(g.sStatusBar1.panel(1), "") << "nothing skipped";
}

// A damaged or hostile folder is skipped, the others read, and the status bar names the
// skipped ones in one line: no box, whatever the number.
TEST_F(ProgramSetsTest, DamagedOrHostileFoldersAreSkippedWithOneStatusLine) {
    std::string table;
    for (int row = 0; row < kBindingRows; ++row) table += row == kSpaceRow ? "PLAY\r\n" : "\r\n";
    const std::string keys(20 * 2, '\n');
    auto set = [&](const std::string& name, const std::string& buttons, const std::string& keyTexts) {
        fake.files.contents[kSets + name + "\\LIRCAC.LST"] = buttons;
        fake.files.contents[kSets + name + "\\LIRCHT.LST"] = keyTexts;
    };
    set("VLC.EXE", table, keys);
    fake.files.contents[kSets + "VLC.EXE\\LIRCHOLD.LST"] = std::string(1 << 16, 'x');  // the rows keep "По паузе"
    fake.files.contents[kSets + "VLC.EXE\\SET.INI"] = "[set]\r\nignore = 1\r\n";
    set("notes", table, keys);                                 // no program file name
    set("short.exe", "A\r\nB\r\n", keys);                      // fewer lines than the table
    set("nokeys.exe", table, "");                              // a file short of its lines
    fake.files.contents[kSets + "half.exe\\LIRCAC.LST"] = table;  // no key file at all
    set("binary.exe", std::string(100, '\0') + table, keys);   // NUL bytes
    set("endless.exe", std::string(50 << 20, 'A'), keys);      // one line of 50 MB
    set("con.exe", table, keys);                               // a device, no file
    set("vlc.exe", table, keys);                               // the player once more
    set("locked.exe", table, keys);
    fake.files.unreadable.insert(kSets + "locked.exe\\LIRCAC.LST");
    fake.files.folders.insert(kSets + "empty.exe\\");

    TForm1& f = StartUp();
    const BindingSets& sets = f.bindings().sets();
    ASSERT_EQ(sets.count(), 2);
    const int player = sets.find("vlc.exe");
    EXPECT_EQ(sets.table(player).cell(kSpaceRow, 1), "PLAY");
    EXPECT_EQ(sets.table(player).cell(kSpaceRow, kHoldColumn), "По паузе");
    EXPECT_TRUE(sets.ignores(player));
    EXPECT_TRUE(fake.windows.errorBoxes.empty());
    EXPECT_EQ(f.sStatusBar1.panel(1), std::string(kSetsSkippedText) +
                                          "binary.exe, con.exe, empty.exe, endless.exe, half.exe, locked.exe, "
                                          "nokeys.exe, notes, short.exe, vlc.exe");
    EXPECT_LT(fake.files.bytesHandedOut, 1u << 20) << "a huge file is read no further than its lines";
}

TEST_F(ProgramSetsTest, AtMostAHundredSetsAreReadOrMade) {
    std::string table(kBindingRows * 2, '\n');
    for (int n = 0; n < 105; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "p%03d.exe", n);
        fake.files.contents[kSets + name + "\\LIRCAC.LST"] = table;
        fake.files.contents[kSets + name + "\\LIRCHT.LST"] = std::string(40, '\n');
    }
    TForm1& f = StartUp();
    EXPECT_EQ(f.bindings().sets().count(), 101);
    EXPECT_EQ(f.sStatusBar1.panel(1), std::string(kSetsSkippedText) + "p100.exe, p101.exe, p102.exe, p103.exe, p104.exe");
    EXPECT_EQ(f.bindings().sets().find("p099.exe"), 100);
    f.AddProgramSet("vlc.exe");
    EXPECT_EQ(fake.windows.errorBoxes, (std::vector<std::string>{std::string(kTooManySetsText) + "."}));
}

// A save at the session's end that the folder refuses leaves a copy of every set in the per-user
// folder, the common set's from its own cells even while a program's set is on screen.
TEST_F(ProgramSetsTest, TheCopyAfterARefusedSilentSaveHoldsEverySet) {
    const std::string userFolder = "C:\\Users\\tv\\AppData\\Roaming\\Kivra\\";
    fake.files.roamingAppData = "C:\\Users\\tv\\AppData\\Roaming\\";
    TForm1& f = StartUp();
    f.StringGrid1.setCell(kEnterRow, 1, "OK");
    f.AddProgramSet("vlc.exe");
    f.StringGrid1.setCell(kSpaceRow, 1, "PLAY");
    fake.files.busyAttempts["C:\\Kivra\\LIRCAC.LST"] = 1000;
    f.HandleMessage(kWmEndSession, 1, 0);
    const std::string& common = fake.files.contents[userFolder + "LIRCAC.LST"];
    EXPECT_NE(common.find("\r\nOK\r\n"), std::string::npos);
    EXPECT_EQ(common.find("PLAY"), std::string::npos);
    EXPECT_NE(fake.files.contents[userFolder + "Sets\\vlc.exe\\LIRCAC.LST"].find("\r\nPLAY\r\n"), std::string::npos);
    EXPECT_EQ(fake.files.contents[userFolder + "Sets\\vlc.exe\\SET.INI"], "[Set]\r\nIgnore=0\r\n");
}

TEST(ProgramFileNames, OnlyNamesOfProgramFilesNameASet) {
    struct Case {
        const char* name;
        bool valid;
    };
    const Case cases[] = {
        {"vlc.exe", true},       {"MPC-HC64.EXE", true},  {"Плеер.exe", true},   {"my player.exe", true},
        {".exe", false},         {"exe", false},          {"vlc.exe.txt", false}, {"vlc", false},
        {"a\\b.exe", false},     {"a/b.exe", false},      {"c:x.exe", false},    {"what?.exe", false},
        {"a*.exe", false},       {"\"q\".exe", false},    {"<a>.exe", false},    {"a|b.exe", false},
        {"tab\t.exe", false},    {"nul.exe", false},      {"COM1.exe", false},   {"lpt9.exe", false},
        {"com10.exe", true},     {"console.exe", true},   {"", false},           {" .exe", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsProgramFileName(c.name), c.valid) << c.name;
    EXPECT_FALSE(IsProgramFileName(std::string(300, 'a') + ".exe"));
}

}  // namespace
}  // namespace kivra
