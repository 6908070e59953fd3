// The menu page through the headless toolkit: the menu made by mouse and keyboard, saved,
// refused where the file cannot hold it, and never lost on leaving.
#include <gtest/gtest.h>

#include <functional>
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

// The text of a file written as UTF-16 LE after its mark.
std::string Utf8FromUtf16Bytes(const std::string& bytes) {
    std::u16string units;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    return Utf8FromUtf16(units);
}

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

// An item hidden on purpose (the count lowered below it) stays hidden through any edit, and
// "Показать меню" shows what the remote shows; it comes onto the remote when it is moved in.
TEST_F(MenuPageTest, ItemsTheRemoteDoesNotShowStayHiddenUntilMovedIn) {
    StartWithMenu("[Sub]\r\nSubs=1\r\n[Sub1]\r\nCaption=Shown\r\n; on purpose\r\n[Sub2]\r\nCaption=Forgotten\r\n"
                  "[Sub4]\r\nCaption=After a gap\r\n");
    EXPECT_EQ(Captions(form->PopupMenu1.root), std::vector<std::string>{"Shown"});
    ASSERT_EQ(tree().root().children.size(), 3u);
    EXPECT_EQ(tree().root().children[1]->text, std::string(kNotShownMark) + "Forgotten");
    EXPECT_EQ(tree().root().children[2]->text, std::string(kNotShownMark) + "After a gap");
    EXPECT_EQ(page().notShownLabel.caption(), "Не показаны пультом: 2");
    Select({2});
    EXPECT_EQ(page().notShownLabel.caption(), "Не показан: перед ним пропуск в нумерации");
    Select({1});
    EXPECT_EQ(page().notShownLabel.caption(), "Не показан: за пределами счётчика Subs");

    Select({0});
    page().captionEdit.userEdited("Shown!");
    page().showButton.click();
    EXPECT_EQ(Captions(page().previewPopup.root), std::vector<std::string>{"Shown!"});
    page().saveButton.click();
    EXPECT_EQ(Captions(form->PopupMenu1.root), std::vector<std::string>{"Shown!"});
    EXPECT_EQ(Utf8FromUtf16Bytes(fake.files.contents.at(kMenuFile)),
              "[Sub]\r\nSubs=1\r\n[Sub1]\r\nCaption=Shown!\r\n; on purpose\r\n[Sub2]\r\nCaption=Forgotten\r\n"
              "[Sub4]\r\nCaption=After a gap\r\n");

    Select({1});
    page().upButton.click();  // into the count
    EXPECT_EQ(tree().root().children[1]->text, "Forgotten");
    page().showButton.click();
    EXPECT_EQ(Captions(page().previewPopup.root), (std::vector<std::string>{"Shown!", "Forgotten"}));
    page().saveButton.click();
    EXPECT_EQ(Captions(form->PopupMenu1.root), (std::vector<std::string>{"Shown!", "Forgotten"}));
    EXPECT_EQ(page().notShownLabel.caption(), "Не показаны пультом: 1");
}

TEST_F(MenuPageTest, ASeparatorTakesNoChildren) {
    StartWithMenu("[Sub]\r\nSubs=2\r\n[Sub1]\r\nCaption=One\r\n[Sub2]\r\nCaption=-\r\n");
    Select({1});
    EXPECT_TRUE(tree().userKey(kVkInsert, true));  // Ctrl+Insert
    EXPECT_FALSE(tree().renameRequested());
    page().addChildButton.click();
    EXPECT_TRUE(tree().root().children[1]->children.empty());
    EXPECT_FALSE(page().editor().modified());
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

// The key field records keys; the mouse and the media keys come from the list beside it, and
// the item sends them from the remote.
TEST_F(MenuPageTest, SendKeyOffersTheNamesTheKeyFieldCannotRecord) {
    StartWithMenu("[Sub]\r\nSubs=2\r\n[Sub1]\r\nCaption=Пауза\r\n[Sub2]\r\nCaption=Назад\r\n"
                  "Command=SENDKEY\r\nParameters=Alt+BrowserBack\r\n");
    Select({1});
    EXPECT_TRUE(page().parameterNames.visible());
    EXPECT_EQ(page().parameterNames.text(), "BrowserBack — браузер: назад");  // the name the item holds
    Select({0});
    EXPECT_FALSE(page().parameterNames.visible());
    ChooseCommand("SENDKEY");
    EXPECT_EQ(page().parameterNames.itemIndex(), -1);
    ASSERT_EQ(page().parameterNames.items().size(), MouseAndMediaNames().size());
    EXPECT_EQ(page().parameterNames.items()[9], "MediaPlayPause — воспроизведение/пауза");
    page().parameterNames.userSelected(9);
    EXPECT_EQ(page().parameterEdit.text(), "MediaPlayPause");
    page().parameterNames.userSelected(4);
    EXPECT_EQ(page().parameterEdit.text(), "MouseClick");
    page().parameterNames.userTyped("WheelUp");  // typed, not chosen: nothing
    EXPECT_EQ(page().editor().selected()->parameters, "MouseClick");
    page().parameterEdit.userEdited("Ctrl+WheelUp");  // a modifier is typed into the text
    Select({1});
    Select({0});
    EXPECT_EQ(page().parameterNames.text(), "WheelUp — колесо вверх");

    page().parameterNames.userSelected(9);
    page().saveButton.click();
    fake.log.clear();
    form->PopupMenu1.root.items[0]->click();
    EXPECT_EQ(fake.calls("keybd_event(179,").size(), 2u) << ::testing::PrintToString(fake.log);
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

// A hand-written menu, with a note and an item hidden on purpose.
constexpr char kNotedMenu[] =
    "; the living-room remote\r\n[Sub]\r\nSubs=1\r\n[Sub1]\r\nCaption=One\r\nColour=red\r\n[Sub2]\r\nCaption=Off\r\n"
    "Command=SHUTDOWN\r\nParameters=POWEROFF\r\n";

// At the end of a session, an installer's close and before a sleep nobody answers a box: the
// menu's edits are written as the bindings are, the note and the hidden item with them.
TEST(MenuPageSessionEnd, UnsavedEditsAreWrittenWithoutAsking) {
    struct Case {
        const char* name;
        std::function<void(TForm1&)> end;
    } cases[] = {
        {"the session ends", [](TForm1& f) { f.HandleMessage(kWmEndSession, 1, 0); }},
        {"an installer closes Kivra", [](TForm1& f) { f.HandleMessage(kWmEndSession, 1, kEndSessionCloseApp); }},
        {"a sleep", [](TForm1& f) { f.PowerBroadcast(kPbtApmSuspend); }},
    };
    for (const Case& c : cases) {
        testing::TestMainWindow run;
        run.fake.files.contents[kMenuFile] = kNotedMenu;
        TForm1& f = run.StartUp();
        f.sPageControl1.userSelected(1);
        f.sTreeView1.userSelected(ui::TreePath{0});
        f.menuPage().captionEdit.userEdited("Changed");
        c.end(f);
        EXPECT_TRUE(run.fake.windows.questions.empty()) << c.name;
        EXPECT_TRUE(run.fake.windows.errorBoxes.empty()) << c.name;
        EXPECT_EQ(Utf8FromUtf16Bytes(run.fake.files.contents.at(kMenuFile)),
                  "; the living-room remote\r\n[Sub]\r\nSubs=1\r\n[Sub1]\r\nCaption=Changed\r\nColour=red\r\n[Sub2]\r\n"
                  "Caption=Off\r\nCommand=SHUTDOWN\r\nParameters=POWEROFF\r\n")
            << c.name;
        EXPECT_FALSE(f.menuPage().editor().modified()) << c.name;
    }
}

// Where the file cannot take the edits (a write that fails, or a file that was not read and
// must not be replaced unasked), they are kept in the per-user folder and the next start
// offers them back.
TEST(MenuPageSessionEnd, EditsThatCannotBeWrittenAreOfferedAtTheNextStart) {
    const std::string kept = "C:\\Users\\anna\\AppData\\Roaming\\Kivra\\Unsaved menu.mnu";
    const std::string off = std::string(kNotShownMark) + "Off";
    struct Case {
        const char* name;
        bool failingWrite, unreadable;
        bool takeThem;
        std::vector<std::string> top;  // the page's tree at the next start
    } cases[] = {
        {"a failing write, taken back", true, false, true, {"One", "Mine", off}},
        {"a failing write, given up", true, false, false, {"One", off}},
        {"a file that was not read (an empty menu then), taken back", false, true, true, {"Mine"}},
    };
    for (const Case& c : cases) {
        testing::TestMainWindow run;
        run.fake.files.roamingAppData = "C:\\Users\\anna\\AppData\\Roaming\\";
        run.fake.files.contents[kMenuFile] = kNotedMenu;
        if (c.unreadable) run.fake.files.unreadable.insert(kMenuFile);
        TForm1& f = run.StartUp();
        f.sPageControl1.userSelected(1);
        f.menuPage().addButton.click();
        f.menuPage().captionEdit.userEdited("Mine");
        if (c.failingWrite) run.fake.files.writeFailures[kMenuFile] = Files::WriteError{true, false, "Disk full"};
        f.HandleMessage(kWmEndSession, 1, 0);
        EXPECT_TRUE(run.fake.windows.questions.empty()) << c.name;
        EXPECT_EQ(run.fake.files.contents.at(kMenuFile), kNotedMenu) << c.name;
        ASSERT_EQ(run.fake.files.contents.count(kept), 1u) << c.name;
        EXPECT_EQ(f.sStatusBar1.panel(1), kMenuKeptForNextStartText) << c.name;  // for whoever comes back

        testing::TestMainWindow next;
        next.fake.files.roamingAppData = run.fake.files.roamingAppData;
        next.fake.files.contents = run.fake.files.contents;
        next.fake.windows.answerYes = c.takeThem;
        TForm1& g = next.StartUp();
        EXPECT_EQ(next.fake.windows.questions, std::vector<std::string>{kUnsavedMenuQuestion}) << c.name;
        EXPECT_EQ(next.fake.files.contents.count(kept), 0u) << c.name << ": offered once";
        EXPECT_EQ(g.menuPage().editor().modified(), c.takeThem) << c.name;
        const std::vector<std::string> top = [&] {
            std::vector<std::string> texts;
            for (const auto& node : g.sTreeView1.root().children) texts.push_back(node->text);
            return texts;
        }();
        EXPECT_EQ(top, c.top) << c.name;
        if (!c.takeThem || c.unreadable) continue;
        g.menuPage().saveButton.click();
        EXPECT_EQ(Utf8FromUtf16Bytes(next.fake.files.contents.at(kMenuFile)),
                  "; the living-room remote\r\n[Sub]\r\nSubs=2\r\n[Sub1]\r\nCaption=One\r\nColour=red\r\n\r\n[Sub2]\r\n"
                  "Caption=Mine\r\n\r\n[Sub3]\r\nCaption=Off\r\nCommand=SHUTDOWN\r\nParameters=POWEROFF\r\n")
            << c.name;
    }
}

// A menu file that could not be read, or not decoded, may still hold what someone wrote: a
// save replaces it only when the user says so.
// Neither the menu file nor the per-user folder takes the edits: the status bar says they are
// gone, for whoever comes back after a sleep or a session end that was called off.
TEST(MenuPageSessionEnd, EditsThatGoNowhereAreToldInTheStatusBar) {
    testing::TestMainWindow run;
    run.fake.files.roamingAppData = "C:\\Users\\anna\\AppData\\Roaming\\";
    run.fake.files.contents[kMenuFile] = kNotedMenu;
    TForm1& f = run.StartUp();
    f.sPageControl1.userSelected(1);
    f.menuPage().addButton.click();
    f.menuPage().captionEdit.userEdited("Mine");
    run.fake.files.writeFailures[kMenuFile] = Files::WriteError{true, false, "Disk full"};
    run.fake.files.writeFailures["C:\\Users\\anna\\AppData\\Roaming\\Kivra\\Unsaved menu.mnu"] =
        Files::WriteError{true, true, "Access is denied"};
    f.HandleMessage(kWmEndSession, 1, 0);
    EXPECT_TRUE(run.fake.windows.questions.empty());
    EXPECT_EQ(f.sStatusBar1.panel(1), kMenuEditsLostText);
}

TEST(MenuPageNotRead, AFileThatWasNotReadIsReplacedOnlyWhenTheUserSaysSo) {
    std::string oddUtf16 = "\xFF\xFE";
    for (const char c : std::string("[Sub]\r\nSubs=1\r\n[Sub1]\r\nCaption=One\r\n")) oddUtf16 += {c, '\0'};
    oddUtf16 += 'x';
    struct Case {
        const char* name;
        std::string bytes;
        bool unreadable;
    } cases[] = {
        {"a file that cannot be read", kNotedMenu, true},
        {"UTF-8 after its mark that is no UTF-8", "\xEF\xBB\xBF[Sub]\r\nSubs=1\r\n[Sub1]\r\nCaption=\xD4\xE8\xEB\xFC\xEC\r\n",
         false},
        {"UTF-16 of an odd length", oddUtf16, false},
    };
    const std::string question = std::string(kMenuNotReadQuestion) + kMenuFile + ". Перезаписать?";
    EXPECT_EQ(question, "Файл меню не прочитан: C:\\Windows\\Kivra.mnu. Перезаписать?");
    for (const Case& c : cases) {
        testing::TestMainWindow run;
        run.fake.files.contents[kMenuFile] = c.bytes;
        if (c.unreadable) run.fake.files.unreadable.insert(kMenuFile);
        TForm1& f = run.StartUp();
        f.sPageControl1.userSelected(1);
        f.menuPage().addButton.click();
        run.fake.windows.answerYes = false;
        f.menuPage().saveButton.click();
        EXPECT_EQ(run.fake.windows.questions, std::vector<std::string>{question}) << c.name;
        EXPECT_EQ(run.fake.files.contents.at(kMenuFile), c.bytes) << c.name;
        EXPECT_TRUE(f.menuPage().editor().modified()) << c.name;

        run.fake.files.unreadable.clear();  // a file just written reads again
        run.fake.windows.answerYes = true;
        f.menuPage().saveButton.click();
        EXPECT_NE(run.fake.files.contents.at(kMenuFile), c.bytes) << c.name;
        EXPECT_FALSE(f.menuPage().editor().modified()) << c.name;
        f.menuPage().addButton.click();
        f.menuPage().saveButton.click();  // read now: nothing to ask
        EXPECT_EQ(run.fake.windows.questions.size(), 2u) << c.name;
    }
}

// Notepad's "Unicode big endian": the menu reads as it was written.
TEST(MenuPageNotRead, AMenuInUtf16BigEndianIsRead) {
    std::string bytes = "\xFE\xFF";
    for (const char16_t unit : Utf16FromUtf8("[Sub]\r\nSubs=1\r\n[Sub1]\r\nCaption=Фильмы\r\n"))
        bytes += {static_cast<char>(unit >> 8), static_cast<char>(unit & 0xFF)};
    testing::TestMainWindow run;
    run.fake.files.contents[kMenuFile] = bytes;
    TForm1& f = run.StartUp();
    ASSERT_EQ(f.PopupMenu1.root.items.size(), 1u);
    EXPECT_EQ(f.PopupMenu1.root.items[0]->caption, "Фильмы");
    f.sPageControl1.userSelected(1);
    f.menuPage().addButton.click();
    f.menuPage().saveButton.click();
    EXPECT_TRUE(run.fake.windows.questions.empty());
}

}  // namespace
}  // namespace kivra
