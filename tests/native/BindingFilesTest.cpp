#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "bindings/BindingFiles.h"
#include "bindings/BindingTable.h"
#include "platform/fake/FakePlatform.h"
#include "toolkit/ErrorReport.h"

namespace kivra {
namespace {

std::string Lines(int count, const std::string& prefix, const std::string& end = "\r\n") {
    std::string text;
    for (int i = 0; i < count; ++i) text += prefix + std::to_string(i) + end;
    return text;
}

std::string Repeat(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

// " Команда WinLIRC" in code page 1251.
const std::string kHeaderBytes = "\x20\xCA\xEE\xEC\xE0\xED\xE4\xE0 WinLIRC";

class BindingFilesTest : public ::testing::Test {
protected:
    BindingFilesTest() {
        // Sentinels show which cells a load leaves alone.
        for (int row = 0; row < kBindingRows; ++row) {
            grid.setCell(row, 0, "old0");
            grid.setCell(row, 1, "old1");
        }
    }
    std::string& buttonsFile() { return fake.files.contents[buttonsPath]; }
    std::string& keyTextsFile() { return fake.files.contents[keyTextsPath]; }
    std::string& holdsFile() { return fake.files.contents[holdsPath]; }
    std::string holdColumn() const {  // one letter a row: O(nce), R(epeat), G(ap), - (none)
        std::string letters;
        for (int row = 0; row < kBindingRows; ++row) {
            const std::string& cell = grid.cell(row, kHoldColumn);
            letters += cell.empty() ? '-' : HoldCaption(HoldFromCaption(cell)) == cell ? "ORG"[int(HoldFromCaption(cell))] : '?';
        }
        return letters;
    }

    fake::FakePlatform fake;
    ui::Grid grid{"StringGrid1", nullptr, {}, kBindingRows, kBindingColumns};
    const std::string buttonsPath = "C:\\Kivra\\LIRCAC.LST";
    const std::string keyTextsPath = "C:\\Kivra\\LIRCHT.LST";
    const std::string holdsPath = "C:\\Kivra\\LIRCHOLD.LST";
};

TEST_F(BindingFilesTest, FortySixLinesLoadTheFirstFortyFive) {
    buttonsFile() = Lines(46, "b");
    keyTextsFile() = Lines(20, "k");
    LoadBindingFiles(fake.files, grid);
    EXPECT_EQ(grid.cell(0, 1), "b0");
    EXPECT_EQ(grid.cell(44, 1), "b44");
    EXPECT_EQ(grid.cell(24, 0), "old0");  // column 0 of the fixed rows is not loaded
    EXPECT_EQ(grid.cell(25, 0), "k0");
    EXPECT_EQ(grid.cell(44, 0), "k19");
}

TEST_F(BindingFilesTest, ThirtyLinesBindRowsUpTo29) {
    buttonsFile() = Lines(30, "b");
    keyTextsFile() = Lines(20, "k");
    LoadBindingFiles(fake.files, grid);
    EXPECT_EQ(grid.cell(29, 1), "b29");
    EXPECT_EQ(grid.cell(29, 0), "k4");
    EXPECT_EQ(grid.cell(30, 1), "old1");
    EXPECT_EQ(grid.cell(30, 0), "old0");
}

TEST_F(BindingFilesTest, ShortKeyTextFileEmptiesTheRemainingKeyTexts) {
    buttonsFile() = Lines(45, "b");
    keyTextsFile() = Lines(3, "k");
    LoadBindingFiles(fake.files, grid);
    EXPECT_EQ(grid.cell(27, 0), "k2");
    EXPECT_EQ(grid.cell(28, 0), "");
    EXPECT_EQ(grid.cell(44, 0), "");
}

TEST_F(BindingFilesTest, LineEnds) {
    struct Case { const char* name; std::string text; std::vector<std::string> rows; };
    const Case cases[] = {
        {"CR LF", "a\r\n\r\nc\r\n", {"a", "", "c"}},
        {"LF only", "a\n\nc\n", {"a", "", "c"}},
        {"CR only", "a\r\rc\r", {"a", "", "c"}},
        {"mixed", "a\n\r\nc\r", {"a", "", "c"}},
        {"unterminated last line", "a\r\n\r\nc", {"a", "", "c"}},
        {"LF CR is two line ends", "a\n\rc\n", {"a", "", "c"}},
    };
    for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{4096}}) {  // a CR LF split between pieces too
        fake.files.pieceSize = pieceSize;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(pieceSize));
            for (int row = 0; row < kBindingRows; ++row) grid.setCell(row, 1, "old1");
            buttonsFile() = c.text;
            keyTextsFile() = "";
            LoadBindingFiles(fake.files, grid);
            for (size_t row = 0; row < c.rows.size(); ++row)
                EXPECT_EQ(grid.cell(static_cast<int>(row), 1), c.rows[row]);
            EXPECT_EQ(grid.cell(static_cast<int>(c.rows.size()), 1), "old1");
        }
    }
}

TEST_F(BindingFilesTest, MissingOrUnreadableFileLoadsNothing) {
    buttonsFile() = Lines(45, "b");
    LoadBindingFiles(fake.files, grid);  // LIRCHT.LST missing
    EXPECT_EQ(grid.cell(1, 1), "old1");

    keyTextsFile() = Lines(20, "k");
    fake.files.unreadable.insert(keyTextsPath);
    LoadBindingFiles(fake.files, grid);
    EXPECT_EQ(grid.cell(1, 1), "old1");
    EXPECT_EQ(grid.cell(25, 0), "old0");
}

TEST_F(BindingFilesTest, LoadDecodesCodePage1251AndCutsVeryLongLines) {
    buttonsFile() = kHeaderBytes + "\r\n\xCA\xED\xEE\xEF\xEA\xE0\r\n" + std::string(5000, 'x') + "\r\nnext\r\n";
    keyTextsFile() = "";
    LoadBindingFiles(fake.files, grid);
    EXPECT_EQ(grid.cell(0, 1), " Команда WinLIRC");
    EXPECT_EQ(grid.cell(1, 1), "Кнопка");
    EXPECT_EQ(grid.cell(2, 1), std::string(4096, 'x'));
    EXPECT_EQ(grid.cell(3, 1), "next");
}

// Files that serve a generated stream of any length, so a test can offer gigabytes without
// holding them; reading one whole is a failure.
class EndlessFiles : public fake::FakeFiles {
public:
    explicit EndlessFiles(fake::CallLog& log) : FakeFiles(log) {}
    std::optional<std::string> read(const std::string& path) override {
        ADD_FAILURE() << path << " read whole";
        return std::nullopt;
    }
    bool readPieces(const std::string& path, const std::function<bool(std::string_view)>& consume) override {
        const auto generated = streams.find(path);
        if (generated == streams.end()) return FakeFiles::readPieces(path, consume);
        const std::string piece = generated->second.piece;
        for (std::uint64_t sent = 0; sent < generated->second.repeat; ++sent) {
            bytesHandedOut += piece.size();
            if (!consume(piece)) return true;
        }
        consume(generated->second.tail);
        return true;
    }
    struct Stream {
        std::string piece;
        std::uint64_t repeat;
        std::string tail;
    };
    std::map<std::string, Stream> streams;
};

// A damaged binding file of any size costs the table's lines: reading stops when they are there,
// and an endless line keeps only its first 4096 bytes.
TEST_F(BindingFilesTest, HugeFilesCostOnlyTheLinesKept) {
    EndlessFiles files(fake.log);
    const std::uint64_t kPieces = 1024;  // 64 MB each
    files.streams[buttonsPath] = {std::string(65536, '\n'), kPieces, ""};
    files.streams[keyTextsPath] = {std::string(65536, 'x'), kPieces, "\r\nsecond\r\n"};
    files.contents[buttonsPath] = files.contents[keyTextsPath] = "";  // they exist
    LoadBindingFiles(files, grid);
    EXPECT_EQ(grid.cell(44, 1), "");
    EXPECT_EQ(grid.cell(25, 0), std::string(4096, 'x'));
    EXPECT_EQ(grid.cell(26, 0), "second");
    EXPECT_EQ(files.bytesHandedOut, 65536u + kPieces * 65536u) << "the line ends after row 44 were not read";
}

// Rows 0 and the categories 2, 6, 11, 15 have no hold behaviour.
constexpr char kFirstStartHolds[] = "-O-OOO-ORRO-OOO-OOOOOOOOORRRRRRRRRRRRRRRRRRRR";
constexpr char kAllGap[] = "-G-GGG-GGGG-GGG-GGGGGGGGGGGGGGGGGGGGGGGGGGGGG";

TEST_F(BindingFilesTest, HoldBehaviours) {
    struct Case {
        const char* name;
        bool buttons, keyTexts;
        std::optional<std::string> holds;
        std::string column;
    };
    const std::string once = Repeat("Once\r\n", 45);
    const Case cases[] = {
        {"a first start: no binding files", false, false, std::nullopt, kFirstStartHolds},
        {"no binding files, a stray hold file", false, false, once, kFirstStartHolds},
        {"files of an earlier version", true, true, std::nullopt, kAllGap},
        {"LIRCHT.LST missing", true, false, std::nullopt, kAllGap},
        {"every row named", true, true, once, "-O-OOO-OOOO-OOO-OOOOOOOOOOOOOOOOOOOOOOOOOOOOO"},
        {"LF ends, unknown words, wrong case, a short file", true, true,
         "x\nRepeat\nOnce\nrepeat\nRepeat \nGap\n\nOnce\r\nRepeat\rOnce",
         "-R-GGG-ORO" + std::string(kAllGap).substr(10)},
        {"binary junk", true, true, std::string("\0\xFF\r\r\nOnce\0\n", 10), kAllGap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.files.contents.clear();
        for (int row = 0; row < kBindingRows; ++row) grid.setCell(row, kHoldColumn, "");
        if (c.buttons) buttonsFile() = Lines(45, "b");
        if (c.keyTexts) keyTextsFile() = Lines(20, "k");
        if (c.holds) holdsFile() = *c.holds;
        LoadBindingFiles(fake.files, grid);
        EXPECT_EQ(holdColumn(), c.column);
    }
}

TEST_F(BindingFilesTest, UnreadableHoldFileLeavesEveryRowOnGapSilently) {
    buttonsFile() = Lines(45, "b");
    keyTextsFile() = Lines(20, "k");
    holdsFile() = Repeat("Once\r\n", 45);
    fake.files.unreadable.insert(holdsPath);
    LoadBindingFiles(fake.files, grid);
    EXPECT_EQ(holdColumn(), kAllGap);
    EXPECT_EQ(grid.cell(1, 1), "b1") << "the bindings still load";
    EXPECT_TRUE(fake.calls("MessageBox").empty());
}

class SaveTest : public BindingFilesTest {
protected:
    SaveTest() {
        for (int row = 0; row < kBindingRows; ++row) {
            grid.setCell(row, 0, "");
            grid.setCell(row, 1, "");
        }
        utils = std::make_unique<KivraUtils>(fake.platform);
        BindingTable(grid, *utils, {}).WriteLabels();
    }
    std::unique_ptr<KivraUtils> utils;
};

TEST_F(SaveTest, UntouchedTableGivesTheHeaderAndEmptyLines) {
    SaveBindingFiles(fake.files, grid);
    EXPECT_EQ(buttonsFile(), kHeaderBytes + "\r\n" + Repeat("\r\n", 44));
    EXPECT_EQ(keyTextsFile(), Repeat("\r\n", 20));
    EXPECT_EQ(keyTextsFile().size(), 40u);
}

TEST_F(SaveTest, OneButtonOnRow14) {
    grid.setCell(14, 1, "POWER");
    SaveBindingFiles(fake.files, grid);
    EXPECT_EQ(buttonsFile(), kHeaderBytes + "\r\n" + Repeat("\r\n", 13) + "POWER\r\n" + Repeat("\r\n", 30));
}

TEST_F(SaveTest, KeyTextsOfUserKeyRowsAndCodePage1251) {
    grid.setCell(25, 0, "Ctrl+Alt+F5");
    grid.setCell(44, 0, "Shift+A");
    grid.setCell(44, 1, "Кнопка");
    grid.setCell(30, 1, "A\rB");  // a line end inside a cell must not shift the rows below
    SaveBindingFiles(fake.files, grid);
    EXPECT_EQ(keyTextsFile(), "Ctrl+Alt+F5\r\n" + Repeat("\r\n", 18) + "Shift+A\r\n");
    EXPECT_NE(buttonsFile().find("\r\nAB\r\n"), std::string::npos);
    EXPECT_EQ(buttonsFile().substr(buttonsFile().size() - 8), "\xCA\xED\xEE\xEF\xEA\xE0\r\n");
}

TEST_F(SaveTest, SaveThenLoadRestoresRows1To44) {
    for (int row = 1; row < kBindingRows; ++row) {
        if (!IsCategoryRow(row)) grid.setCell(row, 1, "Кн" + std::to_string(row));
        if (IsUserKeyRow(row)) grid.setCell(row, 0, "Ctrl+" + std::to_string(row % 10));
    }
    SaveBindingFiles(fake.files, grid);
    ui::Grid loaded{"StringGrid1", nullptr, {}, kBindingRows, kBindingColumns};
    LoadBindingFiles(fake.files, loaded);
    for (int row = 1; row < kBindingRows; ++row) {
        EXPECT_EQ(loaded.cell(row, 1), grid.cell(row, 1)) << row;
        if (IsUserKeyRow(row)) {
            EXPECT_EQ(loaded.cell(row, 0), grid.cell(row, 0)) << row;
        }
    }
}

TEST_F(SaveTest, HoldFileIsWrittenLastAndReadBack) {
    LoadBindingFiles(fake.files, grid);  // a first start
    grid.setCell(21, kHoldColumn, HoldCaption(HoldBehaviour::Gap));
    SaveBindingFiles(fake.files, grid);
    EXPECT_EQ(fake.calls("WriteFile"), (std::vector<std::string>{"WriteFile(C:\\Kivra\\LIRCAC.LST)",
                                                                 "WriteFile(C:\\Kivra\\LIRCHT.LST)",
                                                                 "WriteFile(C:\\Kivra\\LIRCHOLD.LST)"}));
    EXPECT_EQ(holdsFile().substr(0, 28), "\r\nOnce\r\n\r\nOnce\r\nOnce\r\nOnce\r\n");
    // The two files of an earlier version are exactly what they were before the third existed.
    EXPECT_EQ(buttonsFile(), kHeaderBytes + "\r\n" + Repeat("\r\n", 44));
    EXPECT_EQ(keyTextsFile(), Repeat("\r\n", 20));

    ui::Grid loaded{"StringGrid1", nullptr, {}, kBindingRows, kBindingColumns};
    LoadBindingFiles(fake.files, loaded);
    for (int row = 1; row < kBindingRows; ++row) EXPECT_EQ(loaded.cell(row, kHoldColumn), grid.cell(row, kHoldColumn)) << row;
    EXPECT_EQ(loaded.cell(21, kHoldColumn), "По паузе");
    EXPECT_EQ(loaded.cell(8, kHoldColumn), "Повторять");
}

// A long binding is "<button> (долго)" in the table and "<button> long" in LIRCAC.LST; a line
// that only looks like one (blanks in the name, nothing before " long") is kept as it is.
TEST_F(SaveTest, LongBindingsRoundTripAndOtherLinesAreUnchanged) {
    struct Case { const char* cell; const char* line; };
    const Case cases[] = {
        {"OK (долго)", "OK long"},
        {"OK", "OK"},
        {"Кнопка (долго)", "\xCA\xED\xEE\xEF\xEA\xE0 long"},
        {"A B long", "A B long"},          // a name with a blank is no button: not a long cell
        {"A B (долго)", "A B (\xE4\xEE\xEB\xE3\xEE)"},
        {" long", " long"},
        {"OK longer", "OK longer"},
        {"OKlong", "OKlong"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        grid.setCell(14, 1, c.cell);
        SaveBindingFiles(fake.files, grid);
        EXPECT_EQ(buttonsFile(), kHeaderBytes + "\r\n" + Repeat("\r\n", 13) + c.line + "\r\n" + Repeat("\r\n", 30));
        ui::Grid loaded{"StringGrid1", nullptr, {}, kBindingRows, kBindingColumns};
        LoadBindingFiles(fake.files, loaded);
        EXPECT_EQ(loaded.cell(14, 1), c.cell);
        // Saved again unchanged: byte for byte the same file.
        const std::string first = buttonsFile();
        SaveBindingFiles(fake.files, loaded);
        EXPECT_EQ(buttonsFile(), first);
    }
}

// An antivirus, the search indexer or a sync client may hold a file for a moment after it
// was written: its replace fails with a sharing violation. It is tried again every 100 ms
// (the clock moves as the wait would) for about a second before the failure is reported;
// another failure is reported at once.
TEST_F(SaveTest, AFileHeldForAMomentIsTriedAgainForAboutASecond) {
    const std::string buttons = "C:\\Kivra\\LIRCAC.LST";
    struct Case {
        int busyAttempts;
        bool saved;
        std::size_t waits;
    };
    const Case cases[] = {{0, true, 0}, {1, true, 1}, {4, true, 4}, {10, true, 10}, {11, false, 10}, {1000, false, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.busyAttempts);
        fake.log.clear();
        fake.files.contents.clear();
        fake.files.busyAttempts[buttons] = c.busyAttempts;
        const std::uint32_t before = fake.clock.now;
        bool saved = true;
        try {
            SaveBindingFiles(fake.files, grid);
        } catch (const KivraError& error) {
            saved = false;
            EXPECT_EQ(std::string(error.what()).rfind("Cannot create file \"" + buttons + "\". ", 0), 0u);
        }
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(fake.calls("Sleep"), std::vector<std::string>(c.waits, "Sleep(100)"));
        EXPECT_EQ(fake.clock.now - before, 100 * c.waits);
        EXPECT_EQ(fake.files.contents.count(buttons), c.saved ? 1u : 0u);
    }
    fake.log.clear();
    fake.files.busyAttempts.clear();
    fake.files.writeFailures[buttons] = {true, true, "Disk full"};
    EXPECT_THROW(SaveBindingFiles(fake.files, grid), KivraError);
    EXPECT_TRUE(fake.calls("Sleep").empty());
}

TEST_F(SaveTest, FailuresAndTheirMessages) {
    struct Case {
        const char* name;
        std::string failingPath;
        Files::WriteError error;
        std::string message;
        bool keyTextsWritten;
    };
    const Case cases[] = {
        {"LIRCAC.LST not created", "C:\\Kivra\\LIRCAC.LST", {true, true, "Access is denied"},
         "Cannot create file \"C:\\Kivra\\LIRCAC.LST\". Access is denied", false},
        {"LIRCAC.LST not written", "C:\\Kivra\\LIRCAC.LST", {true, false, "Disk full"}, "Stream write error", false},
        {"LIRCHT.LST not created", "C:\\Kivra\\LIRCHT.LST", {true, true, "Access is denied"},
         "Cannot create file \"C:\\Kivra\\LIRCHT.LST\". Access is denied", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.log.clear();
        fake.files.writeFailures.clear();
        fake.files.writeFailures[c.failingPath] = c.error;
        try {
            SaveBindingFiles(fake.files, grid);
            ADD_FAILURE() << "no error reported";
        } catch (const KivraError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
        EXPECT_EQ(fake.calls("WriteFile").size(), c.keyTextsWritten ? 2u : 1u);
        EXPECT_EQ(fake.calls("WriteFile").front(), "WriteFile(C:\\Kivra\\LIRCAC.LST)");
    }
}

}  // namespace
}  // namespace kivra
