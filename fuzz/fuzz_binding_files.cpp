// The binding files. Input: LIRCAC.LST, a NUL, LIRCHT.LST, and optionally a second NUL, a
// byte that picks a fault (1: LIRCAC.LST cannot be created, 2: writing LIRCHT.LST fails,
// 3: LIRCHT.LST cannot be read, 4: LIRCHT.LST is missing) and, when more bytes follow, the
// hold file LIRCHOLD.LST.
// Properties:
//   - loading sets exactly the cells a plain reading of the line rules gives (a button line
//     "<name> long" reads as "<name> (долго)"), and no other;
//     every row with an action gets one of the three hold behaviours, "По паузе" wherever the
//     hold file does not name one exactly;
//   - a save writes 45, 20 and 45 lines, each ended by CR LF and holding no other CR or LF;
//   - loading what was saved gives back the same table;
//   - a failed save reports the message, leaves the table as it was, and leaves each file
//     either as it was or fully written;
//   - the loaded bindings dispatch without leaving a key held;
//   - the same files as a program set's folder, named by the first line of LIRCAC.LST: the set
//     is read exactly when the name is a program file name and both files hold the table's
//     lines, with the cells a plain reading gives; a set read and saved reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <string>
#include <vector>

#include "actions/KivraUtils.h"
#include "bindings/BindingFiles.h"
#include "bindings/BindingSets.h"
#include "bindings/BindingTable.h"
#include "bindings/HoldBehaviour.h"
#include "platform/TextCodec.h"
#include "platform/fake/FakePlatform.h"
#include "toolkit/ErrorReport.h"

#include "FuzzSupport.h"

namespace {

using kivra::fuzzing::Check;

constexpr std::size_t kLongestCell = 4096;  // a longer line is cut to this

// A button line "<name> long", the name not empty and without blanks, is the name's long press,
// shown as "<name> (долго)"; any other line is shown as it is.
std::string ModelButtonCell(const std::string& line) {
    const std::string stored = " long";
    if (line.size() <= stored.size() || line.compare(line.size() - stored.size(), stored.size(), stored) != 0)
        return line;
    const std::string name = line.substr(0, line.size() - stored.size());
    return name.find(' ') == std::string::npos ? name + " (долго)" : line;
}

// CR LF, a lone LF or a lone CR ends a line; the text after the last one is a line if not empty.
std::vector<std::string> ModelLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += text[i];
        }
    }
    if (lines.back().empty()) lines.pop_back();
    for (std::string& line : lines)
        if (line.size() > kLongestCell) line.resize(kLongestCell);
    return lines;
}

using Cells = std::vector<std::vector<std::string>>;

Cells Snapshot(const kivra::ui::Grid& grid) {
    Cells cells(45, std::vector<std::string>(3));
    for (int row = 0; row < 45; ++row)
        for (int col = 0; col < 3; ++col) cells[row][col] = grid.cell(row, col);
    return cells;
}

void CheckSavedFile(const std::string& bytes, std::size_t lines) {
    std::size_t crlf = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            Check(i + 1 < bytes.size() && bytes[i + 1] == '\n');
            ++crlf;
            ++i;
        } else {
            Check(bytes[i] != '\n');
        }
    }
    Check(crlf == lines && bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0);
}

std::string FirstLine(const std::string& text) {
    return text.substr(0, std::min(text.find_first_of("\r\n"), std::size_t{64}));
}

void CheckSetFolder(const std::string& buttonsText, const std::string& keyTextsText, const std::string& holdsText) {
    kivra::fake::FakePlatform fake;
    std::string name = kivra::Utf8FromCp1251(FirstLine(buttonsText));
    if (name.empty()) name = "player.exe";
    const std::string sets = fake.files.directory + "Sets\\";
    const std::string folder = sets + name + "\\";
    fake.files.contents[folder + "LIRCAC.LST"] = buttonsText;
    fake.files.contents[folder + "LIRCHT.LST"] = keyTextsText;
    if (!holdsText.empty()) fake.files.contents[folder + "LIRCHOLD.LST"] = holdsText;
    fake.files.contents[folder + "SET.INI"] = holdsText;  // whatever it holds, the set stays readable

    kivra::ui::Grid screen("StringGrid1", nullptr, {}, 45, 3);
    kivra::BindingSets bindingSets(screen);
    const std::vector<std::string> skipped = bindingSets.Load(fake.files, fake.files.directory);
    const std::vector<std::string> buttons = ModelLines(buttonsText);
    const std::vector<std::string> keyTexts = ModelLines(keyTextsText);
    const bool nameFolder = name.find('\\') == std::string::npos;  // else the fake holds a deeper folder
    const bool sound = kivra::IsProgramFileName(name) && buttons.size() >= 45 && keyTexts.size() >= 20;
    if (!nameFolder || buttonsText.size() > 45 * 4098 || keyTextsText.size() > 20 * 4098) return;
    Check(bindingSets.count() == (sound ? 2 : 1));
    Check(skipped.size() == (sound ? 0u : 1u));
    if (!sound) return;
    const kivra::ui::Grid& table = bindingSets.table(1);
    for (int row = 1; row < 45; ++row) {
        Check(table.cell(row, 1) == ModelButtonCell(kivra::Utf8FromCp1251(buttons[static_cast<std::size_t>(row)])));
        if (row >= 25) Check(table.cell(row, 0) == kivra::Utf8FromCp1251(keyTexts[static_cast<std::size_t>(row - 25)]));
    }
    const Cells loaded = Snapshot(table);
    const bool ignores = bindingSets.ignores(1);

    bindingSets.Save(fake.files, fake.files.directory);
    kivra::ui::Grid again("StringGrid1", nullptr, {}, 45, 3);
    kivra::BindingSets readAgain(again);
    Check(readAgain.Load(fake.files, fake.files.directory).empty());
    Check(readAgain.count() == 2 && readAgain.name(1) == name && readAgain.ignores(1) == ignores);
    Check(Snapshot(readAgain.table(1)) == loaded);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\0');
    const std::string buttonsText = input.substr(0, cut);
    std::string keyTextsText = cut == std::string::npos ? "" : input.substr(cut + 1);
    int fault = 0;
    std::string holdsText;
    if (const std::size_t second = keyTextsText.find('\0'); second != std::string::npos) {
        fault = second + 1 < keyTextsText.size() ? keyTextsText[second + 1] % 5 : 0;
        if (second + 2 < keyTextsText.size()) holdsText = keyTextsText.substr(second + 2);
        keyTextsText.resize(second);
    }

    CheckSetFolder(buttonsText, keyTextsText, holdsText);

    kivra::fake::FakePlatform fake;
    const std::string buttonsPath = fake.files.directory + "LIRCAC.LST";
    const std::string keyTextsPath = fake.files.directory + "LIRCHT.LST";
    const std::string holdsPath = fake.files.directory + "LIRCHOLD.LST";
    fake.files.contents[buttonsPath] = buttonsText;
    fake.files.contents[keyTextsPath] = keyTextsText;
    if (!holdsText.empty()) fake.files.contents[holdsPath] = holdsText;
    if (fault == 3) fake.files.unreadable.insert(keyTextsPath);
    if (fault == 4) fake.files.contents.erase(keyTextsPath);
    fake.files.contents[fake.files.systemFolder + "SndVol.exe"] = "";  // row 7's mixer is there

    kivra::ui::Grid grid("StringGrid1", nullptr, {}, 45, 3);
    kivra::KivraUtils utils(fake.platform);
    utils.keyDelay = 10;
    kivra::BindingTable table(grid, utils, kivra::RowSeams{[] {}, [] {}, [] { return kivra::WindowHandle{0}; }, {}});
    table.WriteLabels();
    for (int row = 0; row < 45; ++row) grid.setCell(row, 1, "before" + std::to_string(row));
    const Cells before = Snapshot(grid);

    // Loading.
    kivra::LoadBindingFiles(fake.files, grid);
    Cells expected = before;
    if (fault != 3 && fault != 4) {
        const std::vector<std::string> buttons = ModelLines(buttonsText);
        const std::vector<std::string> keyTexts = ModelLines(keyTextsText);
        for (std::size_t row = 0; row < buttons.size() && row < 45; ++row) {
            expected[row][1] = ModelButtonCell(kivra::Utf8FromCp1251(buttons[row]));
            if (row >= 25) expected[row][0] = row - 25 < keyTexts.size() ? kivra::Utf8FromCp1251(keyTexts[row - 25]) : "";
        }
    }
    const std::vector<std::string> holdWords = ModelLines(holdsText);
    for (int row = 0; row < 45; ++row) {
        if (!kivra::IsActionRow(row)) continue;
        const std::string word = static_cast<std::size_t>(row) < holdWords.size() ? holdWords[row] : "";
        const char* caption = "По паузе";
        if (word == "Once") caption = "Один раз";
        if (word == "Repeat") caption = "Повторять";
        expected[row][2] = caption;
    }
    Check(Snapshot(grid) == expected);
    table.WriteLabels();
    const Cells loaded = Snapshot(grid);

    // The loaded buttons dispatch; no key stays held.
    for (int row = 1; row < 45; row += 7) table.ProcessCommands(grid.cell(row, 1));
    for (int row = 1; row < 45; row += 5)
        for (std::uint32_t line = 0; line < 3; ++line)
            table.ProcessLine(grid.cell(row, 1), kivra::ButtonLine{line == 0, line == 1, 1000 + 400 * line});
    int held = 0;
    for (const std::string& call : fake.calls("keybd_event(")) held += (call[call.size() - 2] - '0') & 2 ? -1 : 1;
    Check(held == 0);
    Check(Snapshot(grid) == loaded);

    // Saving, with the fault if any.
    const std::string oldButtons = buttonsText;
    const std::string oldKeyTexts = keyTextsText;
    fake.files.contents[buttonsPath] = oldButtons;
    fake.files.contents[keyTextsPath] = oldKeyTexts;
    fake.files.unreadable.clear();
    if (fault == 1) fake.files.writeFailures[buttonsPath] = {true, true, "Access is denied."};
    if (fault == 2) fake.files.writeFailures[keyTextsPath] = {true, false, "Disk full."};
    bool failed = false;
    try {
        kivra::SaveBindingFiles(fake.files, grid);
    } catch (const kivra::KivraError& error) {
        failed = true;
        const std::string message = error.what();
        if (fault == 1) Check(message == "Cannot create file \"" + buttonsPath + "\". Access is denied.");
        if (fault == 2) Check(message == "Stream write error");
    }
    Check(failed == (fault == 1 || fault == 2));
    Check(Snapshot(grid) == loaded);
    if (fault == 1) {
        Check(fake.files.contents[buttonsPath] == oldButtons && fake.files.contents[keyTextsPath] == oldKeyTexts);
        return 0;
    }
    CheckSavedFile(fake.files.contents[buttonsPath], 45);
    if (fault == 2) {
        Check(fake.files.contents[keyTextsPath] == oldKeyTexts);
        return 0;
    }
    CheckSavedFile(fake.files.contents[keyTextsPath], 20);
    CheckSavedFile(fake.files.contents[holdsPath], 45);

    // Loading what was saved gives the same table.
    kivra::ui::Grid again("StringGrid1", nullptr, {}, 45, 3);
    kivra::LoadBindingFiles(fake.files, again);
    for (int row = 0; row < 45; ++row) {
        Check(again.cell(row, 1) == loaded[row][1]);
        if (row >= 25) Check(again.cell(row, 0) == loaded[row][0]);
        if (row > 0) Check(again.cell(row, 2) == loaded[row][2]);
    }
    return 0;
}
