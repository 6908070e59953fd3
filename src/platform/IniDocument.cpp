#include "platform/IniDocument.h"

#include <algorithm>
#include <utility>

namespace kivra {
namespace {

constexpr std::size_t kLongestValue = 2047;  // characters, as the service's callers receive them

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), LowerAscii);
    return lower;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// At most kLongestValue characters, never ending inside one.
std::string CutToLongestValue(std::string_view text) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const bool starts = (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
        if (starts && characters++ == kLongestValue) return std::string(text.substr(0, at));
    }
    return std::string(text);
}

}  // namespace

IniDocument IniDocument::Parse(std::string_view text) {
    IniReader reader;
    reader.feed(text);
    return reader.finish();
}

IniReader::IniReader(IniSelection wanted) : wanted_(std::move(wanted)) {}

void IniReader::feed(std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view part = text.substr(0, end);
        if (pending_.size() < kLongestLine) pending_.append(part.substr(0, kLongestLine - pending_.size()));
        if (end == std::string_view::npos) return;
        takeLine(pending_);
        pending_.clear();
        text.remove_prefix(end + 1);
    }
}

IniDocument IniReader::finish() {
    if (!pending_.empty()) takeLine(pending_);
    pending_.clear();
    return std::move(document_);
}

void IniReader::takeLine(std::string_view text) {
    const std::string_view line = Trim(text);
    if (!line.empty() && line.front() == '[') {
        const std::size_t close = line.find(']');
        const std::string_view name = Trim(line.substr(1, close == std::string_view::npos ? close : close - 1));
        keeping_ = !wanted_.section || wanted_.section(name);
        if (keeping_ && selective() && document_.find(name)) keeping_ = false;
        if (keeping_) document_.addSection(name);
        return;
    }
    const std::size_t equals = line.find('=');
    if (!keeping_ || equals == line.npos) return;
    const std::string_view key = Trim(line.substr(0, equals));
    if (wanted_.key && !wanted_.key(key)) return;
    std::vector<IniDocument::Entry>& entries = document_.sections_.back().entries;
    if (selective() && std::any_of(entries.begin(), entries.end(),
                                   [&](const IniDocument::Entry& kept) { return SameIgnoringCase(kept.key, key); }))
        return;
    entries.push_back(IniDocument::Entry{std::string(key), std::string(line.substr(equals + 1))});
}

IniDocument::Section& IniDocument::addSection(std::string_view name) {
    index_.try_emplace(Lower(name), sections_.size());
    return sections_.emplace_back(Section{std::string(name), {}});
}

const IniDocument::Section* IniDocument::find(std::string_view name) const {
    const auto found = index_.find(Lower(name));
    return found == index_.end() ? nullptr : &sections_[found->second];
}

std::optional<std::string> IniDocument::value(std::string_view section, std::string_view key) const {
    const Section* holder = find(section);
    if (!holder) return std::nullopt;
    for (const Entry& entry : holder->entries) {
        if (!SameIgnoringCase(entry.key, key)) continue;
        std::string_view value = Trim(entry.value);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return CutToLongestValue(value);
    }
    return std::nullopt;
}

void IniDocument::set(std::string_view section, std::string_view key, std::string_view value) {
    const auto found = index_.find(Lower(section));
    Section& holder = found != index_.end() ? sections_[found->second] : addSection(section);
    const auto entry = std::find_if(holder.entries.begin(), holder.entries.end(),
                                    [&](const Entry& candidate) { return SameIgnoringCase(candidate.key, key); });
    if (entry == holder.entries.end())
        holder.entries.push_back(Entry{std::string(key), std::string(value)});
    else
        entry->value = value;
}

std::string IniDocument::text() const {
    std::string out;
    for (const Section& section : sections_) {
        out += "[" + section.name + "]\r\n";
        for (const Entry& entry : section.entries) out += entry.key + "=" + entry.value + "\r\n";
    }
    return out;
}

}  // namespace kivra
