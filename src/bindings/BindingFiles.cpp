#include "bindings/BindingFiles.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bindings/BindingTable.h"
#include "platform/FilePlaces.h"
#include "platform/TextCodec.h"
#include "toolkit/ErrorReport.h"

namespace kivra {
namespace {

// Each line is one short cell (a button or key name). A longer line, which only a damaged or
// foreign file holds, is cut to this many bytes and still counts as one line.
constexpr size_t kMaxLineBytes = 4096;

// The first maxLines lines of a file read piece by piece. A line ends at CR LF, a lone LF or a
// lone CR; text after the last line end is a line only when it is not empty. Reading stops once
// the lines are there and keeps at most kMaxLineBytes of a line, so a damaged file of gigabytes
// (millions of line ends, or one endless line) costs no more than the table's lines.
class LineCollector {
public:
    explicit LineCollector(size_t maxLines) : maxLines_(maxLines) {}

    // false once every wanted line is there: the rest of the file need not be read.
    bool take(std::string_view piece) {
        for (const char c : piece) {
            if (full()) return false;
            if (afterCr_ && c == '\n') {
                afterCr_ = false;
                continue;
            }
            afterCr_ = c == '\r';
            if (c == '\r' || c == '\n') {
                lines_.push_back(std::move(line_));
                line_.clear();
            } else if (line_.size() < kMaxLineBytes) {
                line_ += c;
            }
        }
        return !full();
    }

    std::vector<std::string> finish() {
        if (!line_.empty() && !full()) lines_.push_back(std::move(line_));
        return std::move(lines_);
    }

private:
    bool full() const { return lines_.size() >= maxLines_; }
    size_t maxLines_;
    std::vector<std::string> lines_;
    std::string line_;
    bool afterCr_ = false;  // a LF right after a CR ends no further line
};

// The file's first maxLines lines; std::nullopt when it cannot be read.
std::optional<std::vector<std::string>> ReadLines(Files& files, const std::string& path, size_t maxLines) {
    LineCollector collector(maxLines);
    if (!files.readPieces(path, [&collector](std::string_view piece) { return collector.take(piece); }))
        return std::nullopt;
    return collector.finish();
}

// One cell is one line: a line break inside a cell would shift every later row on loading.
std::string FileLine(const std::string& cell) {
    std::string bytes = Cp1251FromUtf8(cell);
    bytes.erase(std::remove_if(bytes.begin(), bytes.end(), [](char c) { return c == '\r' || c == '\n'; }),
                bytes.end());
    return bytes + "\r\n";
}

void Write(Files& files, const std::string& path, const std::string& bytes) {
    const Files::WriteError error = files.writeAtomically(path, bytes);
    if (!error.failed) return;
    if (error.createFailed) throw KivraError("Cannot create file \"" + path + "\". " + error.reason);
    throw KivraError("Stream write error");
}

void SetHolds(ui::Grid& grid, const std::function<HoldBehaviour(int row)>& holdOf) {
    const int rows = std::min(kBindingRows, grid.rowCount());
    for (int row = 0; row < rows; ++row)
        if (IsActionRow(row)) grid.setCell(row, kHoldColumn, HoldCaption(holdOf(row)));
}

// A hostile or damaged file costs no more than the table's lines; a line that is no known
// word leaves its row on "По паузе", and so does a file that cannot be read.
void LoadHolds(Files& files, const std::string& path, ui::Grid& grid) {
    std::vector<std::string> lines;
    if (files.exists(path)) lines = ReadLines(files, path, kBindingRows).value_or(std::vector<std::string>{});
    SetHolds(grid, [&lines](int row) {
        const size_t line = static_cast<size_t>(row);
        const std::optional<HoldBehaviour> hold =
            line < lines.size() ? HoldFromFileWord(lines[line]) : std::nullopt;
        return hold.value_or(HoldBehaviour::Gap);
    });
}

std::string ButtonsText(const ui::Grid& grid) {
    std::string buttons;
    for (int row = 0; row < kBindingRows; ++row) buttons += FileLine(ButtonCellToFile(grid.cell(row, 1)));
    return buttons;
}

std::string KeyTextsText(const ui::Grid& grid) {
    std::string keyTexts;
    for (int row = kFirstUserKeyRow; row < kBindingRows; ++row) keyTexts += FileLine(grid.cell(row, 0));
    return keyTexts;
}

std::string HoldsText(const ui::Grid& grid) {
    std::string holds;
    for (int row = 0; row < kBindingRows; ++row)
        holds += FileLine(IsActionRow(row) ? HoldFileWord(HoldFromCaption(grid.cell(row, kHoldColumn))) : "");
    return holds;
}

}  // namespace

void LoadBindingFiles(Files& files, ui::Grid& grid) {
    const std::string folder = FilePlaces(files).bindingsFolderToRead();
    const std::string buttonsPath = folder + kButtonsFile;
    const std::string keyTextsPath = folder + kKeyTextsFile;
    const bool buttonsExist = files.exists(buttonsPath), keyTextsExist = files.exists(keyTextsPath);
    if (!buttonsExist && !keyTextsExist) {
        SetHolds(grid, FirstStartHold);
        return;
    }
    LoadHolds(files, folder + kHoldsFile, grid);
    if (!buttonsExist || !keyTextsExist) return;
    const std::optional<std::vector<std::string>> buttonLines = ReadLines(files, buttonsPath, kBindingRows);
    const std::optional<std::vector<std::string>> keyTextLines =
        ReadLines(files, keyTextsPath, kBindingRows - kFirstUserKeyRow);
    if (!buttonLines || !keyTextLines) return;

    const std::vector<std::string>& buttons = *buttonLines;
    const std::vector<std::string>& keyTexts = *keyTextLines;
    const int rows = std::min({static_cast<int>(buttons.size()), kBindingRows, grid.rowCount()});
    for (int row = 0; row < rows; ++row) {
        grid.setCell(row, 1, ButtonCellFromFile(Utf8FromCp1251(buttons[static_cast<size_t>(row)])));
        if (row >= kFirstUserKeyRow) {
            const size_t line = static_cast<size_t>(row - kFirstUserKeyRow);
            grid.setCell(row, 0, line < keyTexts.size() ? Utf8FromCp1251(keyTexts[line]) : std::string());
        }
    }
}

std::string BindingFilesText(const ui::Grid& grid) { return ButtonsText(grid) + KeyTextsText(grid) + HoldsText(grid); }

void SaveBindingFiles(Files& files, const ui::Grid& grid) {
    SaveBindingFilesIn(files, grid, FilePlaces(files).bindingsFolderToWrite());
}

void SaveBindingFilesIn(Files& files, const ui::Grid& grid, const std::string& folder) {
    const std::string buttons = ButtonsText(grid);
    const std::string keyTexts = KeyTextsText(grid);
    const std::string holds = HoldsText(grid);

    // LIRCHT.LST is written only after LIRCAC.LST has been, the hold file last: a folder that
    // refuses it still has the two files an earlier version needs.
    Write(files, folder + kButtonsFile, buttons);
    Write(files, folder + kKeyTextsFile, keyTexts);
    Write(files, folder + kHoldsFile, holds);
}

}  // namespace kivra
