// An INI file held in memory and read the way the private-profile service reads one: sections
// and keys are found whatever their letter case and the first of two equal names wins; blanks
// around names and values go, and so does one pair of quotes around a value; a value is at most
// 2047 characters. Text is UTF-8; the service's side decodes the file's bytes.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kivra {

// What a reader of an INI file keeps: the sections and keys the predicates accept (names as
// written). An empty predicate accepts every name.
struct IniSelection {
    std::function<bool(std::string_view section)> section;
    std::function<bool(std::string_view key)> key;
};

class IniDocument {
public:
    // Any line ends; lines before the first section and lines without "=" are left out.
    static IniDocument Parse(std::string_view text);

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    std::string value(std::string_view section, std::string_view key, const std::string& fallback) const {
        return value(section, key).value_or(fallback);
    }
    // Replaces the value of the key, or adds the key (and its section) at the end.
    void set(std::string_view section, std::string_view key, std::string_view value);
    // The whole file as the service writes it, with CR LF line ends.
    std::string text() const;

private:
    friend class IniReader;
    struct Entry {
        std::string key, value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    Section& addSection(std::string_view name);
    const Section* find(std::string_view name) const;

    std::vector<Section> sections_;
    // Lower-case name -> the first section of that name: a menu of ten thousand items is ten
    // thousand sections, looked up one by one.
    std::unordered_map<std::string, std::size_t> index_;
};

// Builds an IniDocument from text handed over in pieces, split anywhere. Only the selected
// sections and keys are kept; with a selection, a section or a key met again is skipped (the
// first is the one read), and a line keeps at most kLongestLine bytes. So the reader costs
// what the selection keeps, not what the file holds.
class IniReader {
public:
    static constexpr std::size_t kLongestLine = 16384;  // a value of 2047 characters, quoted, fits
    explicit IniReader(IniSelection wanted = {});
    void feed(std::string_view text);
    IniDocument finish();

private:
    void takeLine(std::string_view line);
    bool selective() const { return wanted_.section || wanted_.key; }

    IniSelection wanted_;
    IniDocument document_;
    std::string pending_;     // the line read so far
    bool keeping_ = false;    // the lines go to the last section of the document
};

}  // namespace kivra
