#include <gtest/gtest.h>

#include "platform/TextCodec.h"

namespace kivra {

TEST(TextCodec, Cp1251RoundTripsEveryByte) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Cp1251FromUtf8(Utf8FromCp1251(all)), all);
}

TEST(TextCodec, DecodesRussianHeader) {
    // " Команда WinLIRC" as the binding file stores it.
    const std::string bytes = "\x20\xCA\xEE\xEC\xE0\xED\xE4\xE0 WinLIRC";
    EXPECT_EQ(Utf8FromCp1251(bytes), " Команда WinLIRC");
    EXPECT_EQ(Cp1251FromUtf8(" Команда WinLIRC"), bytes);
}

TEST(TextCodec, Utf16RoundTrip) {
    const std::string text = "Режим настройки \xF0\x9F\x98\x80";
    EXPECT_EQ(Utf8FromUtf16(Utf16FromUtf8(text)), text);
    EXPECT_EQ(Utf16FromUtf8("Ж"), u"Ж");
}

// Lone surrogates (Windows' UTF-16 may hold them) survive both ways. A pair written as two
// three-byte sequences is that pair in UTF-16, and comes back in its one spelling, four bytes.
TEST(TextCodec, SurrogatesAloneSurviveAndAPairHasOneSpelling) {
    const std::string lone = "a\xED\xA4\x92" "b\xED\xB5\xA4";  // U+D912 'b' U+DD64
    EXPECT_EQ(Utf16FromUtf8(lone), (std::u16string{u'a', 0xD912, u'b', 0xDD64}));
    EXPECT_EQ(Utf8FromUtf16(Utf16FromUtf8(lone)), lone);
    const std::string pairAsTwo = "\xED\xA4\x92\xED\xB5\xA4";  // U+D912 U+DD64
    EXPECT_EQ(Utf16FromUtf8(pairAsTwo), (std::u16string{0xD912, 0xDD64}));
    EXPECT_EQ(Utf8FromUtf16(Utf16FromUtf8(pairAsTwo)), "\xF1\x94\xA5\xA4");  // U+54964
}

TEST(TextCodec, MalformedUtf8BecomesReplacement) {
    EXPECT_EQ(Cp1251FromUtf8("a\xC3"), "a?");
    EXPECT_EQ(Utf16FromUtf8("\xE0\x80"), u"\uFFFD\uFFFD");
}

}  // namespace kivra
