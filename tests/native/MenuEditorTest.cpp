// The menu made by the editor's operations, its file form and the check that the form holds it:
// nothing the user makes may read back differently.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/MenuEditor.h"
#include "menu/MenuFile.h"
#include "menu/RemoteMenu.h"
#include "platform/ProfileText.h"
#include "platform/TextCodec.h"
#include "platform/fake/FakePlatform.h"

namespace kivra {
namespace {

MenuTree ReadBack(const std::string& bytes, bool withBeyondCount = false) {
    IniReader reader(MenuSections());
    ReadProfileText([&](const std::function<bool(std::string_view)>& consume) { return consume(bytes), true; }, reader,
                    [](std::string_view ansi) { return Utf8FromCp1251(std::string(ansi)); });
    return ReadMenuTree(reader.finish(), withBeyondCount);
}

// Films / a separator / "Окна" with "Закрыть плеер" / "Alt+F4", made as a user makes them.
MenuEditor TwoLevelMenu() {
    MenuEditor editor;
    editor.addAfter();
    editor.setCaption("&Фильмы");
    editor.setCommand("OPEN");
    editor.setParameters("C:\\Фильмы");
    editor.addSeparator();
    editor.addAfter();
    editor.setCaption("Окна");
    editor.addChild();
    editor.setCaption("Закрыть плеер");
    editor.setCommand("WINDOWCLOSE");
    editor.setParameters("Плеер — фильм");
    editor.addAfter();
    editor.setCaption(" Alt+F4 ");  // blanks around it survive
    editor.setCommand("SENDKEY");
    editor.setParameters("Alt+F4");
    return editor;
}

TEST(MenuEditor, ATwoLevelMenuIsSavedAndReadsBackAsTheSameTreeAndCommandTable) {
    MenuEditor editor = TwoLevelMenu();
    EXPECT_TRUE(editor.modified());
    const MenuTree& tree = editor.tree();
    ASSERT_EQ(tree.items.size(), 3u);
    EXPECT_TRUE(tree.items[1].isSeparator());
    ASSERT_EQ(tree.items[2].children.size(), 2u);
    EXPECT_EQ(editor.selection(), (MenuPath{2, 1}));
    EXPECT_FALSE(CheckMenuTree(tree));

    const std::string bytes = MenuFileBytes(tree);
    ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE");  // UTF-16 LE with its mark
    EXPECT_EQ(ReadBack(bytes), tree);

    // The running menu, loaded from the written file, runs what each item says.
    fake::FakePlatform fake;
    fake.files.contents["C:\\Kivra\\Kivra.mnu"] = bytes;
    ui::PopupMenu popup("PopupMenu1");
    ui::TreeView view("sTreeView1", nullptr, {});
    RemoteMenu menu(fake.profile, popup, view, [](const std::string&, const std::string&) {});
    menu.FillTree("C:\\Kivra\\Kivra.mnu");
    const std::vector<std::pair<std::string, std::string>> table = {
        {"OPEN", "C:\\Фильмы"}, {kNoCommand, kNoParameters}, {kNoCommand, kNoParameters},
        {"WINDOWCLOSE", "Плеер — фильм"}, {"SENDKEY", "Alt+F4"}};
    ASSERT_EQ(menu.table().size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(menu.table()[i].Command, table[i].first) << i;
        EXPECT_EQ(menu.table()[i].Parameters, table[i].second) << i;
    }
    EXPECT_EQ(popup.root.items[2]->items[1]->caption, " Alt+F4 ");
}

TEST(MenuEditor, OperationsMoveTheSelectedItemAndRefuseWhereItCannotGo) {
    MenuEditor editor;
    for (const char* caption : {"A", "B", "C"}) {
        editor.addAfter();
        editor.setCaption(caption);
    }
    const auto captions = [&editor](const std::vector<MenuEntry>& level) {
        std::string out;
        for (const MenuEntry& entry : level) {
            out += entry.caption;
            if (!entry.children.empty()) {
                out += "(";
                for (const MenuEntry& child : entry.children) out += child.caption;
                out += ")";
            }
        }
        return out;
    };
    EXPECT_EQ(captions(editor.tree().items), "ABC");
    EXPECT_FALSE(editor.moveDown());  // C is last
    EXPECT_TRUE(editor.moveUp());
    EXPECT_EQ(captions(editor.tree().items), "ACB");
    EXPECT_TRUE(editor.moveIn());  // C into A
    EXPECT_EQ(captions(editor.tree().items), "A(C)B");
    EXPECT_EQ(editor.selection(), (MenuPath{0, 0}));
    EXPECT_FALSE(editor.moveUp());
    EXPECT_FALSE(editor.moveIn());
    EXPECT_TRUE(editor.moveOut());
    EXPECT_EQ(captions(editor.tree().items), "ACB");
    EXPECT_FALSE(editor.moveOut());  // at the top
    editor.select(MenuPath{0});
    EXPECT_FALSE(editor.moveUp());
    editor.addSeparator();
    editor.select(MenuPath{2});  // C after the separator cannot go into it
    EXPECT_FALSE(editor.moveIn());
    editor.select(MenuPath{0});
    editor.addChild();
    editor.setCaption("D");
    EXPECT_EQ(captions(editor.tree().items), "A(D)-CB");
    editor.select(MenuPath{0});
    editor.remove();  // with its child; the next one is selected
    EXPECT_EQ(captions(editor.tree().items), "-CB");
    EXPECT_EQ(editor.selected()->caption, "-");
    editor.select(MenuPath{2});
    editor.remove();
    EXPECT_EQ(editor.selected()->caption, "C");  // the one before
    editor.select(std::nullopt);
    editor.remove();  // nothing selected: nothing happens
    EXPECT_EQ(editor.tree().items.size(), 2u);
}

// The format names the children of item P as P1, P2, ... with no separator, so in a submenu
// of ten or more items a child's section may be another item's: such a tree is refused with
// the item that cannot be stored.
TEST(MenuFileCheck, SectionNamesThatCollideAreRefusedWithTheItem) {
    MenuTree tree;
    tree.items.resize(1);
    tree.items[0].caption = "Папка";
    tree.items[0].children.resize(12);
    for (std::size_t i = 0; i < 12; ++i) tree.items[0].children[i].caption = "Пункт " + std::to_string(i + 1);
    EXPECT_FALSE(CheckMenuTree(tree));  // Sub11 .. Sub112: nothing collides yet
    tree.items[0].children[0].children.resize(1);  // Sub111, also the section of "Пункт 11"
    tree.items[0].children[0].children[0].caption = "Вложенный";
    const auto problem = CheckMenuTree(tree);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->path, (MenuPath{0, 10}));
    EXPECT_NE(problem->reason.find("«Пункт 11»"), std::string::npos) << problem->reason;
    EXPECT_NE(problem->reason.find("Sub111"), std::string::npos) << problem->reason;
    EXPECT_NE(problem->reason.find("«Вложенный»"), std::string::npos) << problem->reason;
    EXPECT_EQ(problem->reason.back(), '.');
}

TEST(MenuFileCheck, TextsThatTheFormatCannotHoldAreRefusedAndTheRestReadBack) {
    struct Case {
        const char* caption;
        bool stored;
    } cases[] = {
        {"", true},
        {"  blanks  ", true},
        {"\"quoted\"", true},
        {"'single'", true},
        {"a=b ; [x]", true},
        {"&&Звук", true},
        {kNoCaption, true},
        {"two\nlines", false},
        {"carriage\rreturn", false},
    };
    for (const Case& c : cases) {
        MenuTree tree;
        tree.items.resize(2);
        tree.items[1].caption = c.caption;
        tree.items[1].command = c.caption;
        tree.items[1].parameters = c.caption;
        const auto problem = CheckMenuTree(tree);
        EXPECT_EQ(!problem, c.stored) << c.caption;
        if (problem) {
            EXPECT_EQ(problem->path, (MenuPath{1}));
        } else {
            EXPECT_EQ(ReadBack(MenuFileBytes(tree)), tree) << c.caption;
        }
    }
    MenuTree tooLong;
    tooLong.items.resize(1);
    tooLong.items[0].parameters = std::string(2048, 'x');
    const auto problem = CheckMenuTree(tooLong);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->reason.find("2047"), std::string::npos);
}

TEST(MenuFileCheck, ItemsTheFileDescribesBeyondItsCountsAreListedAsNotShown) {
    const std::string file =
        "[Sub]\r\nSubs=1\r\n[Sub1]\r\nCaption=Shown\r\nSubs=1\r\n[Sub11]\r\nCaption=Child\r\n"
        "[Sub12]\r\nCaption=Forgotten child\r\n[Sub2]\r\nCaption=Forgotten\r\nSubs=1\r\n[Sub21]\r\nCaption=Its child\r\n"
        "[Sub3]\r\nCaption=Also forgotten\r\n[Sub5]\r\nCaption=After a gap\r\n";
    const MenuTree shown = ReadBack(file);
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_TRUE(ItemsBeyondCounts(shown).empty());

    const MenuTree all = ReadBack(file, true);
    EXPECT_EQ(ItemsBeyondCounts(all), (std::vector<MenuPath>{{0, 1}, {1}, {2}}));
    EXPECT_EQ(all.find({1, 0})->caption, "Its child");  // taken with its children
    EXPECT_EQ(all.size(), 6u);
    // Saved, they are taken in: the counts now hold them all.
    EXPECT_EQ(ReadBack(MenuFileBytes(all)), all);
}

TEST(MenuEditor, EveryCommandHasItsParameterHelp) {
    struct Case {
        const char* command;
        ParameterHelp help;
    } cases[] = {
        {"OPEN", ParameterHelp::File},
        {"open", ParameterHelp::File},
        {"SENDKEY", ParameterHelp::KeyCombination},
        {"WINDOWCLOSE", ParameterHelp::WindowTitle},
        {"WINDOWMINIMIZE", ParameterHelp::WindowTitle},
        {"WINDOWRESTORE", ParameterHelp::WindowTitle},
        {"SETACTIVEWINDOW", ParameterHelp::WindowTitle},
        {"SHUTDOWN", ParameterHelp::ShutdownWord},
        {"VOLUMEUP", ParameterHelp::None},
        {"VOLUMEDOWN", ParameterHelp::None},
        {"MUTE", ParameterHelp::None},
        {"SCREENSAVER", ParameterHelp::None},
        {"MONITORPOWER", ParameterHelp::None},
        {"MYDOCS", ParameterHelp::None},
        {"MYCOMP", ParameterHelp::None},
        {"EXPLORER", ParameterHelp::None},
        {"CDDOOR", ParameterHelp::None},
        {kNoCommand, ParameterHelp::None},
        {" OPEN", ParameterHelp::Text},  // not a word the interpreter knows: kept as written
    };
    for (const Case& c : cases) EXPECT_EQ(ParameterHelpOf(c.command), c.help) << c.command;
    EXPECT_EQ(MenuCommandWords().size(), 16u);
}

}  // namespace
}  // namespace kivra
