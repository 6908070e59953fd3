#include "menu/MenuDocument.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "platform/ProfileValues.h"

namespace kivra {

namespace {

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "Sub" and digits, whatever the letter case: the name of the root or of an item.
bool ItemLikeName(std::string_view name) {
    return name.size() > 3 && LowerName(name.substr(0, 3)) == "sub" &&
           std::all_of(name.begin() + 3, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Not a key line: a comment, or text the profile service skips.
bool CommentLine(std::string_view line) {
    const std::string_view text = Trim(line);
    return !text.empty() && (text.front() == ';' || text.front() == '#' || text.find('=') == std::string_view::npos);
}

// The comments at the end of a section's lines, from the first of them; the blank lines before
// them stay where they are, between the sections.
std::vector<std::string> TakeLead(std::vector<std::string>& lines) {
    std::size_t begin = lines.size();
    while (begin > 0 && (Trim(lines[begin - 1]).empty() || CommentLine(lines[begin - 1]))) --begin;
    while (begin < lines.size() && Trim(lines[begin]).empty()) ++begin;
    std::vector<std::string> lead(lines.begin() + static_cast<std::ptrdiff_t>(begin), lines.end());
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(begin), lines.end());
    return lead;
}

class DocumentReader {
public:
    explicit DocumentReader(MenuDocument& document) : document_(document), used_(document.source.sections.size()) {
        const auto& sections = document_.source.sections;
        for (std::size_t i = 0; i < sections.size(); ++i) first_.try_emplace(LowerName(sections[i].name), static_cast<int>(i));
    }

    void read() {
        const int root = find("Sub");
        if (root >= 0) mark(root);
        items("Sub", document_.tree.items, 1, shownRead_);
        MenuPath path;
        nameAll("Sub", document_.tree.items, path);
        placeLeftovers();
        sortAndClassify(document_.tree.items);
    }

private:
    int find(const std::string& name) const {
        const auto found = first_.find(LowerName(name));
        return found == first_.end() ? -1 : found->second;
    }

    void mark(int section) {
        used_[static_cast<std::size_t>(section)] = true;
        document_.source.sections[static_cast<std::size_t>(section)].item = true;
    }

    // The items at the count of the section named `name`, as the remote reads them.
    void items(const std::string& name, std::vector<MenuEntry>& into, int depth, int& read) {
        if (depth > kMaxMenuDepth) return;
        const int holder = find(name);
        const int count = holder < 0 ? 0 : MenuCount(document_.source.values(static_cast<std::size_t>(holder)), "s");
        for (int i = 1; i <= count && read < kMaxMenuItems; ++i) {
            ++read;
            const std::string itemName = name + std::to_string(i);
            MenuEntry& entry = into.emplace_back();
            fill(entry, find(itemName));
            entry.number = i;
            items(itemName, entry.children, depth + 1, read);
        }
    }

    void fill(MenuEntry& entry, int section) {
        entry.section = section;
        if (section < 0) return;
        mark(section);
        const IniDocument values = document_.source.values(static_cast<std::size_t>(section));
        entry.caption = values.value("s", "Caption", kNoCaption);
        entry.command = values.value("s", "Command", kNoCommand);
        entry.parameters = values.value("s", "Parameters", kNoParameters);
    }

    // Every item's section name, for the sections the remote leaves to find their holder.
    void nameAll(const std::string& name, const std::vector<MenuEntry>& level, MenuPath& path) {
        for (std::size_t i = 0; i < level.size(); ++i) {
            path.push_back(i);
            const std::string itemName = name + std::to_string(i + 1);
            placed_.try_emplace(LowerName(itemName), path);
            nameAll(itemName, level[i].children, path);
            path.pop_back();
        }
    }

    void placeLeftovers() {
        const auto& sections = document_.source.sections;
        std::vector<int> leftovers;
        for (std::size_t i = 0; i < sections.size(); ++i)
            if (!used_[i] && ItemLikeName(sections[i].name)) leftovers.push_back(static_cast<int>(i));
        // Holders before what they hold: a shorter name first.
        std::stable_sort(leftovers.begin(), leftovers.end(), [&](int a, int b) {
            return sections[static_cast<std::size_t>(a)].name.size() < sections[static_cast<std::size_t>(b)].name.size();
        });
        for (const int section : leftovers)
            if (!used_[static_cast<std::size_t>(section)] && hiddenRead_ < kMaxMenuItems) place(section);
    }

    void place(int section) {
        const std::string name = document_.source.sections[static_cast<std::size_t>(section)].name;
        for (std::size_t length = name.size() - 1; length >= 3; --length) {
            const std::string_view number = std::string_view(name).substr(length);
            if (number.front() == '0' || number.size() > 4) continue;
            const int value = std::stoi(std::string(number));
            if (value > kMaxMenuItemsPerSection) continue;
            const std::string holder = LowerName(name.substr(0, length));
            MenuPath path;
            if (holder != "sub") {
                const auto found = placed_.find(holder);
                if (found == placed_.end()) continue;
                path = found->second;
            }
            if (path.size() >= static_cast<std::size_t>(kMaxMenuDepth)) return;  // too deep: kept as it is
            std::vector<MenuEntry>& level = path.empty() ? document_.tree.items : document_.tree.find(path)->children;
            ++hiddenRead_;
            MenuEntry& entry = level.emplace_back();
            fill(entry, section);
            entry.number = value;
            const bool duplicate = find(name) != section;
            entry.notShown = duplicate ? NotShown::Duplicate : NotShown::BeyondCount;
            path.push_back(level.size() - 1);
            if (duplicate) return;
            placed_.try_emplace(LowerName(name), path);
            items(name, entry.children, static_cast<int>(path.size()) + 1, hiddenRead_);
            nameAll(name, document_.tree.find(path)->children, path);
            return;
        }
    }

    // The shown items keep their order; the others follow by number, the second sections of a
    // taken name last. After a missing number every later one is after a gap.
    static void sortAndClassify(std::vector<MenuEntry>& level) {
        const auto hiddenBegin = std::stable_partition(level.begin(), level.end(), [](const MenuEntry& e) { return !e.hidden(); });
        std::stable_sort(hiddenBegin, level.end(), [](const MenuEntry& a, const MenuEntry& b) {
            const bool aDuplicate = a.notShown == NotShown::Duplicate, bDuplicate = b.notShown == NotShown::Duplicate;
            if (aDuplicate != bDuplicate) return bDuplicate;
            return aDuplicate ? a.section < b.section : a.number < b.number;
        });
        int expected = static_cast<int>(hiddenBegin - level.begin()) + 1;
        bool gap = false;
        for (auto entry = hiddenBegin; entry != level.end() && entry->notShown != NotShown::Duplicate; ++entry) {
            gap = gap || entry->number != expected;
            entry->notShown = gap ? NotShown::AfterGap : NotShown::BeyondCount;
            expected = entry->number + 1;
        }
        for (MenuEntry& entry : level) sortAndClassify(entry.children);
    }

    MenuDocument& document_;
    std::vector<bool> used_;
    std::unordered_map<std::string, int> first_;        // lower-case name -> its first section
    std::unordered_map<std::string, MenuPath> placed_;  // lower-case name -> the item read from it
    // Each within the limit: the items the remote shows, and the others.
    int shownRead_ = 0;
    int hiddenRead_ = 0;
};

}  // namespace

std::string LowerName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

int MenuCount(const IniDocument& values, std::string_view section) {
    const long long count = ParseProfileInteger(values.value(section, "Subs", "0")).value_or(0);
    return static_cast<int>(std::clamp<long long>(count, 0, kMaxMenuItemsPerSection));
}

MenuSource MenuSource::Parse(std::string_view text) {
    MenuSource source;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        const std::string_view trimmed = Trim(line);
        if (!trimmed.empty() && trimmed.front() == '[') {
            const std::size_t close = trimmed.find(']');
            const std::string_view name = Trim(trimmed.substr(1, close == std::string_view::npos ? close : close - 1));
            Section section{{}, std::string(line), std::string(name), {}, false};
            if (!source.sections.empty()) section.lead = TakeLead(source.sections.back().lines);
            source.sections.push_back(std::move(section));
        } else {
            (source.sections.empty() ? source.preamble : source.sections.back().lines).emplace_back(line);
        }
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1));
    }
    return source;
}

IniDocument MenuSource::values(std::size_t section) const {
    std::string text = "[s]\n";
    for (const std::string& line : sections[section].lines) {
        text += line;
        text += '\n';
    }
    return IniDocument::Parse(text);
}

MenuDocument ReadMenuDocument(std::string_view text) {
    MenuDocument document{MenuSource::Parse(text), {}};
    DocumentReader(document).read();
    return document;
}

}  // namespace kivra
