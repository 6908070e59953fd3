// What the window tells after the user's own steps: a save, a key combination that has no
// place on the selected row, a button captured into a second row; and the menu page showing
// captions and commands in words a person reads.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestMainWindow.h"
#include "actions/CommandDescriptions.h"
#include "menu/MenuCaption.h"
#include "menu/MenuEditor.h"

namespace kivra {
namespace {

constexpr int kEnterRow = 21;
constexpr int kTabRow = 22;
constexpr int kEscRow = 23;
constexpr int kFirstUserRow = 25;
constexpr int kButtonColumn = 1;

class WindowNotesTest : public ::testing::Test, protected testing::TestMainWindow {
protected:
    TForm1& StartInSetupMode() {
        SetSettings("[Common]\nisMode=1\n");
        return StartUp();
    }
    void Capture(TForm1& f, int row, const std::string& button) {
        f.StringGrid1.select(row, kButtonColumn);
        f.AssignButton(button);
    }
    static std::vector<std::pair<int, int>> ButtonCells(std::initializer_list<int> rows) {
        std::vector<std::pair<int, int>> cells;
        for (int row : rows) cells.emplace_back(row, kButtonColumn);
        return cells;
    }
};

TEST_F(WindowNotesTest, SavingTheSettingsSaysSo) {
    TForm1& f = StartUp();
    EXPECT_EQ(f.sStatusBar1.panel(2), "");
    f.sButton1.click();
    EXPECT_EQ(f.sStatusBar1.panel(2), "Настройки сохранены");
}

TEST_F(WindowNotesTest, SavingTheSettingsThatFailsSaysNothingOfSuccess) {
    TForm1& f = StartUp();
    fake.files.writeFailures[fake.files.directory + "LIRCAC.LST"] = Files::WriteError{true, true, "Access denied"};
    EXPECT_ANY_THROW(f.sButton1.click());
    EXPECT_EQ(f.sStatusBar1.panel(2), "");
}

TEST_F(WindowNotesTest, AddOnARowWithoutKeyCombinationsSaysWhichRowsTakeThem) {
    TForm1& f = StartUp();
    f.HotKey1.setValue({116, false, true, false});
    const struct {
        int row;
        bool added;
    } cases[] = {{17, false}, {kEnterRow, false}, {3, false}, {kFirstUserRow, true}, {44, true}};
    for (const auto& c : cases) {
        f.sStatusBar1.setPanel(2, "");
        f.StringGrid1.select(c.row, 0);
        f.sButton2.click();
        if (c.added) {
            EXPECT_EQ(f.sStatusBar1.panel(2), "") << c.row;
            EXPECT_EQ(f.StringGrid1.cell(c.row, 0), "Ctrl+F5") << c.row;
        } else {
            EXPECT_EQ(f.sStatusBar1.panel(2),
                      "Комбинации клавиш принимают только 20 строк в конце таблицы, после « Space»: выберите одну из "
                      "них")
                << c.row;
        }
    }
}

// Capturing OK into " Tab" while " Enter" has it: both stay bound and both cells are marked;
// one more row names both others; a new button for the row takes note and marks away.
TEST_F(WindowNotesTest, AButtonBoundTwiceIsNotedAndMarkedButNotRefused) {
    TForm1& f = StartInSetupMode();
    Capture(f, kEnterRow, "OK");
    EXPECT_EQ(f.sStatusBar1.panel(2), "");
    EXPECT_TRUE(f.StringGrid1.markedCells().empty());

    Capture(f, kTabRow, "OK");
    EXPECT_EQ(f.StringGrid1.cell(kEnterRow, kButtonColumn), "OK");
    EXPECT_EQ(f.StringGrid1.cell(kTabRow, kButtonColumn), "OK");
    EXPECT_EQ(f.sStatusBar1.panel(2), "OK уже назначена строке « Enter»: нажатие выполнит обе");
    EXPECT_EQ(f.StringGrid1.markedCells(), ButtonCells({kEnterRow, kTabRow}));

    Capture(f, kEscRow, "OK");
    EXPECT_EQ(f.sStatusBar1.panel(2), "OK уже назначена строкам « Enter», « Tab»: нажатие выполнит все");
    EXPECT_EQ(f.StringGrid1.markedCells(), ButtonCells({kEnterRow, kTabRow, kEscRow}));

    Capture(f, kEscRow, "BACK");
    Capture(f, kTabRow, "MENU");
    EXPECT_EQ(f.sStatusBar1.panel(2), "");
    EXPECT_TRUE(f.StringGrid1.markedCells().empty());

    // Nothing was blocked: outside setup mode one press runs both rows still bound to it.
    Capture(f, kTabRow, "OK");
    f.sCheckBox1.setChecked(false);
    fake.log.clear();
    f.ProcessCommands("OK");
    EXPECT_EQ(fake.calls("keybd_event(13,").size(), 2u) << "Enter down and up";
    EXPECT_EQ(fake.calls("keybd_event(9,").size(), 2u) << "Tab down and up";
}

TEST_F(WindowNotesTest, AUserKeyRowWithoutItsKeyIsNamedByItsPlace) {
    TForm1& f = StartInSetupMode();
    Capture(f, 30, "PLAY");
    Capture(f, kEnterRow, "PLAY");
    EXPECT_EQ(f.sStatusBar1.panel(2), "PLAY уже назначена строке «строка 30»: нажатие выполнит обе");
}

TEST_F(WindowNotesTest, ClearingTheSharedButtonTakesTheMarksAway) {
    TForm1& f = StartInSetupMode();
    Capture(f, kEnterRow, "OK");
    Capture(f, kTabRow, "OK");
    f.N4->click();  // "Очистить" on " Tab"'s button
    EXPECT_TRUE(f.StringGrid1.markedCells().empty());
    EXPECT_EQ(f.sStatusBar1.panel(2), "");
}

TEST(MenuCaptionAsDrawn, AcceleratorMarksGoDoubledOnesStayOnce) {
    const std::pair<const char*, const char*> cases[] = {
        {"Ко&мпьютер", "Компьютер"}, {"&Open", "Open"},   {"Tom && Jerry", "Tom & Jerry"},
        {"end&", "end"},             {"&&&x", "&x"},      {"", ""},
        {"-", "-"},                  {"без меток", "без меток"},
    };
    for (const auto& [caption, drawn] : cases) EXPECT_EQ(MenuCaptionAsDrawn(caption), drawn) << caption;
}

TEST(CommandDescription, EveryMenuCommandHasItsWords) {
    for (const std::string& word : MenuCommandWords()) EXPECT_FALSE(CommandDescription(word).empty()) << word;
    EXPECT_EQ(CommandDescription("OPEN"), "открыть файл, папку или программу");
    EXPECT_EQ(CommandDescription("open"), "открыть файл, папку или программу");
    EXPECT_EQ(CommandDescription("NOSUCH"), "");
}

TEST_F(WindowNotesTest, MenuPageShowsCaptionsAsDrawnAndCommandsWithTheirWords) {
    fake.files.contents["C:\\Windows\\Kivra.mnu"] =
        "[Sub]\nSubs=1\n[Sub1]\nCaption=Ко&мпьютер\nCommand=MYCOMP\n";
    TForm1& f = StartUp();
    f.sPageControl1.userSelected(1);
    ASSERT_EQ(f.sTreeView1.root().children.size(), 1u);
    EXPECT_EQ(f.sTreeView1.root().children[0]->text, "Компьютер");

    MenuEditorPage& page = f.menuPage();
    const auto& items = page.commandBox.items();
    EXPECT_NE(std::find(items.begin(), items.end(), "OPEN — открыть файл, папку или программу"), items.end());
    f.sTreeView1.userSelected(ui::TreePath{0});
    EXPECT_EQ(page.captionEdit.text(), "Ко&мпьютер") << "the field edits the caption as the file keeps it";
    EXPECT_EQ(page.commandBox.text(), "MYCOMP — открыть «Мой компьютер»");

    // Choosing a described entry puts the bare word in the menu.
    const auto open = std::find(items.begin(), items.end(), "OPEN — открыть файл, папку или программу");
    page.commandBox.userSelected(static_cast<int>(open - items.begin()));
    ASSERT_NE(page.editor().selected(), nullptr);
    EXPECT_EQ(page.editor().selected()->command, "OPEN");

    page.saveButton.click();
    EXPECT_EQ(f.sStatusBar1.panel(2), "Меню сохранено: C:\\Windows\\Kivra.mnu");
}

}  // namespace
}  // namespace kivra
