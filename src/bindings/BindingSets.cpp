#include "bindings/BindingSets.h"

#include <algorithm>
#include <array>
#include <optional>

#include "bindings/BindingFiles.h"
#include "bindings/BindingTable.h"
#include "platform/FilePlaces.h"
#include "platform/IniDocument.h"
#include "platform/ProgramNames.h"

namespace kivra {
namespace {

constexpr int kButtonColumn = 1;
constexpr char kSetSection[] = "Set";
constexpr char kIgnoreKey[] = "Ignore";
// A folder of a million entries costs no more than this many names.
constexpr std::size_t kMostFoldersListed = kMostProgramSets * 10;
constexpr std::size_t kMostNameBytes = 255;

// The cells a set holds: the labels of rows 1 to 24 and the header are the window's.
bool IsSetCell(int row, int column) { return row >= 1 && (column != 0 || row >= kFirstUserKeyRow); }

void CopyCells(const ui::Grid& from, ui::Grid& to) {
    const int rows = std::min({from.rowCount(), to.rowCount(), kBindingRows});
    const int columns = std::min(from.colCount(), to.colCount());
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            if (IsSetCell(row, column)) to.setCell(row, column, from.cell(row, column));
}

// DOS device names stay devices whatever their extension: "con.exe" names no file.
bool IsDeviceName(const std::string& key) {
    const std::string base = key.substr(0, key.find('.'));
    static constexpr std::array<const char*, 4> kDevices{"con", "prn", "aux", "nul"};
    if (std::find_if(kDevices.begin(), kDevices.end(), [&base](const char* device) { return base == device; }) !=
        kDevices.end())
        return true;
    return base.size() == 4 && (base.compare(0, 3, "com") == 0 || base.compare(0, 3, "lpt") == 0) &&
           base[3] >= '1' && base[3] <= '9';
}

std::string SetText(bool ignore) {
    IniDocument document;
    document.set(kSetSection, kIgnoreKey, ignore ? "1" : "0");
    return document.text();
}

// SET.INI: only "Ignore=1" ignores; a missing or other value leaves the remote obeyed.
bool ReadIgnore(Files& files, const std::string& path) {
    IniReader reader(IniSelection{[](std::string_view section) { return SameProgram(std::string(section), kSetSection); },
                                  [](std::string_view key) { return SameProgram(std::string(key), kIgnoreKey); }});
    if (!files.readPieces(path, [&reader](std::string_view piece) {
            reader.feed(piece);
            return true;
        }))
        return false;
    return reader.finish().value(kSetSection, kIgnoreKey, "0") == "1";
}

}  // namespace

bool IsProgramFileName(const std::string& name) {
    if (name.size() <= 4 || name.size() > kMostNameBytes) return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) return false;
    }
    const std::string key = ProgramKey(name);
    return key.compare(key.size() - 4, 4, ".exe") == 0 && key.front() != ' ' && !IsDeviceName(key);
}

bool BindsButton(const ui::Grid& table, const std::string& button) {
    if (button.empty()) return false;
    const int rows = std::min(table.rowCount(), kBindingRows);
    const std::string longPress = LongPressCell(button);
    for (int row = 1; row < rows; ++row)
        if (table.cell(row, kButtonColumn) == button || table.cell(row, kButtonColumn) == longPress) return true;
    return false;
}

struct BindingSets::ProgramSet {
    std::string name;  // as the set was made
    std::string key;   // ProgramKey of the name
    bool ignore = false;
    std::unique_ptr<ui::Grid> cells;  // stale while the set is shown
};

BindingSets::BindingSets(ui::Grid& shown) : screen_(shown), commonCells_(emptyTable()) {}

BindingSets::~BindingSets() = default;

BindingSets::ProgramSet& BindingSets::program(int set) { return *programs_.at(static_cast<std::size_t>(set - 1)); }

const BindingSets::ProgramSet& BindingSets::program(int set) const {
    return *programs_.at(static_cast<std::size_t>(set - 1));
}

std::unique_ptr<ui::Grid> BindingSets::emptyTable() const {
    auto table = std::make_unique<ui::Grid>("bindingSet", nullptr, ui::Rect{}, screen_.rowCount(), screen_.colCount());
    WriteTableLabels(*table);
    const int rows = std::min(table->rowCount(), kBindingRows);
    if (table->colCount() > kHoldColumn)
        for (int row = 0; row < rows; ++row)
            if (IsActionRow(row)) table->setCell(row, kHoldColumn, HoldCaption(FirstStartHold(row)));
    return table;
}

std::string BindingSets::name(int set) const { return set == kCommon ? kCommonSetName : program(set).name; }

bool BindingSets::ignores(int set) const { return set != kCommon && program(set).ignore; }

void BindingSets::setIgnores(int set, bool ignore) {
    if (set != kCommon) program(set).ignore = ignore;
}

int BindingSets::find(const std::string& programName) const {
    if (programName.empty()) return -1;
    const std::string key = ProgramKey(programName);
    for (std::size_t index = 0; index < programs_.size(); ++index)
        if (programs_[index]->key == key) return static_cast<int>(index) + 1;
    return -1;
}

int BindingSets::add(const std::string& programName) {
    if (const int existing = find(programName); existing >= 0) return existing;
    if (!IsProgramFileName(programName) || programs_.size() >= kMostProgramSets) return -1;
    auto set = std::make_unique<ProgramSet>();
    set->name = programName;
    set->key = ProgramKey(programName);
    set->cells = emptyTable();
    programs_.push_back(std::move(set));
    return count() - 1;
}

void BindingSets::remove(int set) {
    if (set <= kCommon || set >= count()) return;
    if (shown_ == set) show(kCommon);
    removed_.push_back(program(set).name);
    programs_.erase(programs_.begin() + (set - 1));
    if (shown_ > set) --shown_;
    // A press held while its set goes ends with the common set.
    if (press_.set == set) press_ = Handler{};
    else if (press_.set > set) --press_.set;
}

void BindingSets::show(int set) {
    if (set == shown_ || set < kCommon || set >= count()) return;
    CopyCells(screen_, shown_ == kCommon ? *commonCells_ : *program(shown_).cells);
    CopyCells(set == kCommon ? *commonCells_ : *program(set).cells, screen_);
    shown_ = set;
}

ui::Grid& BindingSets::table(int set) {
    if (set == shown_) return screen_;
    return set == kCommon ? *commonCells_ : *program(set).cells;
}

const ui::Grid& BindingSets::table(int set) const {
    if (set == shown_) return screen_;
    return set == kCommon ? *commonCells_ : *program(set).cells;
}

BindingSets::Handler BindingSets::HandlerOf(const std::string& programName, const std::string& button) const {
    const int set = find(programName);
    if (set < 0) return {};
    if (program(set).ignore) return {set, true};
    if (BindsButton(table(set), button)) return {set, false};
    return {};
}

BindingSets::Handler BindingSets::route(const std::string& button, bool newPress,
                                        const std::function<std::string()>& programInFront) {
    // Nothing to ask while there is no program set: the common set handles every press.
    if (newPress) press_ = programs_.empty() || !programInFront ? Handler{} : HandlerOf(programInFront(), button);
    return press_;
}

std::vector<std::string> BindingSets::Load(Files& files, const std::string& folder) {
    show(kCommon);
    programs_.clear();
    removed_.clear();
    press_ = Handler{};
    std::vector<std::string> names = files.subfolders(folder + kSetsFolder, kMostFoldersListed);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) {
                  const std::string keyA = ProgramKey(a), keyB = ProgramKey(b);
                  return keyA != keyB ? keyA < keyB : a < b;  // the same every time
              });
    std::vector<std::string> skipped;
    for (const std::string& name : names) {
        const std::string setFolder = folder + kSetsFolder + name + "\\";
        // A second folder of one program (a disk that tells letter case apart) is no second set.
        if (!IsProgramFileName(name) || find(name) >= 0 || programs_.size() >= kMostProgramSets) {
            skipped.push_back(name);
            continue;
        }
        std::unique_ptr<ui::Grid> cells = emptyTable();
        if (!LoadBindingFolder(files, setFolder, *cells)) {
            skipped.push_back(name);
            continue;
        }
        auto set = std::make_unique<ProgramSet>();
        set->name = name;
        set->key = ProgramKey(name);
        set->ignore = files.exists(setFolder + kSetFile) && ReadIgnore(files, setFolder + kSetFile);
        set->cells = std::move(cells);
        programs_.push_back(std::move(set));
    }
    return skipped;
}

void BindingSets::Save(Files& files, const std::string& folder) {
    const std::string sets = folder + kSetsFolder;
    for (const std::string& gone : removed_) {
        if (find(gone) >= 0) continue;  // made again since: its files are written below
        const std::string setFolder = sets + gone + "\\";
        for (const char* file : {kButtonsFile, kKeyTextsFile, kHoldsFile, kSetFile}) files.remove(setFolder + file);
        files.remove(setFolder);  // stays when it holds files of the user's own
    }
    removed_.clear();
    SaveCopy(files, folder);
}

void BindingSets::SaveCopy(Files& files, const std::string& folder) const {
    const std::string sets = folder + kSetsFolder;
    if (!programs_.empty()) files.makeFolder(sets);
    for (int set = 1; set < count(); ++set) {
        const std::string setFolder = sets + program(set).name + "\\";
        SaveBindingFolder(files, setFolder, table(set));
        WriteBindingFile(files, setFolder + kSetFile, SetText(program(set).ignore));
    }
}

std::string BindingSets::text() const {
    std::string text;
    for (int set = 1; set < count(); ++set)
        text += program(set).name + '\n' + (program(set).ignore ? "1\n" : "0\n") + BindingFilesText(table(set));
    return text;
}

}  // namespace kivra
