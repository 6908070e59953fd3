// Binding sets: beside the common table ("Общий"), a table of the same 45 rows and three
// columns for any program, named by the program's file name ("vlc.exe", letter case ignored).
//
// A press is handled by one set, chosen at its first line from the program in front: that
// program's set when it binds the button on some row, else the common set, whose rows then run
// as they always have. The repeats of a held button stay with the set chosen at its first line,
// whatever comes to the front meanwhile. A set marked to ignore the remote takes every press of
// its program and runs nothing.
//
// The table on screen (StringGrid1) shows one set, the one chosen in the window, and holds its
// cells; every other set keeps its cells in a grid of its own, off screen.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "toolkit/Controls.h"

namespace kivra {

inline constexpr char kCommonSetName[] = "Общий";
inline constexpr char kSetsFolder[] = "Sets\\";  // beside the common set's files
inline constexpr char kSetFile[] = "SET.INI";    // [Set] Ignore=0 or 1
inline constexpr std::size_t kMostProgramSets = 100;
inline constexpr char kIgnoringText[] = ": кнопки не обрабатываются";

// Whether a name can be a program set's: a file name Windows allows (no path, none of
// \ / : * ? " < > |, no control character, not ending with a dot or blank), ending in ".exe".
bool IsProgramFileName(const std::string& name);

// Whether a table binds the button, or its long press, on some row (column 1).
bool BindsButton(const ui::Grid& table, const std::string& button);

class BindingSets {
public:
    static constexpr int kCommon = 0;

    // shown: the table on screen, which holds the common set's cells at the start.
    explicit BindingSets(ui::Grid& shown);
    ~BindingSets();

    int count() const { return static_cast<int>(programs_.size()) + 1; }
    // "Общий" for the common set, else the program's file name as the set was made.
    std::string name(int set) const;
    bool ignores(int set) const;
    void setIgnores(int set, bool ignore);
    // The program's set; -1 when it has none.
    int find(const std::string& program) const;
    // A new set for the program, its cells empty and its hold behaviours those of a first
    // start; the set the program has already when there is one. -1 when the name is no program
    // file name or there are kMostProgramSets sets already.
    int add(const std::string& program);
    // A program set goes (the common set stays); the common set is shown when it was shown.
    void remove(int set);

    // The set on screen, and a change of it: the table on screen then holds its cells.
    int shown() const { return shown_; }
    void show(int set);
    // Where the set's cells are now: the table on screen for the set shown.
    ui::Grid& table(int set);
    const ui::Grid& table(int set) const;

    // Which set handles a press that begins while `program` is in front.
    struct Handler {
        int set = kCommon;
        bool ignored = false;  // the program's set ignores the remote: nothing runs
    };
    Handler HandlerOf(const std::string& program, const std::string& button) const;
    // One line of a press: its first line asks which program is in front and chooses; its
    // repeats keep that choice.
    Handler route(const std::string& button, bool newPress, const std::function<std::string()>& programInFront);

    // --- Files: a folder per program set, under the folder of the common set's files --------
    // Reads the sets in `folder` (its Sets\ folder): every sound folder named by a program file
    // name, at most kMostProgramSets, in the order of their names. Returns the names of the
    // folders skipped (damaged, no program file name, beyond the limit). The sets read before
    // are dropped first.
    std::vector<std::string> Load(Files& files, const std::string& folder);
    // Writes every program set into `folder`, each file replaced atomically, and removes the
    // files of the sets removed since the last load or save. Throws KivraError as the binding
    // files do.
    void Save(Files& files, const std::string& folder);
    // Writes every program set into `folder` and nothing else (a copy where the save failed).
    void SaveCopy(Files& files, const std::string& folder) const;
    // Every program set as a save would write it, for telling unsaved changes.
    std::string text() const;

private:
    struct ProgramSet;
    ProgramSet& program(int set);
    const ProgramSet& program(int set) const;
    std::unique_ptr<ui::Grid> emptyTable() const;

    ui::Grid& screen_;
    std::unique_ptr<ui::Grid> commonCells_;  // the common set's cells while another is shown
    std::vector<std::unique_ptr<ProgramSet>> programs_;
    int shown_ = kCommon;
    Handler press_;                      // the choice of the press under way
    std::vector<std::string> removed_;   // folders to clear at the next save
};

}  // namespace kivra
