#include "menu/MenuTree.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/ProfileValues.h"

namespace kivra {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

int ReadCount(const IniDocument& file, const std::string& section) {
    const long long count = ParseProfileInteger(file.value(section, "Subs", "0")).value_or(0);
    return static_cast<int>(std::clamp<long long>(count, 0, kMaxMenuItemsPerSection));
}

bool Described(const IniDocument& file, const std::string& section) {
    for (const char* key : {"Caption", "Command", "Parameters", "Subs"})
        if (file.value(section, key)) return true;
    return false;
}

class TreeReader {
public:
    TreeReader(const IniDocument& file, bool withBeyondCount) : file_(file), withBeyondCount_(withBeyondCount) {}

    void items(const std::string& section, std::vector<MenuEntry>& into, int depth, bool beyondCount) {
        if (depth > kMaxMenuDepth) return;
        const int count = ReadCount(file_, section);
        int i = 1;
        for (; i <= count && read(beyondCount) < kMaxMenuItems; ++i)
            item(section + std::to_string(i), into, depth, beyondCount);
        if (!withBeyondCount_ || beyondCount) return;
        // The sections after the count, as long as they follow one another.
        for (; i <= kMaxMenuItemsPerSection && read(true) < kMaxMenuItems && Described(file_, section + std::to_string(i));
             ++i)
            item(section + std::to_string(i), into, depth, true);
    }

private:
    void item(const std::string& section, std::vector<MenuEntry>& into, int depth, bool beyondCount) {
        ++(beyondCount ? beyondRead_ : read_);
        MenuEntry& entry = into.emplace_back();
        entry.caption = file_.value(section, "Caption", kNoCaption);
        entry.command = file_.value(section, "Command", kNoCommand);
        entry.parameters = file_.value(section, "Parameters", kNoParameters);
        entry.beyondCount = beyondCount;
        items(section, entry.children, depth + 1, beyondCount);
    }

    const IniDocument& file_;
    bool withBeyondCount_;
    int& read(bool beyondCount) { return beyondCount ? beyondRead_ : read_; }
    // Each within the limit: the items the remote shows, and those listed beyond the counts.
    int read_ = 0;
    int beyondRead_ = 0;
};

}  // namespace

MenuEntry* MenuTree::find(const MenuPath& path) {
    return const_cast<MenuEntry*>(static_cast<const MenuTree&>(*this).find(path));
}

const MenuEntry* MenuTree::find(const MenuPath& path) const {
    const std::vector<MenuEntry>* level = &items;
    const MenuEntry* found = nullptr;
    for (const std::size_t index : path) {
        if (index >= level->size()) return nullptr;
        found = &(*level)[index];
        level = &found->children;
    }
    return found;
}

std::vector<MenuEntry>* MenuTree::siblings(const MenuPath& path) {
    if (path.empty()) return nullptr;
    if (path.size() == 1) return &items;
    MenuEntry* parent = find(MenuPath(path.begin(), path.end() - 1));
    return parent ? &parent->children : nullptr;
}

std::size_t MenuTree::size() const {
    std::size_t count = 0;
    const auto walk = [&count](const auto& self, const std::vector<MenuEntry>& level) -> void {
        for (const MenuEntry& entry : level) {
            ++count;
            self(self, entry.children);
        }
    };
    walk(walk, items);
    return count;
}

IniSelection MenuSections() {
    IniSelection wanted;
    wanted.section = [](std::string_view name) {
        return name.size() >= 3 && EqualsIgnoringCase(name.substr(0, 3), "Sub") &&
               std::all_of(name.begin() + 3, name.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    wanted.key = [](std::string_view key) {
        return EqualsIgnoringCase(key, "Caption") || EqualsIgnoringCase(key, "Command") ||
               EqualsIgnoringCase(key, "Parameters") || EqualsIgnoringCase(key, "Subs");
    };
    return wanted;
}

std::string MenuSectionName(const MenuPath& path) {
    std::string name = "Sub";
    for (const std::size_t index : path) name += std::to_string(index + 1);
    return name;
}

MenuTree ReadMenuTree(const IniDocument& file, bool withBeyondCount) {
    MenuTree tree;
    TreeReader(file, withBeyondCount).items("Sub", tree.items, 1, false);
    return tree;
}

}  // namespace kivra
