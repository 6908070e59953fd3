// The binding sets of programs on the page "Функции": the drop-down that chooses the set the
// table shows, the programs a set can be made for, and what the status bar says of a press
// handled by a program's set.
#include "app/TForm1.h"

#include <memory>

#include "bindings/BindingFiles.h"
#include "toolkit/ErrorReport.h"

namespace kivra {
namespace {

constexpr std::size_t kLongestTitle = 60;  // of a window in the list of programs

std::string ShortTitle(const std::string& title) {
    if (title.size() <= kLongestTitle) return title;
    std::size_t cut = kLongestTitle;
    while (cut > 0 && (static_cast<unsigned char>(title[cut]) & 0xC0) == 0x80) --cut;  // not inside a letter
    return title.substr(0, cut) + "...";
}

}  // namespace

std::string TForm1::BindingsText() const {
    const BindingSets& sets = bindings_.sets();
    return BindingFilesText(sets.table(BindingSets::kCommon)) + sets.text();
}

// Start-up: the program sets are read from where the common set's files are. Damaged folders
// are named in one line of the status bar, never a box each.
void TForm1::LoadProgramSets() {
    const std::vector<std::string> skipped =
        bindings_.sets().Load(platform_.files, FilePlaces(platform_.files).bindingsFolderToRead());
    FillSetsBox();
    if (skipped.empty()) return;
    std::string names;
    for (const std::string& name : skipped) {
        if (names.size() > 200) {
            names += ", ...";
            break;
        }
        names += (names.empty() ? "" : ", ") + name;
    }
    sStatusBar1.setPanel(1, kSetsSkippedText + names);
}

void TForm1::FillSetsBox() {
    const BindingSets& sets = bindings_.sets();
    setsBox.clearItems();
    for (int set = 0; set < sets.count(); ++set) setsBox.addItem(sets.name(set));
    setsBox.setItemIndex(sets.shown());
}

void TForm1::setsBoxChange() {
    BindingSets& sets = bindings_.sets();
    const int chosen = setsBox.itemIndex();
    if (chosen < 0 || chosen >= sets.count()) return;  // a typed text chooses nothing
    sets.show(chosen);
    ShowSetControls();
}

void TForm1::ShowSetControls() {
    const BindingSets& sets = bindings_.sets();
    const bool program = sets.shown() != BindingSets::kCommon;
    ignoreBox.setChecked(sets.ignores(sets.shown()));
    ignoreBox.setVisible(program);
    removeSetButton.setVisible(program);
}

void TForm1::ignoreBoxClick() { bindings_.sets().setIgnores(bindings_.sets().shown(), ignoreBox.checked()); }

// The programs that have a window open now, the one that was in front before this window
// first, then the file chooser for any other program.
void TForm1::addProgramButtonClick() {
    programsMenu.root.items.clear();
    for (const ProgramNames::OpenProgram& open : programs_.withWindows({handle(), utils_.applicationWindow()})) {
        const std::string name = ProgramFileName(open.path);
        auto& item = programsMenu.root.add(std::make_unique<ui::MenuItem>(name + " - " + ShortTitle(open.title)));
        item.onClick = [this, name](ui::MenuItem&) { AddProgramSet(name); };
    }
    if (!programsMenu.root.items.empty()) programsMenu.root.add(std::make_unique<ui::MenuItem>("-"));
    programsMenu.root.add(std::make_unique<ui::MenuItem>(kOtherProgramItem)).onClick = [this](ui::MenuItem&) {
        if (programDialog.execute(handle())) AddProgramSet(ProgramFileName(programDialog.fileName));
    };
    programsMenu.popup(platform_.windows.cursorPos());
}

void TForm1::AddProgramSet(const std::string& program) {
    BindingSets& sets = bindings_.sets();
    const int set = sets.add(program);
    if (set < 0) {
        ReportError(IsProgramFileName(program) ? std::string(kTooManySetsText) : kNoProgramFileText + program);
        return;
    }
    FillSetsBox();
    setsBox.setItemIndex(set);
}

void TForm1::removeSetButtonClick() {
    BindingSets& sets = bindings_.sets();
    const int set = sets.shown();
    if (set == BindingSets::kCommon) return;
    std::string question = kRemoveSetQuestion;
    question.replace(question.find("%s"), 2, sets.name(set));
    if (!platform_.windows.askYesNo(ApplicationTitle(platform_.files.executablePath()), question)) return;
    sets.remove(set);
    FillSetsBox();
}

// While the remote menu is open this window is in front; the menu's walking keys belong to the
// program it was opened over.
std::string TForm1::ProgramInFront() {
    const WindowHandle window =
        PopupMenu1.isOpen() && menuReturnWindow_ != 0 ? menuReturnWindow_ : platform_.windows.foreground();
    return programs_.of(window);
}

void TForm1::ShowProgramSet(const BindingSets::Handler& handler) {
    const std::string name = bindings_.sets().name(handler.set);
    if (handler.ignored) {
        sStatusBar1.setPanel(1, name + kIgnoringText);
        return;
    }
    sStatusBar1.setPanel(1, sStatusBar1.panel(1) + " (" + name + ")");
}

}  // namespace kivra
