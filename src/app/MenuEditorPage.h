// The page "Kivra menu" as the place where the remote menu is made: the tree of items, the
// fields of the selected item with help that fits its command, the operations by button and
// by key, a look at the menu as the remote shows it, and saving. The rules (the tree, its
// file form, the read-back check) live in menu/; this page wires them to the controls.
#pragma once

#include <functional>
#include <string>

#include "menu/MenuEditor.h"
#include "menu/RemoteMenu.h"
#include "platform/Platform.h"
#include "toolkit/Controls.h"

namespace kivra {

inline constexpr char kSaveMenuQuestion[] = "Сохранить изменения в меню?";
inline constexpr char kNoCommandChoice[] = "(нет)";
inline constexpr char kNotShownMark[] = "(не показан) ";
// Before the path of a menu file that could not be read or decoded, which a save would replace.
inline constexpr char kMenuNotReadQuestion[] = "Файл меню не прочитан: ";
// A menu that a session's end or a sleep could not write to its file, for the status bar.
inline constexpr char kMenuKeptForNextStartText[] = "Меню не сохранено: изменения будут предложены при следующем запуске";
inline constexpr char kMenuEditsLostText[] = "Меню не сохранено: изменения не удалось сохранить даже в папке пользователя";
inline constexpr char kUnsavedMenuQuestion[] =
    "Изменения меню не удалось сохранить при прошлом завершении работы. Вернуть их на страницу «Kivra menu»?";

// What the page needs of the main window.
struct MenuPageSeams {
    std::function<std::string()> title;            // of the message boxes
    std::function<std::string()> menuFileName;     // the menu file in use, as the settings name it
    std::function<void(const std::string&)> saved;  // the file written: the running menu reloads it
    std::function<int()> fontSize;                 // of the remote menu's painter
};

class MenuEditorPage {
public:
    // tree: the page's tree view, which the running remote menu fills on every load.
    MenuEditorPage(Platform& platform, ui::Page& page, ui::TreeView& tree, const RemoteMenu& running,
                   MenuPageSeams seams);

    // The menu the running remote menu has just loaded (with the items the remote does not
    // show, and every line of its file) goes into the editor; nothing is changed then.
    void Load();
    // Leaving the page, loading another file or quitting: asks to save unsaved changes. false
    // keeps everything as it is (Cancel); a failed save throws and keeps the edits.
    bool MayLeave();
    // Checks, writes and reloads; throws KivraError with the reason when it cannot. false:
    // the file was not read and the user chose not to write over it.
    bool Save();
    // At the end of a session, an installer's close or before a sleep nobody answers a box:
    // unsaved edits are written without asking; where they cannot be (the file was not read,
    // or the write fails) they go to the per-user folder for the next start to offer. Returns
    // what the status bar should say of it: nothing when the menu file holds the edits.
    std::string SaveSilently();
    // At start: edits kept so are offered, and taken onto the page as unsaved on Yes.
    void OfferUnsaved();
    void ShowMenu();  // "Показать меню"
    MenuEditor& editor() { return editor_; }

    // --- Controls ----------------------------------------------------------------------------
    ui::Button showButton;
    ui::Button saveButton;
    ui::Label notShownLabel;
    ui::Label captionLabel;
    ui::Edit captionEdit;
    ui::Label commandLabel;
    ui::ComboBox commandBox;
    ui::Label parameterLabel;
    ui::Edit parameterEdit;
    ui::ComboBox parameterBox;
    ui::Button browseButton;
    ui::HotKeyField parameterKey;
    ui::ComboBox parameterNames;  // SENDKEY's names the key field cannot record: the mouse, the media keys
    ui::Label helpLabel;
    ui::Button addButton;
    ui::Button addChildButton;
    ui::Button separatorButton;
    ui::Button deleteButton;
    ui::Button upButton;
    ui::Button downButton;
    ui::Button inButton;
    ui::Button outButton;
    ui::OpenDialog fileDialog;   // OPEN's parameter
    ui::PopupMenu previewPopup;  // the menu as "Показать меню" shows it

private:
    void Wire();
    void Render();        // the tree and the fields from the editor
    void ShowFields();
    void ShowParameterHelp();
    bool TreeKey(unsigned key, bool ctrl);
    void Delete();
    void RenderIf(bool moved);
    void ShowNotShown();  // the label: why the selected item is not shown, or how many are not
    void CheckOrThrow();
    bool KeepUnsaved();  // false: the per-user folder could not take them either

    Platform& platform_;
    ui::TreeView& tree_;
    const RemoteMenu& running_;
    MenuPageSeams seams_;
    MenuEditor editor_;
    ui::TreeView previewTree_;
    RemoteMenu preview_;
    bool showing_ = false;  // the fields are being filled: their change reports are not edits
};

}  // namespace kivra
