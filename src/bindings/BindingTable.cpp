#include "bindings/BindingTable.h"

#include <algorithm>
#include <array>

#include "actions/KeyCombination.h"
#include "platform/WindowsConstants.h"

namespace kivra {
namespace {

// Column 0 of rows 1 to 24. Category headings are indented with six blanks and an asterisk.
constexpr std::array<const char*, 25> kLabels{
    nullptr,
    " Lovka menu",
    "      * Папки и приложения",
    " Проводник",
    " Мой компьютер",
    " Мои документы",
    "      * Мультимедиа",
    " Регулятор громкости",
    " Громкость +",
    " Громкость -",
    " Лоток CD/DVD-привода",
    "      * Управление питанием",
    " Хранитель экрана",
    " Выключить монитор",
    " Выключить компьютер",
    "      * Эмуляция клавиатуры",
    " Контекстное меню",
    " Win",
    " Win+D",
    " Alt+Tab",
    " Alt+F4",
    " Enter",
    " Tab",
    " Esc",
    " Space",
};

constexpr char kActionHeader[] = " Действие";
constexpr char kButtonHeader[] = " Команда WinLIRC";

constexpr int kActionColumn = 0;
constexpr int kButtonColumn = 1;

constexpr int kPowerOff = 0;

// Virtual keys of the keyboard rows.
constexpr std::uint8_t kVkApps = 93, kVkLWin = 91, kVkD = 68, kVkLMenu = 164, kVkTab = 9, kVkF4 = 115,
                       kVkReturn = 13, kVkEscape = 27, kVkSpace = 32;

}  // namespace

bool IsCategoryRow(int row) { return row == 2 || row == 6 || row == 11 || row == 15; }

bool IsUserKeyRow(int row) { return row >= kFirstUserKeyRow && row < kBindingRows; }

bool IsActionRow(int row) { return row >= 1 && row < kBindingRows && !IsCategoryRow(row); }
bool RowNeedsTheDesktop(int row) { return row == 1 || (row >= 16 && row <= 24) || IsUserKeyRow(row); }

namespace {

constexpr char kLongShown[] = " (долго)";
constexpr char kLongStored[] = " long";

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The cell's text with `from` at its end replaced by `to`, when the rest is a button name.
std::string ReplaceEnd(const std::string& text, const std::string& from, const std::string& to) {
    if (!EndsWith(text, from)) return text;
    const std::string button = text.substr(0, text.size() - from.size());
    if (button.find(' ') != std::string::npos) return text;
    return button + to;
}

}  // namespace

std::string LongPressCell(const std::string& button) { return button + kLongShown; }
std::string ButtonCellToFile(const std::string& cell) { return ReplaceEnd(cell, kLongShown, kLongStored); }
std::string ButtonCellFromFile(const std::string& line) { return ReplaceEnd(line, kLongStored, kLongShown); }

bool HasLongBinding(const ui::Grid& table, const std::string& button) {
    if (button.empty()) return false;
    const std::string cell = LongPressCell(button);
    const int rows = std::min(table.rowCount(), kBindingRows);
    for (int row = 1; row < rows; ++row)
        if (table.cell(row, kButtonColumn) == cell) return true;
    return false;
}

BindingTable::BindingTable(ui::Grid& grid, KivraUtils& utils, RowSeams seams)
    : grid_(grid), utils_(utils), seams_(std::move(seams)) {
    // A user key text that names no key would type nothing: the cell says so.
    grid_.cellWarning = [this](int row, int col) {
        if (!IsUserKeyRow(row) || col != kActionColumn) return std::string();
        const std::string& text = grid_.cell(row, col);
        if (text.empty() || ReadKeyCombination(utils_.platform().keyboard, text).namesSomething()) return std::string();
        return UnrecognisedKeyText(text);
    };
}

void BindingTable::ProcessCommands(const std::string& buttonName) {
    if (buttonName.empty()) return;  // an unbound row's empty cell is no binding
    const int rows = std::min(grid_.rowCount(), kBindingRows);
    bool powerOff = false;
    for (int row = 0; row < rows; ++row) {
        // Read afresh for every row: a nested dispatch (inside the remote menu) may have run.
        if (grid_.cell(row, kButtonColumn) == buttonName) RunOrHoldForLast(row, powerOff);
    }
    if (powerOff) RunRow(kPowerOffRow);
}

// The power-off row runs after the line's other rows: its countdown watches the keyboard,
// and keys typed by rows of the same line while it does would each wait for the watch.
void BindingTable::RunOrHoldForLast(int row, bool& powerOff) {
    if (row == kPowerOffRow)
        powerOff = true;
    else
        RunRow(row);
}

void BindingTable::ProcessLine(const std::string& buttonName, const ButtonLine& line) {
    if (buttonName.empty()) return;
    // Decided once for the line, before any row runs: a nested dispatch (the remote menu's own
    // lines) moves the schedule on to its own press.
    const bool repeatDue = repeatSchedule_.runsOn(line, repeatTiming);
    const KivraUtils::ButtonLineScope held(utils_, line.at, line.newPress);
    bool marked = false;
    const std::string cell = line.part == PressPart::Long ? LongPressCell(buttonName) : buttonName;
    bool powerOff = false;
    const int rows = std::min(grid_.rowCount(), kBindingRows);
    for (int row = 0; row < rows; ++row) {
        if (grid_.cell(row, kButtonColumn) != cell || !HoldRuns(holdOf(row), line, repeatDue)) continue;
        if (!marked) utils_.platform().probe.mark("dispatch");
        marked = true;
        RunOrHoldForLast(row, powerOff);
    }
    if (powerOff) RunRow(kPowerOffRow);
}

void BindingTable::AssignButton(const std::string& buttonName) {
    const int row = grid_.selectedRow();
    if (row < 1 || row >= std::min(grid_.rowCount(), kBindingRows) || IsCategoryRow(row)) return;
    grid_.setCell(row, kButtonColumn, buttonName);
}

void BindingTable::WriteLabels() {
    grid_.setCell(0, kActionColumn, kActionHeader);
    grid_.setCell(0, kButtonColumn, kButtonHeader);
    grid_.setCell(0, kHoldColumn, kHoldHeader);
    for (int row = 1; row < kFirstUserKeyRow; ++row) grid_.setCell(row, kActionColumn, kLabels[row]);
}

HoldBehaviour BindingTable::holdOf(int row) const { return HoldFromCaption(grid_.cell(row, kHoldColumn)); }

void BindingTable::SetSelectedHold(HoldBehaviour hold) {
    const int row = grid_.selectedRow();
    if (IsActionRow(row) && row < grid_.rowCount()) grid_.setCell(row, kHoldColumn, HoldCaption(hold));
}

void BindingTable::AddKeyCombination(const ui::HotKeyValue& hotKey) {
    const int row = grid_.selectedRow();
    if (!IsUserKeyRow(row)) return;
    grid_.setCell(row, kActionColumn,
                  KeyCombinationText(utils_.platform().keyboard, hotKey.key, hotKey.shift, hotKey.ctrl, hotKey.alt));
}

void BindingTable::AddKeyName(const std::string& name, const ui::HotKeyValue& modifiers) {
    const int row = grid_.selectedRow();
    if (!IsUserKeyRow(row)) return;
    grid_.setCell(row, kActionColumn, KeyCombinationText(name, modifiers.shift, modifiers.ctrl, modifiers.alt));
}

void BindingTable::ClearSelectedCell() {
    const int row = grid_.selectedRow();
    if (row < 1 || row >= std::min(grid_.rowCount(), kBindingRows)) return;
    // A user key row loses its key text or its button, whichever is selected; other rows keep
    // their label. The hold behaviour is chosen, never emptied: there it unbinds the row.
    const bool keyText = IsUserKeyRow(row) && grid_.selectedCol() == kActionColumn;
    grid_.setCell(row, keyText ? kActionColumn : kButtonColumn, "");
}

void BindingTable::RunRow(int row) {
    if (RowNeedsTheDesktop(row) && seams_.keysReachDesktop && !seams_.keysReachDesktop()) return;
    const auto tableWindow = [this] { return seams_.tableWindow ? seams_.tableWindow() : grid_.handle(); };
    switch (row) {
        case 1:
            if (seams_.showRemoteMenu) seams_.showRemoteMenu();
            break;
        case 3: utils_.OpenExplorer(tableWindow()); break;
        case 4: utils_.OpenSpecialFolder(tableWindow(), kCsidlDesktop); break;
        case 5: utils_.OpenSpecialFolder(tableWindow(), kCsidlPersonal); break;
        case 7: utils_.OpenVolumeMixer(); break;
        case 8: utils_.VolumeStepUp(); break;
        case 9: utils_.VolumeStepDown(); break;
        case 10: utils_.ToggleCdTray(tableWindow()); break;
        case 12: utils_.StartScreenSaver(); break;
        case 13: utils_.TurnMonitorOff(); break;
        case kPowerOffRow:
            // The settings are saved first, right before the power-off; when that fails the
            // error is reported and the computer stays on.
            utils_.RunPowerCommand(kPowerOff, seams_.saveConfiguration);
            break;
        case 16: utils_.PressKey(kVkApps); break;
        case 17: utils_.PressKey(kVkLWin); break;
        case 18:
            utils_.KeyDown(kVkLWin);
            utils_.PressKey(kVkD);
            utils_.KeyUp(kVkLWin);
            break;
        case 19:
            utils_.KeyDown(kVkLMenu);
            utils_.PressKey(kVkTab);
            utils_.KeyUp(kVkLMenu);
            break;
        case 20:
            utils_.KeyDown(kVkLMenu);
            utils_.PressKey(kVkF4);
            utils_.KeyUp(kVkLMenu);
            break;
        case 21: utils_.PressKey(kVkReturn); break;
        case 22: utils_.PressKey(kVkTab); break;
        case 23: utils_.PressKey(kVkEscape); break;
        case 24: utils_.PressKey(kVkSpace); break;
        default:
            if (IsUserKeyRow(row)) utils_.SendKeyCombination(grid_.cell(row, kActionColumn));
            break;  // header and category rows have no action
    }
}

}  // namespace kivra
