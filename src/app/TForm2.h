// The about window: the program's icon and name, its version, a help text, thanks, and two
// links to the user's own files: the folder of the bindings and settings (two links where
// these are two folders), and the menu file.
// Created hidden at start-up; "Помощь" shows it, "OK" and the close box hide it.
#pragma once

#include <string>
#include <vector>

#include "app/Version.h"
#include "toolkit/Form.h"

namespace kivra {

inline constexpr char kAboutTitle[] = "О программе Kivra " KIVRA_VERSION_TEXT;
inline constexpr char kVersionLine[] = "версия " KIVRA_VERSION_TEXT;

// The help text, line by line: four numbered sections.
const std::vector<std::string>& AboutHelpText();

class TForm2 : public ui::Form {
public:
    TForm2();

    void FormCreate();     // the title and the version line
    void sButton1Click();  // "OK": hides the window

    ui::Image Image1;   // the program's icon
    ui::Label sLabel1;  // the program's name, large, beside the icon
    ui::Label sLabel2;  // what the program is
    ui::Label sLabel3;  // the version line
    ui::Memo sMemo1;    // the help text
    ui::Label sLabel4;  // "Благодарности:"
    ui::Label sLabel5;
    ui::Label sLabel6;
    ui::Button sLabel7;  // link: the folder of the binding files (and of the settings), in Explorer
    ui::Button sLabel8;  // link: the menu file in use, in Notepad
    ui::Button settingsLink;  // link: the folder of the settings, shown where it is another one
    ui::Button sButton1;
};

}  // namespace kivra
