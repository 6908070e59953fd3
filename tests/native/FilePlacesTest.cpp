// Where each file lives: the settings in the per-user folder with the take-over of an earlier
// version's file, the binding files beside the executable or in the per-user folder, and the
// menu file looked up per user, beside the program, then in the Windows directory.
#include <gtest/gtest.h>

#include "bindings/BindingFiles.h"
#include "bindings/BindingTable.h"
#include "platform/FilePlaces.h"
#include "platform/fake/FakePlatform.h"

namespace kivra {
namespace {

constexpr char kRoaming[] = "C:\\Users\\anna\\AppData\\Roaming\\";
constexpr char kUserFolder[] = "C:\\Users\\anna\\AppData\\Roaming\\Kivra\\";
constexpr char kUserSettings[] = "C:\\Users\\anna\\AppData\\Roaming\\Kivra\\Kivra.ini";
constexpr char kWindowsSettings[] = "C:\\Windows\\Kivra.ini";
constexpr char kVirtualStoreSettings[] = "C:\\Users\\anna\\AppData\\Local\\VirtualStore\\Windows\\Kivra.ini";
constexpr char kProgramFolder[] = "C:\\Program Files\\Kivra\\";

// A user with the usual folders, running the program from kProgramFolder.
void GiveUserFolders(fake::FakeFiles& files) {
    files.roamingAppData = kRoaming;
    files.localAppData = "C:\\Users\\anna\\AppData\\Local\\";
    files.directory = kProgramFolder;
}

class FilePlacesTest : public ::testing::Test {
protected:
    FilePlacesTest() { GiveUserFolders(files); }
    // An old file with its contents and its time of change.
    void Old(const std::string& path, const std::string& text, std::uint64_t time) {
        files.contents[path] = text;
        files.modified[path] = time;
    }

    fake::FakePlatform fake;
    fake::FakeFiles& files = fake.files;
    FilePlaces places{fake.files};
};

TEST_F(FilePlacesTest, OldSettingsAreTakenOverFromTheNewerFileAndLeftAsTheyWere) {
    struct Case {
        const char* name;
        std::optional<std::uint64_t> windowsTime, virtualStoreTime;  // nullopt: no such file
        const char* takenOver;                                       // nullptr: nothing
    };
    const Case cases[] = {
        {"no old file", std::nullopt, std::nullopt, nullptr},
        {"Windows directory only", 5, std::nullopt, "windows"},
        {"VirtualStore only", std::nullopt, 5, "store"},
        {"Windows directory newer", 9, 5, "windows"},
        {"VirtualStore newer", 5, 9, "store"},
        {"same time: the copy an old version saw", 5, 5, "store"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::FakePlatform local;
        GiveUserFolders(local.files);
        auto old = [&](const char* path, const char* text, std::optional<std::uint64_t> time) {
            if (!time) return;
            local.files.contents[path] = text;
            local.files.modified[path] = *time;
        };
        old(kWindowsSettings, "windows", c.windowsTime);
        old(kVirtualStoreSettings, "store", c.virtualStoreTime);
        const auto before = local.files.contents;

        EXPECT_EQ(FilePlaces(local.files).settingsToRead(), kUserSettings);
        if (c.takenOver) {
            EXPECT_EQ(local.files.contents[kUserSettings], c.takenOver);
            EXPECT_EQ(local.files.folders.count(kUserFolder), 1u) << "the folder is made when first needed";
        } else {
            EXPECT_EQ(local.files.contents.count(kUserSettings), 0u);
        }
        for (const auto& [path, text] : before) EXPECT_EQ(local.files.contents[path], text) << path;
        EXPECT_EQ(local.files.contents.size(), before.size() + (c.takenOver ? 1 : 0)) << "nothing else written";
    }
}

TEST_F(FilePlacesTest, APerUserFileIsNeverReplacedByAnOldOne) {
    Old(kUserSettings, "mine", 1);
    Old(kWindowsSettings, "old", 100);
    EXPECT_EQ(places.settingsToRead(), kUserSettings);
    EXPECT_EQ(files.contents[kUserSettings], "mine");
    EXPECT_TRUE(fake.calls("WriteFile").empty());
}

TEST_F(FilePlacesTest, AnOldFileThatCannotBeCopiedIsReadWhereItLies) {
    Old(kWindowsSettings, "old", 1);
    files.readOnlyFolders.insert(kRoaming);  // the per-user folder cannot be made
    EXPECT_EQ(places.settingsToRead(), kWindowsSettings);
    EXPECT_EQ(places.settingsToWrite(), kUserSettings) << "a save still goes to the per-user file, and fails";
    EXPECT_EQ(files.contents.size(), 1u);
}

TEST_F(FilePlacesTest, WithoutAPerUserFolderTheSettingsStayInTheWindowsDirectory) {
    files.roamingAppData.clear();
    Old(kWindowsSettings, "old", 1);
    EXPECT_EQ(places.settingsToRead(), "Kivra.ini");
    EXPECT_EQ(places.settingsToWrite(), "Kivra.ini");
    EXPECT_EQ(places.menuFile("Kivra.mnu"), "Kivra.mnu");
    EXPECT_EQ(places.bindingsFolderToWrite(), kProgramFolder);
}

TEST_F(FilePlacesTest, WritingTheSettingsMakesThePerUserFolder) {
    EXPECT_EQ(places.settingsToWrite(), kUserSettings);
    EXPECT_EQ(files.folders.count(kUserFolder), 1u);
}

TEST_F(FilePlacesTest, BindingFilesLiveBesideAWritableExecutableElsePerUser) {
    struct Case {
        const char* name;
        bool programFolderWritable;
        bool userButtons, userKeyTexts;  // per-user copies present
        const char* readFrom;
        const char* writeTo;
    };
    const Case cases[] = {
        {"portable copy", true, false, false, kProgramFolder, kProgramFolder},
        {"portable copy ignores per-user files", true, true, true, kProgramFolder, kProgramFolder},
        {"read-only, first start: the shipped set", false, false, false, kProgramFolder, kUserFolder},
        {"read-only, saved once", false, true, true, kUserFolder, kUserFolder},
        {"read-only, half a per-user set", false, true, false, kProgramFolder, kUserFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::FakePlatform local;
        GiveUserFolders(local.files);
        if (!c.programFolderWritable) local.files.readOnlyFolders.insert(kProgramFolder);
        if (c.userButtons) local.files.contents[std::string(kUserFolder) + kButtonsFile] = "";
        if (c.userKeyTexts) local.files.contents[std::string(kUserFolder) + kKeyTextsFile] = "";
        FilePlaces localPlaces(local.files);
        EXPECT_EQ(localPlaces.bindingsFolderToRead(), c.readFrom);
        EXPECT_EQ(localPlaces.bindingsFolderToWrite(), c.writeTo);
    }
}

TEST_F(FilePlacesTest, BindingsSavedInAReadOnlyProgramFolderComeBackFromThePerUserFolder) {
    files.readOnlyFolders.insert(kProgramFolder);
    const std::string shipped = std::string(kProgramFolder) + kButtonsFile;
    files.contents[shipped] = " header\r\nSHIPPED\r\n";
    files.contents[std::string(kProgramFolder) + kKeyTextsFile] = "";
    ui::Grid grid{"StringGrid1", nullptr, {}, kBindingRows, kBindingColumns};
    LoadBindingFiles(files, grid);
    EXPECT_EQ(grid.cell(1, 1), "SHIPPED") << "a prepared set beside the program works on the first start";

    grid.setCell(1, 1, "MINE");
    SaveBindingFiles(files, grid);
    EXPECT_EQ(files.contents[shipped], " header\r\nSHIPPED\r\n") << "the shipped set stays as it was";
    EXPECT_EQ(files.contents.count(std::string(kUserFolder) + kKeyTextsFile), 1u);

    ui::Grid again{"StringGrid1", nullptr, {}, kBindingRows, kBindingColumns};
    LoadBindingFiles(files, again);
    EXPECT_EQ(again.cell(1, 1), "MINE");
}

// An earlier version installed in Program Files saved its bindings there; Windows put them in
// the VirtualStore copy of the folder. They are taken over to the per-user folder once, when
// newer than the set shipped beside the program, and never over a per-user set.
TEST_F(FilePlacesTest, BindingsAnEarlierVersionSavedInTheVirtualStoreAreTakenOverOnce) {
    const std::string store = "C:\\Users\\anna\\AppData\\Local\\VirtualStore\\Program Files\\Kivra\\";
    const std::string user = kUserFolder;
    struct Case {
        const char* name;
        std::optional<std::uint64_t> storeTime, besideTime;  // nullopt: no such set
        bool userSet;                                        // a per-user set exists already
        bool keyTextsInStore;                                // LIRCHT.LST in the store too
        const char* readFrom;                                // "user", "beside"
        bool copied;
    };
    const Case cases[] = {
        {"store newer than the shipped set", 9, 5, false, true, "user", true},
        {"store only", 9, std::nullopt, false, true, "user", true},
        {"shipped set newer", 5, 9, false, true, "beside", false},
        {"same time", 5, 5, false, true, "beside", false},
        {"half a set in the store", 9, 5, false, false, "beside", false},
        {"per-user set exists", 9, 5, true, true, "user", false},
        {"no store", std::nullopt, 5, false, true, "beside", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::FakePlatform local;
        GiveUserFolders(local.files);
        local.files.readOnlyFolders.insert(kProgramFolder);
        auto put = [&](const std::string& path, const std::string& text, std::uint64_t time) {
            local.files.contents[path] = text;
            local.files.modified[path] = time;
        };
        if (c.storeTime) {
            put(store + kButtonsFile, "stored buttons", *c.storeTime);
            if (c.keyTextsInStore) put(store + kKeyTextsFile, "stored keys", *c.storeTime);
        }
        if (c.besideTime) {
            put(std::string(kProgramFolder) + kButtonsFile, "shipped buttons", *c.besideTime);
            put(std::string(kProgramFolder) + kKeyTextsFile, "shipped keys", *c.besideTime);
        }
        if (c.userSet) {
            put(user + kButtonsFile, "my buttons", 1);
            put(user + kKeyTextsFile, "my keys", 1);
        }
        const auto before = local.files.contents;

        FilePlaces localPlaces(local.files);
        const std::string readFrom = localPlaces.bindingsFolderToRead();
        EXPECT_EQ(readFrom, std::string(c.readFrom) == "user" ? user : std::string(kProgramFolder));
        if (c.copied) {
            EXPECT_EQ(local.files.contents[user + kButtonsFile], "stored buttons");
            EXPECT_EQ(local.files.contents[user + kKeyTextsFile], "stored keys");
        } else {
            EXPECT_TRUE(local.calls("WriteFile").empty());
        }
        for (const auto& [path, text] : before) EXPECT_EQ(local.files.contents[path], text) << path;

        // Once: the next start reads the per-user set and copies nothing.
        local.log.clear();
        EXPECT_EQ(localPlaces.bindingsFolderToRead(), readFrom);
        EXPECT_TRUE(local.calls("WriteFile").empty());
    }
}

TEST_F(FilePlacesTest, StoredBindingsThatCannotBeCopiedAreReadWhereTheyLie) {
    const std::string store = "C:\\Users\\anna\\AppData\\Local\\VirtualStore\\Program Files\\Kivra\\";
    files.readOnlyFolders.insert(kProgramFolder);
    files.readOnlyFolders.insert(kRoaming);  // the per-user folder cannot be made
    Old(store + kButtonsFile, " header\r\nSTORED\r\n", 9);
    Old(store + kKeyTextsFile, "", 9);
    EXPECT_EQ(places.bindingsFolderToRead(), store);
    ui::Grid grid{"StringGrid1", nullptr, {}, kBindingRows, kBindingColumns};
    LoadBindingFiles(files, grid);
    EXPECT_EQ(grid.cell(1, 1), "STORED");
}

// Per user, then beside the program (where the release unpacks its sample), then the Windows
// directory; the full path shown to the user follows the same order.
TEST_F(FilePlacesTest, ABareMenuNameIsLookedForPerUserThenBesideTheProgramThenInWindows) {
    const std::string perUser = std::string(kUserFolder) + "Kivra.mnu";
    const std::string beside = std::string(kProgramFolder) + "Kivra.mnu";
    EXPECT_EQ(places.menuFile("Kivra.mnu"), "Kivra.mnu") << "in neither folder: the Windows directory";
    EXPECT_EQ(places.menuFilePath("Kivra.mnu"), "C:\\Windows\\Kivra.mnu");

    files.contents[beside] = "[Sub]";
    EXPECT_EQ(places.menuFile("Kivra.mnu"), beside);
    EXPECT_EQ(places.menuFilePath("Kivra.mnu"), beside);

    files.contents[perUser] = "[Sub]";
    EXPECT_EQ(places.menuFile("Kivra.mnu"), perUser) << "the user's own copy comes first";
    EXPECT_EQ(places.menuFilePath("Kivra.mnu"), perUser);
    EXPECT_EQ(places.menuFile("D:\\menus\\Kivra.mnu"), "D:\\menus\\Kivra.mnu") << "a chosen file keeps its path";

    files.contents.erase(perUser);
    files.roamingAppData.clear();
    EXPECT_EQ(places.menuFile("Kivra.mnu"), beside) << "no per-user folder at all";
}

}  // namespace
}  // namespace kivra
