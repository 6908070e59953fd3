// The binding table: 45 rows of the grid StringGrid1, which is the only storage of the
// bindings. Column 0 is the action (a label, or a user key text), column 1 the bound button,
// column 2 what a held button does to the row (HoldBehaviour.h).
#pragma once

#include <functional>
#include <string>

#include "actions/KivraUtils.h"
#include "bindings/HoldBehaviour.h"
#include "toolkit/Controls.h"

namespace kivra {

constexpr int kBindingRows = 45;
constexpr int kBindingColumns = 3;
constexpr int kFirstUserKeyRow = 25;
constexpr int kHoldColumn = 2;
constexpr int kPowerOffRow = 14;

bool IsCategoryRow(int row);
bool IsUserKeyRow(int row);
// A row with an action or a user key: it has a hold behaviour (the header and categories have none).
bool IsActionRow(int row);

// The actions of rows whose work belongs to other parts of the program.
struct RowSeams {
    std::function<void()> showRemoteMenu;     // row 1
    std::function<void()> saveConfiguration;  // row 14, before the power-off
    std::function<WindowHandle()> tableWindow;  // owner window for rows 3, 4, 5 and 10
    // Whether keys and the remote menu reach the user's desktop now (false while the session
    // is locked); rows that type keys or open the menu do nothing while it is false. Unset:
    // they always do.
    std::function<bool()> keysReachDesktop;
};

// A row bound to a button's long press: column 1 reads "<button> (долго)"; the binding files
// keep it as "<button> long" (a WinLIRC button name has no blanks, so no button is called so).
std::string LongPressCell(const std::string& button);
std::string ButtonCellToFile(const std::string& cell);
std::string ButtonCellFromFile(const std::string& line);
// Whether a row of the table is bound to the button's long press. The one question a press of
// the button asks before it may run at once; any table of this form (a program's set too)
// answers it so.
bool HasLongBinding(const ui::Grid& table, const std::string& button);

// Rows whose action types keys or opens the remote menu: they need the user's desktop in front.
bool RowNeedsTheDesktop(int row);

class BindingTable {
public:
    BindingTable(ui::Grid& grid, KivraUtils& utils, RowSeams seams);
    ui::Grid& grid() { return grid_; }

    // Runs, in row order, the action of every row bound to the button name.
    void ProcessCommands(const std::string& buttonName);
    // One received line of a button: runs, in row order, every row bound to it (to its long
    // press for a line of the long press) whose hold behaviour lets this line run it.
    void ProcessLine(const std::string& buttonName, const ButtonLine& line);
    bool hasLongBinding(const std::string& buttonName) const { return HasLongBinding(grid_, buttonName); }
    // Setup mode: the button name goes into column 1 of the selected row (not a category row).
    void AssignButton(const std::string& buttonName);
    // Setup mode, the button held for the long-press time: its long press replaces it.
    void AssignLongPress(const std::string& buttonName) { AssignButton(LongPressCell(buttonName)); }
    // The header and the labels of rows 1 to 24, written at start-up after the files are loaded.
    void WriteLabels();
    // "Добавить": the hot-key field's combination into column 0 of a selected user key row.
    void AddKeyCombination(const ui::HotKeyValue& hotKey);
    // A name from the list of mouse and media names into column 0 of a selected user key row,
    // with the modifiers the hot-key field holds (a way to Ctrl+WheelUp).
    void AddKeyName(const std::string& name, const ui::HotKeyValue& modifiers);
    // "Очистить": empties the selected cell of a user key row, else column 1 of the row.
    void ClearSelectedCell();
    // The hold behaviour of a row, and the context menu's choice for the selected row (ignored
    // on the header and the category rows).
    HoldBehaviour holdOf(int row) const;
    void SetSelectedHold(HoldBehaviour hold);
    bool selectedRowHasHold() const { return IsActionRow(grid_.selectedRow()); }

    RepeatTiming repeatTiming;  // "Задержка перед повтором, мс" and "Период повтора, мс"

private:
    void RunRow(int row);
    // Runs the row, or notes the power-off row in powerOff to run after the line's others.
    void RunOrHoldForLast(int row, bool& powerOff);
    ui::Grid& grid_;
    KivraUtils& utils_;
    RowSeams seams_;
    RepeatSchedule repeatSchedule_;
};

}  // namespace kivra
