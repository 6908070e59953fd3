// The in-memory reading of INI files must answer as the profile service does: the menu is read
// through it, the settings through the service, and a user's file must mean the same to both.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/IniDocument.h"
#include "platform/ProfileText.h"
#include "platform/TextCodec.h"

namespace kivra {
namespace {

const char kFile[] =
    "key=before any section\r\n"
    "[Sub]\r\n"
    "Subs=2\n"
    "  [ Sub1 ]  \r"
    "  Caption  =  \"  Quoted  \"  \n"
    "Command='single'\n"
    "Parameters=\"unbalanced\n"
    "no equals sign\n"
    "Empty=\n"
    "Caption=second of the name\n"
    "[SUB1]\n"
    "Command=second section of the name\n"
    "[Sub2\n"
    "Caption=a=b\n";

TEST(IniDocument, AnswersAsTheProfileServiceDoes) {
    const IniDocument menu = IniDocument::Parse(kFile);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;  // nullptr: missing
    } cases[] = {
        {"Sub", "Subs", "2"},
        {"sub", "SUBS", "2"},                         // names whatever their case
        {"Sub1", "Caption", "  Quoted  "},            // blanks around, then one pair of quotes
        {"Sub1", "Command", "single"},
        {"Sub1", "Parameters", "\"unbalanced"},       // a lone quote stays
        {"Sub1", "Empty", ""},                        // present and empty is not missing
        {"Sub1", "no equals sign", nullptr},
        {"Sub2", "Caption", "a=b"},                   // the first "=" divides; "[Sub2" lacks its "]"
        {"Sub", "key", nullptr},                      // lines before the first section count nowhere
        {"Sub3", "Caption", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> value = menu.value(c.section, c.key);
        if (c.expected)
            EXPECT_EQ(value, std::string(c.expected)) << c.section << "/" << c.key;
        else
            EXPECT_FALSE(value) << c.section << "/" << c.key;
    }
}

TEST(IniDocument, TheFirstOfEqualNamesWins) {
    const IniDocument menu = IniDocument::Parse(kFile);
    EXPECT_EQ(menu.value("Sub1", "Caption", "none"), "  Quoted  ");
    EXPECT_EQ(menu.value("Sub1", "Command", "none"), "single") << "the second [SUB1] is not searched";
}

TEST(IniReader, PiecesSplitAnywhereReadAsTheWholeText) {
    const std::string whole = IniDocument::Parse(kFile).text();
    const std::string_view file = kFile;
    for (const std::size_t size : {1, 2, 3, 7}) {
        IniReader reader;
        for (std::size_t at = 0; at < file.size(); at += size) reader.feed(file.substr(at, size));
        EXPECT_EQ(reader.finish().text(), whole) << "pieces of " << size;
    }
}

// A large file costs what the selection keeps: everything else, repeated sections and keys
// (only the first is read) and the tail of an endless line, is dropped as it is read.
TEST(IniReader, SelectionKeepsOnlyWhatItNames) {
    IniSelection wanted;
    wanted.section = [](std::string_view name) { return name.rfind("Sub", 0) == 0; };
    wanted.key = [](std::string_view key) { return key == "Caption"; };
    IniReader reader(wanted);
    reader.feed("[Sub1]\nCaption=first\nCommand=not wanted\n");
    const std::string junk = "[Other]\nCaption=" + std::string(1000, 'j') + "\n";
    const std::string repeats = "Caption=again\n[SUB1]\nCaption=second section\n[Sub1]\n";
    for (int i = 0; i < 20000; ++i) reader.feed(junk + repeats);  // some 20 MB
    reader.feed("[Sub2]\nCaption=");
    for (int i = 0; i < 2000; ++i) reader.feed(std::string(1000, 'x'));  // a line of 2 MB
    reader.feed("\n");
    const IniDocument kept = reader.finish();
    EXPECT_EQ(kept.value("Sub1", "Caption", ""), "first");
    EXPECT_FALSE(kept.value("Sub1", "Command"));
    EXPECT_FALSE(kept.value("Other", "Caption"));
    EXPECT_EQ(kept.value("Sub2", "Caption", "").size(), 2047u);
    EXPECT_LT(kept.text().size(), 20000u);
}

// A file is decoded as it is read; wherever a piece ends (inside a UTF-16 unit, between the
// halves of a surrogate pair, inside a UTF-8 or ANSI character) the text is the same.
TEST(ProfileTextDecoder, AnyPieceBoundaryGivesTheSameText) {
    const std::string caption = "Блокнот \xF0\x9F\x98\x80";  // with a character beyond 16 bits
    const std::u16string wide = Utf16FromUtf8("[Sub1]\r\nCaption=" + caption + "\r\n");
    std::string utf16 = "\xFF\xFE";
    for (const char16_t unit : wide) {
        utf16 += static_cast<char>(unit & 0xFF);
        utf16 += static_cast<char>(unit >> 8);
    }
    struct Case {
        const char* name;
        std::string bytes, caption;
    };
    const Case cases[] = {
        {"UTF-16", utf16, caption},
        {"UTF-8", "\xEF\xBB\xBF[Sub1]\r\nCaption=" + caption + "\r\n", caption},
        {"ANSI", "[Sub1]\r\nCaption=\xC1\xEB\xEE\xEA\xED\xEE\xF2\r\nSubs=1", "Блокнот"},
    };
    for (const Case& c : cases) {
        for (const std::size_t size : {1, 2, 3, 4096}) {
            IniReader reader;
            ProfileTextDecoder decoder(reader, [](std::string_view ansi) { return Utf8FromCp1251(std::string(ansi)); });
            const std::string_view bytes = c.bytes;
            for (std::size_t at = 0; at < bytes.size(); at += size) decoder.feed(bytes.substr(at, size));
            decoder.finish();
            EXPECT_EQ(reader.finish().value("Sub1", "Caption", "none"), c.caption) << c.name << ", pieces of " << size;
        }
    }
}

// A file is read as its user saved it: Notepad's UTF-8 without a mark, a Russian Windows'
// CP1251, UTF-16 and UTF-8 with their marks. The choice is made for the whole file, whichever
// piece holds the first letter beyond ASCII, and wherever the pieces end.
TEST(ProfileTextDecoder, EachFileIsReadInItsOwnEncodingAtEveryPieceBoundary) {
    const std::string ascii = "[Sub]\r\nSubs=1\r\n; " + std::string(40, 'x') + "\r\n[Sub1]\r\nCaption=";
    const std::string caption = "Фильмы \xF0\x9F\x98\x80";
    std::string utf16 = "\xFF\xFE";
    for (const char16_t unit : Utf16FromUtf8(ascii + caption + "\r\n")) {
        utf16 += static_cast<char>(unit & 0xFF);
        utf16 += static_cast<char>(unit >> 8);
    }
    std::string utf16BigEndian = "\xFE\xFF";  // Notepad's "Unicode big endian"
    for (std::size_t i = 2; i + 1 < utf16.size(); i += 2) utf16BigEndian += {utf16[i + 1], utf16[i]};
    struct Case {
        const char* name;
        std::string bytes, caption;
    };
    const Case cases[] = {
        {"UTF-16 big-endian with its mark", utf16BigEndian, caption},
        {"UTF-8 without a mark", ascii + caption + "\r\n", caption},
        {"UTF-8 without a mark, no line end", ascii + caption, caption},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + ascii + caption, caption},
        {"UTF-16 with its mark", utf16, caption},
        {"CP1251", ascii + "\xD4\xE8\xEB\xFC\xEC\xFB\r\n", "Фильмы"},
        // Valid UTF-8 but for its last byte: the whole file is CP1251.
        {"CP1251 that starts like UTF-8", ascii + "\xD0\xA4 \xC0\r\n", "Р¤ А"},
        {"ASCII only", ascii + "Films\r\n", "Films"},
        {"surrogate in UTF-8 form is no UTF-8", ascii + "\xED\xA0\x80", "н\xC2\xA0Ђ"},
        {"overlong form is no UTF-8", ascii + "\xC0\xAF", "АЇ"},
    };
    const auto cp1251 = [](std::string_view ansi) { return Utf8FromCp1251(std::string(ansi)); };
    for (const Case& c : cases) {
        const std::string_view bytes = c.bytes;
        std::vector<std::vector<std::size_t>> splits;  // every single boundary, and small pieces
        for (std::size_t at = 0; at <= bytes.size(); ++at) splits.push_back({at});
        for (const std::size_t size : {1, 2, 3}) {
            std::vector<std::size_t> ends;
            for (std::size_t at = size; at < bytes.size(); at += size) ends.push_back(at);
            splits.push_back(ends);
        }
        for (const std::vector<std::size_t>& ends : splits) {
            const PieceReader pieces = [&](const std::function<bool(std::string_view)>& consume) {
                std::size_t from = 0;
                for (const std::size_t end : ends) {
                    if (!consume(bytes.substr(from, end - from))) return true;
                    from = end;
                }
                consume(bytes.substr(from));
                return true;
            };
            IniReader reader;
            ASSERT_TRUE(ReadProfileText(pieces, reader, cp1251));
            const std::string split = ends.empty() ? "none" : std::to_string(ends.front()) + "+";
            EXPECT_EQ(reader.finish().value("Sub1", "Caption", "none"), c.caption) << c.name << ", split at " << split;
        }
    }
    IniReader reader;
    EXPECT_FALSE(ReadProfileText([](const std::function<bool(std::string_view)>&) { return false; }, reader, cp1251));
}

// A file whose bytes do not decode is no text its writer meant: whoever writes it back must ask
// first. Each of these is still read as far as it goes.
TEST(ProfileTextDecoder, BytesThatDoNotDecodeAreToldApart) {
    const auto utf16 = [](bool big, const std::u16string& text) {
        std::string bytes = big ? "\xFE\xFF" : "\xFF\xFE";
        for (const char16_t unit : text) {
            const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
            bytes += big ? std::string{high, low} : std::string{low, high};
        }
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        bool damaged;
        std::string text;
    } cases[] = {
        {"UTF-16", utf16(false, u"[Sub]\r\nСубы"), false, "[Sub]\r\nСубы"},
        {"UTF-16 big-endian", utf16(true, u"[Sub]\r\nСубы"), false, "[Sub]\r\nСубы"},
        {"UTF-16 with a pair", utf16(false, u"a\xD83D\xDE00"), false, "a\xF0\x9F\x98\x80"},
        {"UTF-16 of an odd length", utf16(false, u"[Sub]") + "x", true, "[Sub]"},
        {"UTF-16 with a lone high half", utf16(false, u"a\xD83D" u"b"), true, "a\xED\xA0\xBD" "b"},
        {"UTF-16 with a lone low half", utf16(true, u"a\xDE00"), true, "a\xED\xB8\x80"},
        {"UTF-8 mark, then CP1251", "\xEF\xBB\xBF[Sub1]\r\nCaption=\xD4\xE8\xEB\xFC\xEC\xFB\r\n", true, ""},
        {"UTF-8 mark, cut inside a character", "\xEF\xBB\xBF" "a\xD0", true, ""},
        {"UTF-16 without its mark", std::string("[\0S\0u\0b\0]\0", 10), true, ""},
        {"CP1251", "Caption=\xD4\xE8\xEB\xFC\xEC\xFB", false, "Caption=Фильмы"},
        {"UTF-8 without a mark", "Caption=Фильмы", false, "Caption=Фильмы"},
        {"empty", "", false, ""},
    };
    for (const Case& c : cases) {
        for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
            const PieceReader pieces = [&](const std::function<bool(std::string_view)>& consume) {
                for (std::size_t at = 0; at < c.bytes.size(); at += piece)
                    if (!consume(std::string_view(c.bytes).substr(at, piece))) break;
                return true;
            };
            const WholeText whole =
                ReadWholeText(pieces, [](std::string_view ansi) { return Utf8FromCp1251(std::string(ansi)); }, 1 << 20);
            EXPECT_TRUE(whole.read) << c.name;
            EXPECT_EQ(whole.damaged, c.damaged) << c.name << ", pieces of " << piece;
            if (!c.text.empty()) {
                EXPECT_EQ(whole.text, c.text) << c.name << ", pieces of " << piece;
            }
        }
    }
    const PieceReader large = [](const std::function<bool(std::string_view)>& consume) {
        for (int i = 0; i < 100 && consume(std::string(1000, 'x')); ++i) {
        }
        return true;
    };
    EXPECT_FALSE(ReadWholeText(large, [](std::string_view ansi) { return std::string(ansi); }, 50000).read)
        << "longer than asked: not read";
}

TEST(IniDocument, LongValuesAreCutTo2047CharactersNeverInsideOne) {
    const std::string cyrillic = "\xD0\xAF";  // one character, two bytes
    std::string many;
    for (int i = 0; i < 3000; ++i) many += cyrillic;
    const IniDocument file = IniDocument::Parse("[S]\nA=" + many + "\nB=" + std::string(2047, 'x') + "\n");
    EXPECT_EQ(file.value("S", "A", ""), many.substr(0, 2047 * cyrillic.size()));
    EXPECT_EQ(file.value("S", "B", "").size(), 2047u);
}

TEST(IniDocument, SetReplacesOrAppendsAndTextWritesItBack) {
    IniDocument file = IniDocument::Parse("[Common]\nPort=1\n");
    file.set("COMMON", "port", "8765");
    file.set("Common", "Path", "C:\\x");
    file.set("Interface", "Skin", "Marine");
    EXPECT_EQ(file.text(), "[Common]\r\nPort=8765\r\nPath=C:\\x\r\n[Interface]\r\nSkin=Marine\r\n");
    EXPECT_EQ(IniDocument::Parse(file.text()).value("interface", "skin", ""), "Marine");
}

}  // namespace
}  // namespace kivra
