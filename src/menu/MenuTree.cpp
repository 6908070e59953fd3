#include "menu/MenuTree.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "menu/MenuDocument.h"

namespace kivra {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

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

namespace {

void DropHidden(std::vector<MenuEntry>& level) {
    level.erase(std::remove_if(level.begin(), level.end(), [](const MenuEntry& entry) { return entry.hidden(); }),
                level.end());
    for (MenuEntry& entry : level) DropHidden(entry.children);
}

}  // namespace

MenuTree ReadMenuTree(const IniDocument& file) {
    MenuTree tree = ReadMenuDocument(file.text()).tree;
    DropHidden(tree.items);
    return tree;
}

std::string NotShownReason(const MenuEntry& entry) {
    switch (entry.notShown) {
        case NotShown::No: break;
        case NotShown::BeyondCount: return "Не показан: за пределами счётчика Subs";
        case NotShown::AfterGap: return "Не показан: перед ним пропуск в нумерации";
        case NotShown::Duplicate: return "Не показан: повтор раздела, читается первый";
    }
    return "";
}

}  // namespace kivra
