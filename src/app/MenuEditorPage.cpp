// Layout of the page (inside about 522 x 372, pixels of a 96-DPI screen): the buttons to load,
// show and save across the top, the tree on the left, the selected item's fields and the
// operations on the right; the bottom line stays free for the menu file's path.
#include "app/MenuEditorPage.h"

#include <algorithm>
#include <utility>

#include "actions/CommandDescriptions.h"
#include "actions/KeyCombination.h"
#include "menu/MenuCaption.h"
#include "menu/MenuFile.h"
#include "platform/CurrentDirectory.h"
#include "platform/FilePlaces.h"
#include "platform/WindowsConstants.h"
#include "toolkit/ErrorReport.h"

namespace kivra {

namespace {

constexpr int kFieldsX = 266;
constexpr int kFieldsWidth = 247;
constexpr int kHalfWidth = 120;
constexpr int kRightHalfX = kFieldsX + kFieldsWidth - kHalfWidth;

ui::Rect Field(int y, int height = 22) { return {kFieldsX, y, kFieldsWidth, height}; }
ui::Rect LeftHalf(int y) { return {kFieldsX, y, kHalfWidth, 24}; }
ui::Rect RightHalf(int y) { return {kRightHalfX, y, kHalfWidth, 24}; }

const char* HelpText(ParameterHelp help) {
    switch (help) {
        case ParameterHelp::None: return "Этой команде параметр не нужен";
        case ParameterHelp::File: return "Файл, папка или программа";
        case ParameterHelp::KeyCombination: return "Нажмите клавиши или выберите в списке";
        case ParameterHelp::WindowTitle: return "Заголовок окна: выберите или впишите";
        case ParameterHelp::ShutdownWord: return "Как выключить компьютер";
        case ParameterHelp::Text: return "Команда не из списка: параметр как есть";
    }
    return "";
}

void AddNodes(ui::TreeNode& node, const std::vector<MenuEntry>& items) {
    for (const MenuEntry& entry : items) {
        auto& child = node.children.emplace_back(std::make_unique<ui::TreeNode>());
        child->text = (entry.hidden() ? kNotShownMark : "") + MenuCaptionAsDrawn(entry.caption);
        AddNodes(*child, entry.children);
    }
}

}  // namespace

MenuEditorPage::MenuEditorPage(Platform& platform, ui::Page& page, ui::TreeView& tree, const RemoteMenu& running,
                               MenuPageSeams seams)
    : showButton("menuShowButton", &page, {174, 8, 150, 26}, "Показать меню"),
      saveButton("menuSaveButton", &page, {330, 8, 150, 26}, "Сохранить меню"),
      notShownLabel("menuNotShownLabel", &page, {212, 42, 301, 16}, ""),
      captionLabel("menuCaptionLabel", &page, Field(60, 16), "Текст пункта"),
      captionEdit("menuCaptionEdit", &page, Field(76), ""),
      commandLabel("menuCommandLabel", &page, Field(104, 16), "Команда"),
      commandBox("menuCommandBox", &page, Field(120, 24)),
      parameterLabel("menuParameterLabel", &page, Field(150, 16), "Параметр"),
      parameterEdit("menuParameterEdit", &page, Field(166), ""),
      parameterBox("menuParameterBox", &page, Field(166, 24)),
      browseButton("menuBrowseButton", &page, LeftHalf(192), "Выбрать..."),
      // SENDKEY: the key field records a combination, the list beside it gives the names it
      // cannot record (the field forgets what it took once the text above holds it, so a
      // modifier is typed there: Ctrl+WheelUp).
      parameterKey("menuParameterKey", &page, {kFieldsX, 193, kHalfWidth, 22}),
      parameterNames("menuParameterNames", &page, RightHalf(192)),
      helpLabel("menuHelpLabel", &page, Field(220, 16), ""),
      addButton("menuAddButton", &page, LeftHalf(240), "Добавить пункт"),
      addChildButton("menuAddChildButton", &page, RightHalf(240), "Вложенный"),
      separatorButton("menuSeparatorButton", &page, LeftHalf(266), "Разделитель"),
      deleteButton("menuDeleteButton", &page, RightHalf(266), "Удалить"),
      upButton("menuUpButton", &page, LeftHalf(292), "Выше"),
      downButton("menuDownButton", &page, RightHalf(292), "Ниже"),
      inButton("menuInButton", &page, LeftHalf(318), "В подменю"),
      outButton("menuOutButton", &page, RightHalf(318), "Из подменю"),
      previewPopup("PopupMenu4"),
      platform_(platform),
      tree_(tree),
      running_(running),
      seams_(std::move(seams)),
      previewTree_("menuPreviewTree", nullptr, {}),
      preview_(platform.profile, previewPopup, previewTree_, [](const std::string&, const std::string&) {}) {
    commandBox.addItem(kNoCommandChoice);
    // Each word with what it does; the word alone is what the menu file keeps.
    for (const std::string& word : MenuCommandWords()) commandBox.addItem(word + " — " + CommandDescription(word));
    for (const std::string& entry : MouseAndMediaEntries()) parameterNames.addItem(entry);
    fileDialog.filter = "Программы и файлы (*.*)|*.*";
    Wire();
    ShowFields();  // nothing selected: no parameter field yet
}

void MenuEditorPage::Wire() {
    tree_.onSelect = [this] {
        editor_.select(tree_.selected());
        ShowFields();
        ShowNotShown();
    };
    tree_.onKey = [this](unsigned key, bool ctrl) { return TreeKey(key, ctrl); };
    tree_.onRename = [this](const std::string& text) {
        // The tree shows captions as the menu draws them: a rename that leaves that text as it
        // was keeps the caption's accelerator mark.
        const MenuEntry* entry = editor_.selected();
        if (entry && text == MenuCaptionAsDrawn(entry->caption)) return;
        editor_.setCaption(text);
        Render();
    };
    captionEdit.onChange = [this] {
        if (showing_) return;
        editor_.setCaption(captionEdit.text());
        Render();
    };
    commandBox.onChange = [this] {
        if (showing_) return;
        const int index = commandBox.itemIndex();
        const auto& words = MenuCommandWords();
        const std::string typed =
            index >= 1 && index <= static_cast<int>(words.size()) ? words[index - 1] : commandBox.text();
        editor_.setCommand(index == 0 || (index < 0 && (typed.empty() || typed == kNoCommandChoice)) ? kNoCommand
                                                                                                      : typed);
        ShowParameterHelp();
    };
    parameterEdit.onChange = [this] {
        if (!showing_) editor_.setParameters(parameterEdit.text());
    };
    parameterBox.onChange = [this] {
        if (!showing_) editor_.setParameters(parameterBox.text());
    };
    parameterKey.onChange = [this] {
        if (showing_) return;
        const ui::HotKeyValue key = parameterKey.value();
        if (key.key == 0) return;
        editor_.setParameters(KeyCombinationText(platform_.keyboard, key.key, key.shift, key.ctrl, key.alt));
        ShowFields();
    };
    // Chosen, not typed: a typed text is no name of the list.
    parameterNames.onChange = [this] {
        const std::string name = MouseAndMediaNameAt(parameterNames.itemIndex());
        if (showing_ || name.empty()) return;
        editor_.setParameters(name);
        ShowFields();
    };
    browseButton.onClick = [this] {
        const MenuEntry* item = editor_.selected();
        if (!item) return;
        fileDialog.fileName = item->parameters == kNoParameters ? "" : item->parameters;
        bool chosen = false;
        {
            const KeptCurrentDirectory kept(platform_.files);
            chosen = fileDialog.execute(tree_.handle());
        }
        if (!chosen) return;
        editor_.setParameters(fileDialog.fileName);
        ShowFields();
    };
    const auto renderAfter = [this](void (MenuEditor::*add)()) {
        return [this, add] {
            (editor_.*add)();
            Render();
        };
    };
    addButton.onClick = renderAfter(&MenuEditor::addAfter);
    addChildButton.onClick = [this] { RenderIf(editor_.addChild()); };
    separatorButton.onClick = renderAfter(&MenuEditor::addSeparator);
    deleteButton.onClick = [this] { Delete(); };
    upButton.onClick = [this] { RenderIf(editor_.moveUp()); };
    downButton.onClick = [this] { RenderIf(editor_.moveDown()); };
    inButton.onClick = [this] { RenderIf(editor_.moveIn()); };
    outButton.onClick = [this] { RenderIf(editor_.moveOut()); };
    showButton.onClick = [this] { ShowMenu(); };
    saveButton.onClick = [this] { Save(); };
}

void MenuEditorPage::Load() {
    editor_.load(running_.fileTree(), running_.fileSource());
    Render();
}

void MenuEditorPage::RenderIf(bool moved) {
    if (moved) Render();
}

void MenuEditorPage::Render() {
    ui::TreeNode root;
    AddNodes(root, editor_.tree().items);
    tree_.show(std::move(root), editor_.selection());
    ShowFields();
    ShowNotShown();
}

void MenuEditorPage::ShowNotShown() {
    if (const auto& at = editor_.selection()) {
        MenuPath path = *at;
        for (; !path.empty(); path.pop_back()) {
            const MenuEntry* item = editor_.tree().find(path);
            if (!item->hidden()) continue;
            notShownLabel.setCaption(path == *at ? NotShownReason(*item)
                                                 : "Не показан: не показан пункт «" + item->caption + "», в котором он");
            return;
        }
    }
    const std::size_t notShown = ItemsNotShown(editor_.tree()).size();
    notShownLabel.setCaption(notShown == 0 ? "" : "Не показаны пультом: " + std::to_string(notShown));
}

void MenuEditorPage::ShowFields() {
    showing_ = true;
    const MenuEntry* item = editor_.selected();
    captionEdit.setText(item ? item->caption : "");
    const auto& words = MenuCommandWords();
    if (!item || item->command == kNoCommand) {
        commandBox.setItemIndex(0);
    } else if (const auto word = std::find(words.begin(), words.end(), item->command); word != words.end()) {
        commandBox.setItemIndex(static_cast<int>(word - words.begin()) + 1);
    } else {
        commandBox.userTyped(item->command);
    }
    showing_ = false;
    ShowParameterHelp();
}

void MenuEditorPage::ShowParameterHelp() {
    showing_ = true;
    const MenuEntry* item = editor_.selected();
    const ParameterHelp help = item ? ParameterHelpOf(item->command) : ParameterHelp::None;
    const std::string parameters = !item || item->parameters == kNoParameters ? "" : item->parameters;
    const bool inBox = help == ParameterHelp::WindowTitle || help == ParameterHelp::ShutdownWord;
    parameterEdit.setVisible(help == ParameterHelp::File || help == ParameterHelp::KeyCombination ||
                             help == ParameterHelp::Text);
    parameterBox.setVisible(inBox);
    browseButton.setVisible(help == ParameterHelp::File);
    parameterKey.setVisible(help == ParameterHelp::KeyCombination);
    parameterNames.setVisible(help == ParameterHelp::KeyCombination);
    parameterLabel.setVisible(help != ParameterHelp::None);
    helpLabel.setCaption(item ? HelpText(help) : "Выберите пункт или добавьте новый");
    parameterEdit.setText(parameters);
    if (inBox) {
        parameterBox.clearItems();
        const std::vector<std::string> choices =
            help == ParameterHelp::ShutdownWord ? ShutdownWords() : platform_.windows.windowTitles();
        for (const std::string& choice : choices) parameterBox.addItem(choice);
        const auto chosen = std::find(choices.begin(), choices.end(), parameters);
        if (chosen != choices.end())
            parameterBox.setItemIndex(static_cast<int>(chosen - choices.begin()));
        else
            parameterBox.userTyped(parameters);
    }
    if (help == ParameterHelp::KeyCombination) {
        parameterKey.setValue({});
        // The list shows the name the parameter holds, if it is one of its names.
        const std::string name = KeyNameOf(parameters);
        const auto& names = MouseAndMediaNames();
        const auto listed = std::find_if(names.begin(), names.end(),
                                         [&name](const OfferedName& offered) { return name == offered.name; });
        if (listed == names.end())
            parameterNames.userTyped("");
        else
            parameterNames.setItemIndex(static_cast<int>(listed - names.begin()));
    }
    showing_ = false;
}

bool MenuEditorPage::TreeKey(unsigned key, bool ctrl) {
    if (key == kVkInsert) {
        if (ctrl && !editor_.addChild()) return true;  // a separator takes no children
        if (!ctrl) editor_.addAfter();
        Render();
        tree_.beginRename();
        return true;
    }
    if (key == kVkDelete && !ctrl) {
        Delete();
        return true;
    }
    if (key == kVkF2 && !ctrl) {
        tree_.beginRename();
        return true;
    }
    if (!ctrl) return false;
    bool moved = false;
    if (key == kVkUp) moved = editor_.moveUp();
    else if (key == kVkDown) moved = editor_.moveDown();
    else if (key == kVkRight) moved = editor_.moveIn();
    else if (key == kVkLeft) moved = editor_.moveOut();
    else return false;
    RenderIf(moved);
    return true;
}

void MenuEditorPage::Delete() {
    const MenuEntry* item = editor_.selected();
    if (!item) return;
    const std::string question = item->children.empty()
                                     ? "Удалить пункт «" + item->caption + "»?"
                                     : "Удалить пункт «" + item->caption + "» вместе с вложенными пунктами?";
    if (!platform_.windows.askYesNo(seams_.title(), question)) return;
    editor_.remove();
    Render();
}

bool MenuEditorPage::MayLeave() {
    if (!editor_.modified()) return true;
    switch (platform_.windows.askYesNoCancel(seams_.title(), kSaveMenuQuestion)) {
        case WindowSystem::Answer::Yes: return Save();
        case WindowSystem::Answer::No: Load(); return true;  // the running menu, as saved last
        case WindowSystem::Answer::Cancel: break;
    }
    return false;
}

void MenuEditorPage::CheckOrThrow() {
    if (const auto problem = CheckMenuTree(editor_.tree(), editor_.source())) {
        editor_.select(problem->path.empty() ? std::nullopt : std::optional<MenuPath>(problem->path));
        Render();
        throw KivraError(problem->reason);
    }
}

namespace {
bool NotRead(Profile::FileText::State state) {
    return state == Profile::FileText::State::Unreadable || state == Profile::FileText::State::Undecodable;
}
}  // namespace

bool MenuEditorPage::Save() {
    CheckOrThrow();
    const std::string path = FilePlaces(platform_.files).menuFileToWrite(seams_.menuFileName());
    // What could not be read may still be what someone wrote: it is replaced only when asked.
    if (NotRead(running_.fileState()) && platform_.files.exists(path) &&
        !platform_.windows.askYesNo(seams_.title(), kMenuNotReadQuestion + path + ". Перезаписать?"))
        return false;
    const Files::WriteError written =
        platform_.files.writeAtomically(path, MenuFileBytes(editor_.tree(), editor_.source()));
    if (written.failed)
        throw KivraError("Не удалось сохранить меню в " + path + (written.reason.empty() ? "" : ": " + written.reason));
    editor_.markSaved();
    const std::optional<MenuPath> selection = editor_.selection();
    seams_.saved(path);  // reloads the running menu and, through Load, this page
    editor_.select(selection);
    Render();
    return true;
}

std::string MenuEditorPage::SaveSilently() {
    if (!editor_.modified()) return {};
    const std::string path = FilePlaces(platform_.files).menuFileToWrite(seams_.menuFileName());
    const bool mayWrite = !CheckMenuTree(editor_.tree(), editor_.source()) &&
                          !(NotRead(running_.fileState()) && platform_.files.exists(path));
    if (mayWrite && !platform_.files.writeAtomically(path, MenuFileBytes(editor_.tree(), editor_.source())).failed) {
        editor_.markSaved();
        const std::optional<MenuPath> selection = editor_.selection();
        seams_.saved(path);
        editor_.select(selection);
        Render();
        return {};
    }
    return KeepUnsaved() ? kMenuKeptForNextStartText : kMenuEditsLostText;
}

bool MenuEditorPage::KeepUnsaved() {
    FilePlaces places(platform_.files);
    const std::string path = places.unsavedMenuFile();
    if (path.empty() || !platform_.files.makeFolder(places.userFolder())) return false;
    return !platform_.files.writeAtomically(path, MenuFileBytes(editor_.tree(), editor_.source())).failed;
}

void MenuEditorPage::OfferUnsaved() {
    const std::string path = FilePlaces(platform_.files).unsavedMenuFile();
    if (path.empty() || !platform_.files.exists(path)) return;
    if (platform_.windows.askYesNo(seams_.title(), kUnsavedMenuQuestion)) {
        const Profile::FileText kept = platform_.profile.readText(path, kLongestMenuFile);
        MenuDocument document = ReadMenuDocument(kept.text);
        editor_.load(std::move(document.tree), std::move(document.source));
        editor_.markModified();
        Render();
    }
    platform_.files.remove(path);
}

void MenuEditorPage::ShowMenu() {
    preview_.FillTree(editor_.tree());
    preview_.ChangeMenuFont(seams_.fontSize());
    previewPopup.popup(platform_.windows.cursorPos());
}

}  // namespace kivra
