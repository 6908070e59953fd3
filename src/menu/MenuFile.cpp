#include "menu/MenuFile.h"

#include <map>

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

void WriteItems(const std::vector<MenuEntry>& items, const std::string& section, std::string& out) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuEntry& item = items[i];
        const std::string name = section + std::to_string(i + 1);
        out += "[" + name + "]\r\n";
        out += "Caption=" + Quoted(item.caption) + "\r\n";
        if (item.command != kNoCommand) out += "Command=" + Quoted(item.command) + "\r\n";
        if (item.parameters != kNoParameters) out += "Parameters=" + Quoted(item.parameters) + "\r\n";
        if (!item.children.empty()) out += "Subs=" + std::to_string(item.children.size()) + "\r\n";
        out += "\r\n";
        WriteItems(item.children, name, out);
    }
}

std::string Named(const MenuEntry& item) { return "Пункт «" + item.caption + "»"; }

bool HasLineEnd(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// Section names, each with the first item that takes it; a second item of the same name
// would read the first one's section.
struct SectionWalk {
    const MenuTree& tree;
    std::map<std::string, MenuPath> taken;
    std::optional<MenuProblem> problem;

    void items(const std::vector<MenuEntry>& level, MenuPath& path) {
        for (std::size_t i = 0; i < level.size() && !problem; ++i) {
            path.push_back(i);
            item(level[i], path);
            if (!problem) items(level[i].children, path);
            path.pop_back();
        }
    }

    void item(const MenuEntry& entry, const MenuPath& path) {
        if (HasLineEnd(entry.caption) || HasLineEnd(entry.command) || HasLineEnd(entry.parameters)) {
            problem = MenuProblem{path, Named(entry) + " нельзя сохранить: в его тексте есть перевод строки."};
        } else if (path.size() > static_cast<std::size_t>(kMaxMenuDepth)) {
            problem = MenuProblem{path, Named(entry) + " нельзя сохранить: меню не читается глубже " +
                                            std::to_string(kMaxMenuDepth) + " уровней."};
        } else if (path.back() >= static_cast<std::size_t>(kMaxMenuItemsPerSection)) {
            problem = MenuProblem{path, Named(entry) + " нельзя сохранить: в одном подменю читается не больше " +
                                            std::to_string(kMaxMenuItemsPerSection) + " пунктов."};
        } else {
            const std::string name = MenuSectionName(path);
            const auto [at, added] = taken.try_emplace(name, path);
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
            meant[i].parameters != read[i].parameters)
            return path;
        if (auto below = FirstDifference(meant[i].children, read[i].children, path)) return below;
        if (meant[i].children.size() < read[i].children.size()) return path;
        path.pop_back();
    }
    return std::nullopt;
}

}  // namespace

std::string MenuFileText(const MenuTree& tree) {
    std::string out = "[Sub]\r\nSubs=" + std::to_string(tree.items.size()) + "\r\n\r\n";
    WriteItems(tree.items, "Sub", out);
    return out;
}

std::string MenuFileBytes(const MenuTree& tree) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : Utf16FromUtf8(MenuFileText(tree))) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

std::optional<MenuProblem> CheckMenuTree(const MenuTree& tree) {
    if (tree.size() > static_cast<std::size_t>(kMaxMenuItems)) {
        MenuPath last{tree.items.size() - 1};
        return MenuProblem{last, "Меню нельзя сохранить: в нём читается не больше " + std::to_string(kMaxMenuItems) +
                                     " пунктов."};
    }
    SectionWalk walk{tree, {}, std::nullopt};
    MenuPath path;
    walk.items(tree.items, path);
    if (walk.problem) return walk.problem;

    const MenuTree read = ReadMenuTree(IniDocument::Parse(MenuFileText(tree)));
    path.clear();
    if (const auto differs = FirstDifference(tree.items, read.items, path))
        return MenuProblem{*differs, Named(*tree.find(*differs)) +
                                         " нельзя сохранить: файл меню прочитал бы его иначе, возможно, его текст длиннее 2047 знаков."};
    if (read.items.size() > tree.items.size()) return MenuProblem{{}, "Меню нельзя сохранить: файл меню прочитался бы иначе."};
    return std::nullopt;
}

std::vector<MenuPath> ItemsBeyondCounts(const MenuTree& tree) {
    std::vector<MenuPath> found;
    MenuPath path;
    const auto walk = [&](const auto& self, const std::vector<MenuEntry>& level) -> void {
        for (std::size_t i = 0; i < level.size(); ++i) {
            path.push_back(i);
            if (level[i].beyondCount)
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
