// The sample files shipped in the release archive (release/), read as the program reads them:
// the menu through the menu loader in code page 1251, the skin through the skin engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "actions/CommandParser.h"
#include "actions/KeyCombination.h"
#include "app/SkinEngine.h"
#include "menu/RemoteMenu.h"
#include "platform/ProfileText.h"
#include "platform/TextCodec.h"
#include "platform/fake/FakePlatform.h"

namespace kivra {
namespace {

std::string SampleBytes(const std::string& name) {
    std::ifstream file(std::string(KIVRA_SOURCE_DIR) + "/release/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

bool EveryLineEndsWithCrLf(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
    return !bytes.empty() && bytes.back() == '\n';
}

// The profile service of a Russian Windows: the file's bytes in code page 1251.
class Cp1251Profile : public Profile {
public:
    explicit Cp1251Profile(std::string bytes) : bytes_(std::move(bytes)) {}
    std::string readString(const std::string&, const std::string&, const std::string&,
                           const std::string& fallback) override {
        return fallback;
    }
    bool writeString(const std::string&, const std::string&, const std::string&, const std::string&) override {
        return false;
    }
    IniDocument readFile(const std::string&, const IniSelection& wanted) override {
        IniReader reader(wanted);
        ProfileTextDecoder decoder(reader, [](std::string_view ansi) { return Utf8FromCp1251(std::string(ansi)); });
        decoder.feed(bytes_);
        decoder.finish();
        return reader.finish();
    }
    FileText readText(const std::string&, std::size_t) override {
        FileText text{FileText::State::Read, {}};
        ProfileTextDecoder decoder([&text](std::string_view part) { text.text.append(part); },
                                   [](std::string_view ansi) { return Utf8FromCp1251(std::string(ansi)); });
        decoder.feed(bytes_);
        decoder.finish();
        return text;
    }

private:
    std::string bytes_;
};

// Each item's section name, e.g. "Sub42"; the same name twice would make two items one.
void CollectSections(const ui::MenuItem& parent, const std::string& section, std::multiset<std::string>& sections) {
    for (std::size_t i = 0; i < parent.items.size(); ++i) {
        const std::string name = section + std::to_string(i + 1);
        sections.insert(name);
        CollectSections(*parent.items[i], name, sections);
    }
}

void CollectLeaves(const ui::MenuItem& parent, std::vector<const ui::MenuItem*>& leaves) {
    for (const auto& item : parent.items) {
        if (item->items.empty() && item->caption != "-") leaves.push_back(item.get());
        CollectLeaves(*item, leaves);
    }
}

TEST(ReleaseSamples, MenuLoadsInCp1251AndEveryItemRunsACommand) {
    const std::string bytes = SampleBytes("Kivra.mnu");
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(EveryLineEndsWithCrLf(bytes));
    ASSERT_NE(static_cast<unsigned char>(bytes[0]), 0xEF) << "no byte-order mark: Notepad's ANSI";

    Cp1251Profile profile(bytes);
    ui::PopupMenu popup("PopupMenu1");
    ui::TreeView tree("sTreeView1", nullptr, {});
    RemoteMenu menu(profile, popup, tree, [](const std::string&, const std::string&) {});
    menu.FillTree("Kivra.mnu");

    ASSERT_GE(popup.root.items.size(), 5u);
    EXPECT_EQ(popup.root.items[0]->caption, "&Мой компьютер") << "Russian captions decoded";
    std::multiset<std::string> sections;
    CollectSections(popup.root, "Sub", sections);
    EXPECT_EQ(sections.size(), menu.table().size());
    EXPECT_EQ(std::set<std::string>(sections.begin(), sections.end()).size(), sections.size())
        << "no two items read the same section";

    std::vector<const ui::MenuItem*> leaves;
    CollectLeaves(popup.root, leaves);
    std::set<std::string> commands;
    for (const ui::MenuItem* leaf : leaves) {
        const TMItem& entry = menu.table().at(static_cast<std::size_t>(leaf->tag));
        commands.insert(entry.Command);
        fake::FakePlatform fake;
        KivraUtils utils{fake.platform};
        MenuCommands(utils, 3).CommandParser(entry.Command, entry.Parameters);
        EXPECT_FALSE(fake.log.empty()) << leaf->caption << ": " << entry.Command << " " << entry.Parameters;
        if (entry.Command == "SENDKEY") {
            EXPECT_NE(VirtualKeyOfName(KeyNameOf(entry.Parameters)), 0u) << entry.Parameters << " types a key";
        }
    }
    for (const char* wanted : {"EXPLORER", "MYCOMP", "VOLUMEUP", "VOLUMEDOWN", "CDDOOR", "SCREENSAVER", "SENDKEY"})
        EXPECT_EQ(commands.count(wanted), 1u) << wanted;
}

TEST(ReleaseSamples, SkinIsFoundAndChosenByTheSkinEngineWithEveryColourItsOwn) {
    const std::string bytes = SampleBytes("Cinema.skin");
    const std::optional<ui::ColorScheme> scheme = ParseSkinFile(bytes);
    ASSERT_TRUE(scheme.has_value());
    // A key that was not read would keep the first built-in skin's colour.
    const ui::ColorScheme& classic = BuiltInSkins().front().scheme;
    EXPECT_NE(scheme->face, classic.face);
    EXPECT_NE(scheme->text, classic.text);
    EXPECT_NE(scheme->field, classic.field);
    EXPECT_NE(scheme->fieldText, classic.fieldText);
    EXPECT_NE(scheme->accent, classic.accent);
    EXPECT_NE(scheme->accentText, classic.accentText);

    fake::FakePlatform fake;
    fake.files.contents["C:\\Kivra\\Cinema.skin"] = bytes;
    SkinEngine engine(fake.files, [](const std::string&) { return std::vector<std::string>{"Kivra.exe", "Cinema.skin"}; });
    engine.setDirectory("C:\\Kivra");
    const SkinList list = engine.listSkins();
    EXPECT_EQ(std::count(list.names.begin(), list.names.end(), "Cinema"), 1);
    engine.setName("Cinema");
    EXPECT_EQ(engine.name(), "Cinema");
}

}  // namespace
}  // namespace kivra
