// The menu page through the headless toolkit: the menu made by mouse and keyboard, saved,
// refused where the file cannot hold it, and never lost on leaving.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestMainWindow.h"
#include "menu/MenuFile.h"
#include "platform/ProfileText.h"
#include "platform/TextCodec.h"
#include "platform/WindowsConstants.h"
#include "toolkit/ErrorReport.h"

namespace kivra {
namespace {

constexpr char kMenuFile[] = "C:\\Windows\\Kivra.mnu";
constexpr unsigned kVkA = 'A';

class MenuPageTest : public ::testing::Test, protected testing::TestMainWindow {
protected:
    MenuEditorPage& page() { return form->menuPage(); }
    ui::TreeView& tree() { return form->sTreeView1; }

    TForm1& StartWithMenu(const std::string& text) {
        fake.files.contents[kMenuFile] = text;
        StartUp();
        form->sPageControl1.userSelected(1);
        return *form;
    }
    void Select(ui::TreePath path) { tree().userSelected(std::move(path)); }
    void ChooseCommand(const std::string& word) {
        const auto& items = page().commandBox.items();
        const auto listed = std::find_if(items.begin(), items.end(),
                                         [&](const std::string& item) { return item == word || item.rfind(word + " — ", 0) == 0; });
        page().commandBox.userSelected(static_cast<int>(listed - items.begin()));
    }
    MenuTree Written() {
        IniReader reader(MenuSections());
        const std::string bytes = fake.files.contents.at(kMenuFile);
        ReadProfileText([&](const std::function<bool(std::string_view)>& consume) { return consume(bytes), true; },
                        reader, [](std::string_view ansi) { return Utf8FromCp1251(std::string(ansi)); });
        return ReadMenuTree(reader.finish());
    }
    std::vector<std::string> Captions(const ui::MenuItem& parent) {
        std::vector<std::string> out;
        for (const auto& item : parent.items) out.push_back(item->caption);
        return out;
    }
};

TEST_F(MenuPageTest, AMenuMadeFromNothingIsSavedAsUtf16AndRunsFromTheRemote) {
    StartWithMenu("");
    fake.windows.titles["Плеер — фильм"] = 77;
    page().addButton.click();
    page().captionEdit.userEdited("Блокнот");
    ChooseCommand("OPEN");
    EXPECT_TRUE(page().browseButton.visible());
    fileChoices.push_back("C:\\Windows\\notepad.exe");
    page().browseButton.click();
    EXPECT_EQ(page().parameterEdit.text(), "C:\\Windows\\notepad.exe");

    EXPECT_TRUE(tree().userKey(kVkInsert, false));  // a new item after it, its text to be typed
    EXPECT_TRUE(tree().renameRequested());
    tree().userRenamed("Выделить всё");
    ChooseCommand("SENDKEY");
    page().parameterKey.userEntered({kVkA, false, true, false});
    EXPECT_EQ(page().parameterEdit.text(), "Ctrl+A");

    page().addButton.click();
    page().captionEdit.userEdited("Окна");
    page().addChildButton.click();
    page().captionEdit.userEdited("Закрыть плеер");
    ChooseCommand("WINDOWCLOSE");
    EXPECT_EQ(page().parameterBox.items(), std::vector<std::string>{"Плеер — фильм"});
    page().parameterBox.userSelected(0);
    EXPECT_EQ(tree().selected(), (ui::TreePath{2, 0}));
    EXPECT_EQ(tree().root().children[2]->children[0]->text, "Закрыть плеер");

    page().saveButton.click();
    const std::string& bytes = fake.files.contents.at(kMenuFile);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(Written(), page().editor().tree());
    EXPECT_FALSE(page().editor().modified());

    // The running menu is the saved one; its items run what they say.
    EXPECT_EQ(Captions(form->PopupMenu1.root), (std::vector<std::string>{"Блокнот", "Выделить всё", "Окна"}));
    fake.log.clear();
    form->PopupMenu1.root.items[0]->click();
    form->PopupMenu1.root.items[2]->items[0]->click();
    EXPECT_EQ(fake.calls("ShellExecute").size(), 1u);
    EXPECT_NE(fake.calls("ShellExecute")[0].find("notepad.exe"), std::string::npos);
    EXPECT_EQ(fake.calls("PostMessage(77,16").size() + fake.calls("SendMessage(77,16").size(), 1u);
    EXPECT_EQ(tree().selected(), (ui::TreePath{2, 0}));  // the selection stays where it was
}

TEST_F(MenuPageTest, KeysMoveAndDeleteItemsAndDeletingAsksFirst) {
    StartWithMenu("[Sub]\r\nSubs=3\r\n[Sub1]\r\nCaption=A\r\n[Sub2]\r\nCaption=B\r\n[Sub3]\r\nCaption=C\r\nSubs=1\r\n"
                  "[Sub31]\r\nCaption=D\r\n");
    EXPECT_FALSE(page().editor().modified());
    Select({1});
    EXPECT_TRUE(tree().userKey(kVkDown, true));
    EXPECT_EQ(tree().selected(), (ui::TreePath{2}));
    EXPECT_TRUE(tree().userKey(kVkUp, true));
    EXPECT_TRUE(tree().userKey(kVkRight, true));  // into A
    EXPECT_EQ(tree().selected(), (ui::TreePath{0, 0}));
    EXPECT_FALSE(tree().userKey(kVkUp, false));  // plain arrows are the tree's own
    EXPECT_TRUE(tree().userKey(kVkF2, false));
    EXPECT_TRUE(tree().renameRequested());

    Select({1});  // C with its child D
    fake.windows.answerYes = false;
    EXPECT_TRUE(tree().userKey(kVkDelete, false));
    EXPECT_EQ(fake.windows.questions.back(), "Удалить пункт «C» вместе с вложенными пунктами?");
    EXPECT_EQ(tree().root().children.size(), 2u);
    fake.windows.answerYes = true;
    page().deleteButton.click();
    EXPECT_EQ(tree().root().children.size(), 1u);
    EXPECT_EQ(tree().selected(), (ui::TreePath{0}));
    EXPECT_TRUE(page().editor().modified());
}

TEST_F(MenuPageTest, ACollisionIsRefusedWithTheItemSelectedAndNothingWritten) {
    // Sub111 is both the first child of Sub11 and the eleventh child of Sub1.
    std::string file = "[Sub]\r\nSubs=1\r\n[Sub1]\r\nCaption=Папка\r\nSubs=11\r\n[Sub11]\r\nCaption=Первый\r\nSubs=1\r\n";
    for (int i = 2; i <= 10; ++i) file += "[Sub1" + std::to_string(i) + "]\r\nCaption=П" + std::to_string(i) + "\r\n";
    file += "[Sub111]\r\nCaption=Общий\r\n";
    StartWithMenu(file);
    const std::string before = fake.files.contents.at(kMenuFile);
    Select({0, 3});
    page().captionEdit.userEdited("Четвёртый");
    EXPECT_THROW(page().saveButton.click(), KivraError);
    EXPECT_EQ(tree().selected(), (ui::TreePath{0, 10}));
    EXPECT_EQ(page().captionEdit.text(), "Общий");
    EXPECT_EQ(fake.files.contents.at(kMenuFile), before);
    EXPECT_TRUE(page().editor().modified());
    try {
        page().Save();
    } catch (const KivraError& error) {
        EXPECT_NE(std::string(error.what()).find("Sub111"), std::string::npos) << error.what();
    }
}

TEST_F(MenuPageTest, ItemsBeyondTheCountsAreMarkedAndTakenInBySaving) {
    StartWithMenu("[Sub]\r\nSubs=1\r\n[Sub1]\r\nCaption=Shown\r\n[Sub2]\r\nCaption=Forgotten\r\n");
    EXPECT_EQ(Captions(form->PopupMenu1.root), std::vector<std::string>{"Shown"});
    ASSERT_EQ(tree().root().children.size(), 2u);
    EXPECT_EQ(tree().root().children[1]->text, std::string(kNotShownMark) + "Forgotten");
    EXPECT_EQ(page().notShownLabel.caption(), "Сверх счётчиков: 1, пульт их не показывает");
    page().saveButton.click();
    EXPECT_EQ(Captions(form->PopupMenu1.root), (std::vector<std::string>{"Shown", "Forgotten"}));
    EXPECT_EQ(page().notShownLabel.caption(), "");
}

TEST_F(MenuPageTest, UnsavedChangesAreAskedAboutOnLeavingLoadingAndQuitting) {
    StartWithMenu("[Sub]\r\nSubs=1\r\n[Sub1]\r\nCaption=One\r\n");
    Select({0});
    page().captionEdit.userEdited("Changed");

    fake.windows.answer = WindowSystem::Answer::Cancel;
    EXPECT_FALSE(form->sPageControl1.userSelected(2));
    EXPECT_EQ(form->sPageControl1.activePage(), 1);
    fileChoices.push_back("C:\\Other.mnu");
    form->sButton4.click();
    EXPECT_EQ(fileChoices.size(), 1u);  // the file dialog never opened
    form->close();
    EXPECT_FALSE(peer->destroyed);
    EXPECT_EQ(fake.windows.questions, std::vector<std::string>(3, kSaveMenuQuestion));
    EXPECT_EQ(page().captionEdit.text(), "Changed");

    // A failed save says why and keeps the edits, and the page.
    fake.files.writeFailures[kMenuFile] = Files::WriteError{true, false, "Disk full"};
    fake.windows.answer = WindowSystem::Answer::Yes;
    EXPECT_FALSE(form->sPageControl1.userSelected(2));
    EXPECT_NE(fake.windows.errorBoxes.back().find("Disk full"), std::string::npos);
    EXPECT_TRUE(page().editor().modified());

    fake.files.writeFailures.clear();
    EXPECT_TRUE(form->sPageControl1.userSelected(2));
    EXPECT_EQ(Captions(form->PopupMenu1.root), std::vector<std::string>{"Changed"});

    form->sPageControl1.userSelected(1);
    Select({0});
    page().captionEdit.userEdited("Dropped");
    fake.windows.answer = WindowSystem::Answer::No;
    EXPECT_TRUE(form->sPageControl1.userSelected(0));
    EXPECT_EQ(tree().root().children[0]->text, "Changed");
    EXPECT_FALSE(page().editor().modified());
}

TEST_F(MenuPageTest, EveryCommandShowsItsParameterHelp) {
    StartWithMenu("[Sub]\r\nSubs=1\r\n[Sub1]\r\nCaption=One\r\n");
    fake.windows.titles["Калькулятор"] = 5;
    Select({0});
    struct Case {
        const char* command;
        bool edit, box, browse, key;
    } cases[] = {
        {"OPEN", true, false, true, false},        {"SENDKEY", true, false, false, true},
        {"WINDOWCLOSE", false, true, false, false}, {"WINDOWMINIMIZE", false, true, false, false},
        {"WINDOWRESTORE", false, true, false, false}, {"SETACTIVEWINDOW", false, true, false, false},
        {"SHUTDOWN", false, true, false, false},   {"VOLUMEUP", false, false, false, false},
        {"VOLUMEDOWN", false, false, false, false}, {"MUTE", false, false, false, false},
        {"SCREENSAVER", false, false, false, false}, {"MONITORPOWER", false, false, false, false},
        {"MYDOCS", false, false, false, false},    {"MYCOMP", false, false, false, false},
        {"EXPLORER", false, false, false, false},  {"CDDOOR", false, false, false, false},
        {kNoCommandChoice, false, false, false, false},
    };
    for (const Case& c : cases) {
        ChooseCommand(c.command);
        EXPECT_EQ(page().parameterEdit.visible(), c.edit) << c.command;
        EXPECT_EQ(page().parameterBox.visible(), c.box) << c.command;
        EXPECT_EQ(page().browseButton.visible(), c.browse) << c.command;
        EXPECT_EQ(page().parameterKey.visible(), c.key) << c.command;
        EXPECT_FALSE(page().helpLabel.caption().empty()) << c.command;
    }
    EXPECT_EQ(page().editor().selected()->command, kNoCommand);
    ChooseCommand("SHUTDOWN");
    EXPECT_EQ(page().parameterBox.items(), (std::vector<std::string>{"POWEROFF", "WAIT", "LOGOFF", "HIBERNATE"}));
    page().parameterBox.userSelected(3);
    EXPECT_EQ(page().editor().selected()->parameters, "HIBERNATE");
    ChooseCommand("WINDOWRESTORE");
    EXPECT_EQ(page().parameterBox.items(), std::vector<std::string>{"Калькулятор"});
    page().parameterBox.userTyped("Окно, которого ещё нет");  // free text
    EXPECT_EQ(page().editor().selected()->parameters, "Окно, которого ещё нет");
    page().commandBox.userTyped("MyWord");  // a word of one's own is kept as typed
    EXPECT_EQ(page().editor().selected()->command, "MyWord");
    EXPECT_TRUE(page().parameterEdit.visible());
}

TEST_F(MenuPageTest, AMenuWhoseFolderCannotBeWrittenGoesToThePerUserFolder) {
    fake.files.roamingAppData = "C:\\Users\\anna\\AppData\\Roaming\\";
    fake.files.readOnlyFolders.insert("C:\\Windows\\");
    StartWithMenu("[Sub]\r\nSubs=1\r\n[Sub1]\r\nCaption=One\r\n");
    Select({0});
    page().captionEdit.userEdited("Mine");
    page().saveButton.click();
    const std::string saved = "C:\\Users\\anna\\AppData\\Roaming\\Kivra\\Kivra.mnu";
    ASSERT_TRUE(fake.files.contents.count(saved));
    EXPECT_EQ(form->sOpenDialog1.fileName, "Kivra.mnu");  // a bare name finds it there
    EXPECT_EQ(Captions(form->PopupMenu1.root), std::vector<std::string>{"Mine"});
}

TEST_F(MenuPageTest, ShowMenuPopsUpTheEditedMenuWithTheRemotesPainterAndRunsNothing) {
    StartWithMenu("[Sub]\r\nSubs=1\r\n[Sub1]\r\nCaption=One\r\nCommand=MUTE\r\n");
    Select({0});
    page().captionEdit.userEdited("Edited");
    fake.log.clear();
    page().showButton.click();
    EXPECT_EQ(fake.calls("Popup(PopupMenu4").size(), 1u);
    ASSERT_EQ(page().previewPopup.root.items.size(), 1u);
    EXPECT_EQ(page().previewPopup.root.items[0]->caption, "Edited");
    EXPECT_NE(page().previewPopup.root.items[0]->painter, nullptr);
    EXPECT_TRUE(page().previewPopup.ownerDraw);
    page().previewPopup.root.items[0]->click();
    EXPECT_TRUE(fake.calls("SetVolume").empty());
    EXPECT_EQ(Captions(form->PopupMenu1.root), std::vector<std::string>{"One"});  // the running menu is untouched
}

}  // namespace
}  // namespace kivra
