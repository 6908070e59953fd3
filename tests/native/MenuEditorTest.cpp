// The menu made by the editor's operations, its file form and the check that the form holds it:
// nothing the user makes may read back differently.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "menu/MenuEditor.h"
#include "menu/MenuFile.h"
#include "menu/RemoteMenu.h"
#include "platform/ProfileText.h"
#include "platform/TextCodec.h"
#include "platform/fake/FakePlatform.h"

namespace kivra {
namespace {

MenuTree ReadBack(const std::string& bytes) {
    IniReader reader(MenuSections());
    ReadProfileText([&](const std::function<bool(std::string_view)>& consume) { return consume(bytes), true; }, reader,
                    [](std::string_view ansi) { return Utf8FromCp1251(std::string(ansi)); });
    return ReadMenuTree(reader.finish());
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
    EXPECT_FALSE(editor.addChild());  // the remote never opens a separator
    EXPECT_TRUE(editor.tree().items[1].children.empty());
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

// A level as a line: hidden items in brackets, children in parentheses.
std::string Shape(const std::vector<MenuEntry>& level) {
    std::string out;
    for (const MenuEntry& entry : level) {
        out += entry.hidden() ? "[" + entry.caption + "]" : entry.caption;
        if (!entry.children.empty()) out += "(" + Shape(entry.children) + ")";
        out += " ";
    }
    if (!out.empty()) out.pop_back();
    return out;
}

// A menu as a person writes it in Notepad: notes to self, a key of their own, an item hidden
// on purpose by lowering the count, a number skipped, a section pasted twice and a section for
// another program.
constexpr char kHandWrittenMenu[] =
    "; Меню Kivra для пульта в гостиной\r\n"
    "; правил вручную\r\n"
    "\r\n"
    "[Sub]\r\n"
    "Subs=4\r\n"
    "Version=2\r\n"
    "\r\n"
    "[Sub1]\r\n"
    "; фильмы с диска D\r\n"
    "Caption=&Фильмы\r\n"
    "Command=OPEN\r\n"
    "Parameters=D:\\Фильмы\r\n"
    "Icon=film.ico\r\n"
    "\r\n"
    "[Sub2]\r\n"
    "Caption=-\r\n"
    "\r\n"
    "[Sub3]\r\n"
    "Caption=Окна\r\n"
    "Subs=2\r\n"
    "\r\n"
    "[Sub31]\r\n"
    "Caption=Закрыть плеер\r\n"
    "Command=WINDOWCLOSE\r\n"
    "Parameters=Light Alloy\r\n"
    "\r\n"
    "[Sub32]\r\n"
    "CAPTION=Свернуть плеер\r\n"
    "Command=WINDOWMINIMIZE\r\n"
    "Parameters=Light Alloy\r\n"
    "\r\n"
    "[Sub4]\r\n"
    "Caption=Громче\r\n"
    "Command=VOLUMEUP\r\n"
    "Caption=второй ключ, не читается\r\n"
    "\r\n"
    "; скрыт: Subs уменьшен до 4, чтобы не выключить случайно\r\n"
    "[Sub5]\r\n"
    "Caption=Выключить\r\n"
    "Command=SHUTDOWN\r\n"
    "Parameters=POWEROFF\r\n"
    "\r\n"
    "[Sub7]\r\n"
    "Caption=После пропуска\r\n"
    "Command=MUTE\r\n"
    "\r\n"
    "[Sub1]\r\n"
    "Caption=Старый дубль\r\n"
    "Command=MYDOCS\r\n"
    "\r\n"
    "[Colors]\r\n"
    "Back=Black\r\n";

// The text with each `from` (found exactly once in it) replaced by its `to`.
std::string Edited(const std::string& text, const std::vector<std::pair<std::string, std::string>>& changes) {
    std::vector<std::pair<std::size_t, std::size_t>> places;  // where, which change
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const std::size_t at = text.find(changes[i].first);
        EXPECT_NE(at, std::string::npos) << changes[i].first;
        EXPECT_EQ(text.find(changes[i].first, at + 1), std::string::npos) << "not once: " << changes[i].first;
        if (at != std::string::npos) places.emplace_back(at, i);
    }
    std::sort(places.rbegin(), places.rend());  // from the end, so earlier places stay put
    std::string out = text;
    for (const auto& [at, i] : places) out.replace(at, changes[i].first.size(), changes[i].second);
    return out;
}

TEST(MenuRoundTrip, TheFileSavedAfterOneEditKeepsEveryLineTheEditLeftAlone) {
    const MenuDocument read = ReadMenuDocument(kHandWrittenMenu);
    // What the page shows: the four counted items, then the three the remote skips.
    ASSERT_EQ(read.tree.items.size(), 7u);
    const std::vector<std::pair<std::string, NotShown>> top = {
        {"&Фильмы", NotShown::No},          {"-", NotShown::No},
        {"Окна", NotShown::No},             {"Громче", NotShown::No},
        {"Выключить", NotShown::BeyondCount}, {"После пропуска", NotShown::AfterGap},
        {"Старый дубль", NotShown::Duplicate}};
    for (std::size_t i = 0; i < top.size(); ++i) {
        EXPECT_EQ(read.tree.items[i].caption, top[i].first) << i;
        EXPECT_EQ(read.tree.items[i].notShown, top[i].second) << i;
    }
    EXPECT_EQ(read.tree.items[2].children[1].caption, "Свернуть плеер");
    EXPECT_EQ(ItemsNotShown(read.tree), (std::vector<MenuPath>{{4}, {5}, {6}}));

    const std::string kNewSection = "[Sub5]\r\nCaption=Новый пункт\r\n\r\n";
    struct Case {
        const char* what;
        std::function<void(MenuEditor&)> edit;
        std::vector<std::pair<std::string, std::string>> changes;  // of the hand-written text
    } cases[] = {
        {"saved unchanged", [](MenuEditor&) {}, {}},
        {"a caption", [](MenuEditor& e) { e.select(MenuPath{3}), e.setCaption("Громче на шаг"); },
         {{"Caption=Громче\r\n", "Caption=Громче на шаг\r\n"}}},
        {"a caption under a key in capitals", [](MenuEditor& e) { e.select(MenuPath{2, 1}), e.setCaption("Свернуть"); },
         {{"CAPTION=Свернуть плеер\r\n", "CAPTION=Свернуть\r\n"}}},
        {"a parameter", [](MenuEditor& e) { e.select(MenuPath{2, 0}), e.setParameters("Light Alloy Player"); },
         {{"WINDOWCLOSE\r\nParameters=Light Alloy\r\n", "WINDOWCLOSE\r\nParameters=Light Alloy Player\r\n"}}},
        {"no command any more", [](MenuEditor& e) { e.select(MenuPath{3}), e.setCommand(kNoCommand); },
         {{"Command=VOLUMEUP\r\n", ""}}},
        {"the hidden item's caption: it stays hidden",
         [](MenuEditor& e) { e.select(MenuPath{4}), e.setCaption("Выключить компьютер"); },
         {{"Caption=Выключить\r\n", "Caption=Выключить компьютер\r\n"}}},
        {"a new item after the last shown one: the hidden one moves on a number, still hidden",
         [](MenuEditor& e) { e.select(MenuPath{3}), e.addAfter(); },
         {{"Subs=4\r\n", "Subs=5\r\n"},
          {"Command=VOLUMEUP\r\nCaption=второй ключ, не читается\r\n\r\n",
           "Command=VOLUMEUP\r\nCaption=второй ключ, не читается\r\n\r\n" + kNewSection},
          {"[Sub5]\r\nCaption=Выключить", "[Sub6]\r\nCaption=Выключить"}}},
        {"a child: the holder's count and the child's section after it",
         [](MenuEditor& e) { e.select(MenuPath{3}), e.addChild(); },
         {{"Command=VOLUMEUP\r\nCaption=второй ключ, не читается\r\n\r\n",
           "Command=VOLUMEUP\r\nCaption=второй ключ, не читается\r\nSubs=1\r\n\r\n[Sub41]\r\nCaption=Новый пункт\r\n\r\n"}}},
        {"the hidden item moved into the count", [](MenuEditor& e) { e.select(MenuPath{4}), e.moveUp(); },
         {{"Subs=4\r\n", "Subs=5\r\n"}}},
        {"the last shown item hidden", [](MenuEditor& e) { e.select(MenuPath{3}), e.moveDown(); },
         {{"Subs=4\r\n", "Subs=3\r\n"}}},
        {"the first item deleted: the others move up a number, with their comments; the hidden ones keep theirs",
         [](MenuEditor& e) { e.select(MenuPath{0}), e.remove(); },
         {{"Subs=4\r\n", "Subs=3\r\n"},
          {"[Sub1]\r\n; фильмы с диска D\r\nCaption=&Фильмы\r\nCommand=OPEN\r\nParameters=D:\\Фильмы\r\nIcon=film.ico\r\n\r\n", ""},
          {"[Sub2]\r\n", "[Sub1]\r\n"},
          {"[Sub3]\r\n", "[Sub2]\r\n"},
          {"[Sub31]\r\n", "[Sub21]\r\n"},
          {"[Sub32]\r\n", "[Sub22]\r\n"},
          {"[Sub4]\r\n", "[Sub3]\r\n"}}},
    };
    for (const Case& c : cases) {
        MenuEditor editor;
        MenuDocument document = ReadMenuDocument(kHandWrittenMenu);
        editor.load(std::move(document.tree), std::move(document.source));
        c.edit(editor);
        EXPECT_FALSE(CheckMenuTree(editor.tree(), editor.source())) << c.what;
        const std::string written = MenuFileText(editor.tree(), editor.source());
        EXPECT_EQ(written, Edited(kHandWrittenMenu, c.changes)) << c.what;
        // What the page showed, hidden items and all, is what the file now holds; "Показать
        // меню" showed what the remote reads from it.
        EXPECT_EQ(ReadMenuDocument(written).tree, editor.tree()) << c.what;
        MenuTree shown = editor.tree();
        shown.items.erase(std::remove_if(shown.items.begin(), shown.items.end(),
                                         [](const MenuEntry& entry) { return entry.hidden(); }),
                          shown.items.end());
        EXPECT_EQ(ReadMenuTree(IniDocument::Parse(written)), shown) << c.what;
    }

    // An item the count asks for has no section, and its own hidden child has one: saved
    // unchanged, nothing is added for the item.
    constexpr char kCountedWithoutSection[] = "[Sub]\r\nSubs=2\r\n[Sub1]\r\nCaption=A\r\n[Sub21]\r\nCaption=B\r\n";
    const MenuDocument sparse = ReadMenuDocument(kCountedWithoutSection);
    EXPECT_EQ(Shape(sparse.tree.items), "A no caption([B])");
    EXPECT_EQ(MenuFileText(sparse.tree, sparse.source), kCountedWithoutSection);
}

// The items the remote does not show come after the shown ones of their level. Edits keep them
// so and keep them hidden; only a move across that border changes what the remote shows, and
// every result saves and reads back as the page shows it.
TEST(MenuEditor, ItemsTheRemoteDoesNotShowStayHiddenUntilMovedAcrossTheBorder) {
    constexpr char kFile[] = "[Sub]\r\nSubs=2\r\n[Sub1]\r\nCaption=A\r\nSubs=1\r\n[Sub11]\r\nCaption=a\r\n"
                             "[Sub2]\r\nCaption=B\r\n[Sub3]\r\nCaption=H\r\n[Sub4]\r\nCaption=I\r\n";
    struct Case {
        const char* what;
        std::function<void(MenuEditor&)> edit;
        const char* shape;
    } cases[] = {
        {"as read", [](MenuEditor&) {}, "A(a) B [H] [I]"},
        {"up from the first hidden one: shown, in its place", [](MenuEditor& e) { e.select(MenuPath{2}), e.moveUp(); },
         "A(a) B H [I]"},
        {"down from the last shown one: hidden, in its place", [](MenuEditor& e) { e.select(MenuPath{1}), e.moveDown(); },
         "A(a) [B] [H] [I]"},
        {"among the hidden ones", [](MenuEditor& e) { e.select(MenuPath{3}), e.moveUp(); }, "A(a) B [I] [H]"},
        {"a new item after a hidden one is hidden", [](MenuEditor& e) { e.select(MenuPath{2}), e.addAfter(); },
         "A(a) B [H] [Новый пункт] [I]"},
        {"a new item with nothing selected comes after the shown ones",
         [](MenuEditor& e) { e.select(std::nullopt), e.addAfter(); }, "A(a) B Новый пункт [H] [I]"},
        {"a new child of a hidden item", [](MenuEditor& e) { e.select(MenuPath{2}), e.addChild(); },
         "A(a) B [H](Новый пункт) [I]"},
        {"a hidden item into the submenu above stays hidden there", [](MenuEditor& e) { e.select(MenuPath{2}), e.moveIn(); },
         "A(a) B([H]) [I]"},
        {"out of a submenu between shown items: shown", [](MenuEditor& e) { e.select(MenuPath{0, 0}), e.moveOut(); },
         "A a B [H] [I]"},
        {"the last shown one deleted", [](MenuEditor& e) { e.select(MenuPath{1}), e.remove(); }, "A(a) [H] [I]"},
    };
    for (const Case& c : cases) {
        MenuDocument document = ReadMenuDocument(kFile);
        MenuEditor editor;
        editor.load(std::move(document.tree), std::move(document.source));
        c.edit(editor);
        EXPECT_EQ(Shape(editor.tree().items), c.shape) << c.what;
        EXPECT_FALSE(CheckMenuTree(editor.tree(), editor.source())) << c.what;
        EXPECT_EQ(Shape(ReadMenuDocument(MenuFileText(editor.tree(), editor.source())).tree.items), c.shape) << c.what;
    }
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
