#include "menu/MenuFile.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>

#include "platform/TextCodec.h"

namespace kivra {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The profile service takes the blanks around a value and one pair of quotes: a value that
// would lose either is written inside quotes, which go and leave it whole.
std::string Quoted(const std::string& value) {
    const bool blankEnds = !value.empty() && (Blank(value.front()) || Blank(value.back()));
    const bool quoteEnds = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                           value.back() == value.front();
    return blankEnds || quoteEnds ? "\"" + value + "\"" : value;
}

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Where each item goes in the file, depth first.
struct Placed {
    const MenuEntry* entry;
    MenuPath path;
    std::string name;            // its section's name
    bool keptDuplicate = false;  // a second section of a taken name, left where the remote skips it
};

std::size_t ShownCount(const std::vector<MenuEntry>& level) {
    return static_cast<std::size_t>(
        std::count_if(level.begin(), level.end(), [](const MenuEntry& entry) { return !entry.hidden(); }));
}

// The shown items take the numbers from 1; an item the remote does not show keeps its number
// while it still comes after the numbers before it, else takes the next one. A second section
// of a taken name keeps its name while the first section of that name comes before it in the
// file and only others of its kind follow it; else it is numbered like the rest.
class Layout {
public:
    Layout(const MenuTree& tree, const MenuSource& source) : source_(source) {
        MenuPath path;
        walk(tree.items, "Sub", path, nullptr);
        std::unordered_map<std::string, int> earliest;  // lower-case name -> its first section from the file
        for (const Placed& placed : placed_) {
            if (placed.keptDuplicate || placed.entry->section < 0) continue;
            const auto [at, added] = earliest.try_emplace(LowerName(placed.name), placed.entry->section);
            if (!added) at->second = std::min(at->second, placed.entry->section);
        }
        placed_.clear();
        walk(tree.items, "Sub", path, &earliest);
    }
    const std::vector<Placed>& placed() const { return placed_; }

private:
    void walk(const std::vector<MenuEntry>& level, const std::string& holder, MenuPath& path,
              const std::unordered_map<std::string, int>* earliest) {
        int shown = 0;
        int last = static_cast<int>(ShownCount(level));
        for (std::size_t i = 0; i < level.size(); ++i) {
            const MenuEntry& entry = level[i];
            path.push_back(i);
            Placed placed{&entry, path, "", false};
            if (!entry.hidden()) {
                placed.name = holder + std::to_string(++shown);
            } else if (keepsDuplicate(level, i, earliest)) {
                placed.name = source_.sections[static_cast<std::size_t>(entry.section)].name;
                placed.keptDuplicate = true;
            } else {
                const bool keepsNumber =
                    entry.section >= 0 && entry.notShown != NotShown::Duplicate && entry.number > last;
                last = keepsNumber ? entry.number : last + 1;
                placed.name = holder + std::to_string(last);
            }
            const std::string name = placed.name;
            placed_.push_back(std::move(placed));
            walk(entry.children, name, path, earliest);
            path.pop_back();
        }
    }

    bool keepsDuplicate(const std::vector<MenuEntry>& level, std::size_t i,
                        const std::unordered_map<std::string, int>* earliest) const {
        const MenuEntry& entry = level[i];
        if (entry.notShown != NotShown::Duplicate || entry.section < 0) return false;
        for (std::size_t after = i + 1; after < level.size(); ++after)
            if (level[after].notShown != NotShown::Duplicate) return false;
        if (!earliest) return true;
        const auto first = earliest->find(LowerName(source_.sections[static_cast<std::size_t>(entry.section)].name));
        return first != earliest->end() && first->second < entry.section;
    }

    const MenuSource& source_;
    std::vector<Placed> placed_;
};

// One of the four keys in a section's lines: the first line of that key is the one read.
// wanted: the line's new text; nullopt leaves the key out (a later line of the same key, which
// would then be read, gets the fallback instead).
void EditKey(std::vector<std::string>& lines, std::string_view key, const std::optional<std::string>& wanted,
             const std::string& fallback) {
    const auto keyOf = [](std::string_view line) -> std::optional<std::string_view> {
        const std::string_view text = TrimBlanks(line);
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        return TrimBlanks(text.substr(0, equals));
    };
    const auto isKey = [&](std::size_t i) {
        const auto found = keyOf(lines[i]);
        return found && LowerName(*found) == LowerName(key);
    };
    std::size_t at = 0;
    while (at < lines.size() && !isKey(at)) ++at;
    if (at == lines.size()) {
        if (!wanted) return;
        std::size_t end = lines.size();
        while (end > 0 && TrimBlanks(lines[end - 1]).empty()) --end;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(end), std::string(key) + "=" + *wanted);
        return;
    }
    const std::string spelling(*keyOf(lines[at]));
    bool later = false;
    for (std::size_t i = at + 1; i < lines.size(); ++i) later = later || isKey(i);
    if (wanted)
        lines[at] = spelling + "=" + *wanted;
    else if (later)
        lines[at] = spelling + "=" + fallback;
    else
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
}

// An item whose section would say nothing: every key at its missing value, no count. Items
// the file counts but does not describe are such; their hidden children have sections of their
// own.
bool Phantom(const MenuEntry& entry) {
    return entry.caption == kNoCaption && entry.command == kNoCommand && entry.parameters == kNoParameters &&
           ShownCount(entry.children) == 0;
}

class Writer {
public:
    Writer(const MenuTree& tree, const MenuSource& source) : tree_(tree), source_(source), layout_(tree, source) {}

    std::string text() {
        for (const std::string& line : source_.preamble) put(line);
        const auto& sections = source_.sections;
        int root = -1;
        for (std::size_t s = 0; s < sections.size() && root < 0; ++s)
            if (sections[s].item && LowerName(sections[s].name) == "sub") root = static_cast<int>(s);
        // Which item writes which section, and the new sections after each.
        std::vector<const Placed*> owner(sections.size(), nullptr);
        std::map<int, std::vector<const Placed*>> after;
        int anchor = root;
        for (const Placed& placed : layout_.placed()) {
            const int s = placed.entry->section;
            if (s >= 0 && sections[static_cast<std::size_t>(s)].item && !owner[static_cast<std::size_t>(s)]) {
                owner[static_cast<std::size_t>(s)] = &placed;
                anchor = s;
            } else if (!Phantom(*placed.entry)) {
                after[anchor].push_back(&placed);
            }
        }
        for (std::size_t s = 0; s < sections.size(); ++s) {
            const int index = static_cast<int>(s);
            if (index == root) {
                for (const std::string& line : sections[s].lead) put(line);
                put(sections[s].header);
                std::vector<std::string> lines = sections[s].lines;
                editCount(lines, source_.values(s), ShownCount(tree_.items));
                for (const std::string& line : lines) put(line);
            } else if (!sections[s].item) {
                for (const std::string& line : sections[s].lead) put(line);
                put(sections[s].header);
                for (const std::string& line : sections[s].lines) put(line);
                continue;
            } else if (owner[s]) {
                putSection(*owner[s], sections[s], source_.values(s));
            } else {
                continue;  // its item was deleted
            }
            putNew(after[index]);
        }
        if (root < 0) {
            const std::size_t shown = ShownCount(tree_.items);
            if (shown > 0) {
                putBlankLine();
                put("[Sub]");
                put("Subs=" + std::to_string(shown));
                put("");
            }
            putNew(after[-1]);
        }
        return out_;
    }

private:
    void put(std::string_view line) {
        out_.append(line);
        out_ += "\r\n";
        lastBlank_ = TrimBlanks(line).empty();
    }
    void putBlankLine() {
        if (!out_.empty() && !lastBlank_) put("");
    }

    static void editText(std::vector<std::string>& lines, const IniDocument& was, const char* key,
                         const std::string& value, const char* fallback) {
        if (was.value("s", key, fallback) == value) return;
        EditKey(lines, key, value == fallback ? std::nullopt : std::optional<std::string>(Quoted(value)), fallback);
    }
    static void editCount(std::vector<std::string>& lines, const IniDocument& was, std::size_t count) {
        if (MenuCount(was, "s") == static_cast<int>(count)) return;
        EditKey(lines, "Subs", count == 0 ? std::nullopt : std::optional<std::string>(std::to_string(count)), "0");
    }

    void putSection(const Placed& placed, const MenuSource::Section& section, const IniDocument& was) {
        for (const std::string& line : section.lead) put(line);
        put(LowerName(placed.name) == LowerName(section.name) ? section.header : "[" + placed.name + "]");
        std::vector<std::string> lines = section.lines;
        const MenuEntry& entry = *placed.entry;
        editText(lines, was, "Caption", entry.caption, kNoCaption);
        editText(lines, was, "Command", entry.command, kNoCommand);
        editText(lines, was, "Parameters", entry.parameters, kNoParameters);
        // Nothing reads the count of a section the remote skips: it stays as written.
        if (!placed.keptDuplicate) editCount(lines, was, ShownCount(entry.children));
        for (const std::string& line : lines) put(line);
    }

    void putNew(const std::vector<const Placed*>& placedItems) {
        for (const Placed* placed : placedItems) {
            const MenuEntry& item = *placed->entry;
            putBlankLine();
            put("[" + placed->name + "]");
            put("Caption=" + Quoted(item.caption));
            if (item.command != kNoCommand) put("Command=" + Quoted(item.command));
            if (item.parameters != kNoParameters) put("Parameters=" + Quoted(item.parameters));
            if (const std::size_t shown = ShownCount(item.children); shown > 0) put("Subs=" + std::to_string(shown));
            put("");
        }
    }

    const MenuTree& tree_;
    const MenuSource& source_;
    Layout layout_;
    std::string out_;
    bool lastBlank_ = true;
};

std::string Named(const MenuEntry& item) { return "Пункт «" + item.caption + "»"; }

bool HasLineEnd(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// Section names, each with the first item that takes it; a second item of the same name
// would read the first one's section.
struct SectionWalk {
    const MenuTree& tree;
    std::map<std::string, MenuPath> taken;
    std::optional<MenuProblem> problem;

    void items(const Layout& layout) {
        for (const Placed& placed : layout.placed()) {
            item(*placed.entry, placed.path, placed.name, placed.keptDuplicate);
            if (problem) return;
        }
    }

    void item(const MenuEntry& entry, const MenuPath& path, const std::string& name, bool keptDuplicate) {
        if (HasLineEnd(entry.caption) || HasLineEnd(entry.command) || HasLineEnd(entry.parameters)) {
            problem = MenuProblem{path, Named(entry) + " нельзя сохранить: в его тексте есть перевод строки."};
        } else if (path.size() > static_cast<std::size_t>(kMaxMenuDepth)) {
            problem = MenuProblem{path, Named(entry) + " нельзя сохранить: меню не читается глубже " +
                                            std::to_string(kMaxMenuDepth) + " уровней."};
        } else if (path.back() >= static_cast<std::size_t>(kMaxMenuItemsPerSection)) {
            problem = MenuProblem{path, Named(entry) + " нельзя сохранить: в одном подменю читается не больше " +
                                            std::to_string(kMaxMenuItemsPerSection) + " пунктов."};
        } else if (!keptDuplicate) {
            const auto [at, added] = taken.try_emplace(LowerName(name), path);
            if (!added)
                problem = MenuProblem{
                    path, Named(entry) + " нельзя сохранить: его раздел " + name + " в файле меню совпадает с разделом пункта «" +
                              tree.find(at->second)->caption +
                              "», так бывает в подменю из десяти и более пунктов, перенесите часть пунктов в другое подменю."};
        }
    }
};

// The first item, depth first, that differs between the two trees.
std::optional<MenuPath> FirstDifference(const std::vector<MenuEntry>& meant, const std::vector<MenuEntry>& read,
                                        MenuPath& path) {
    for (std::size_t i = 0; i < meant.size(); ++i) {
        path.push_back(i);
        if (i >= read.size() || meant[i].caption != read[i].caption || meant[i].command != read[i].command ||
            meant[i].parameters != read[i].parameters || meant[i].hidden() != read[i].hidden())
            return path;
        if (auto below = FirstDifference(meant[i].children, read[i].children, path)) return below;
        if (meant[i].children.size() < read[i].children.size()) return path;
        path.pop_back();
    }
    return std::nullopt;
}

}  // namespace

std::string MenuFileText(const MenuTree& tree, const MenuSource& source) { return Writer(tree, source).text(); }

std::string MenuFileBytes(const MenuTree& tree, const MenuSource& source) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : Utf16FromUtf8(MenuFileText(tree, source))) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

std::optional<MenuProblem> CheckMenuTree(const MenuTree& tree, const MenuSource& source) {
    if (tree.size() > static_cast<std::size_t>(kMaxMenuItems)) {
        MenuPath last{tree.items.size() - 1};
        return MenuProblem{last, "Меню нельзя сохранить: в нём читается не больше " + std::to_string(kMaxMenuItems) +
                                     " пунктов."};
    }
    SectionWalk walk{tree, {}, std::nullopt};
    walk.items(Layout(tree, source));
    if (walk.problem) return walk.problem;

    const MenuTree read = ReadMenuDocument(MenuFileText(tree, source)).tree;
    MenuPath path;
    if (const auto differs = FirstDifference(tree.items, read.items, path))
        return MenuProblem{*differs, Named(*tree.find(*differs)) +
                                         " нельзя сохранить: файл меню прочитал бы его иначе, возможно, его текст длиннее 2047 знаков."};
    if (read.items.size() > tree.items.size()) return MenuProblem{{}, "Меню нельзя сохранить: файл меню прочитался бы иначе."};
    return std::nullopt;
}

std::vector<MenuPath> ItemsNotShown(const MenuTree& tree) {
    std::vector<MenuPath> found;
    MenuPath path;
    const auto walk = [&](const auto& self, const std::vector<MenuEntry>& level) -> void {
        for (std::size_t i = 0; i < level.size(); ++i) {
            path.push_back(i);
            if (level[i].hidden())
                found.push_back(path);
            else
                self(self, level[i].children);
            path.pop_back();
        }
    };
    walk(walk, tree.items);
    return found;
}

}  // namespace kivra
