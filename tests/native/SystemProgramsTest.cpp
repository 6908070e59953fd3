#include <gtest/gtest.h>

#include "actions/CommandParser.h"
#include "actions/SystemPrograms.h"
#include "platform/fake/FakePlatform.h"

namespace kivra {
namespace {

// A Windows whose folders hold the usual programs, and a Downloads folder with Kivra.exe and
// programs of the same names planted beside it.
struct PlantedFolder {
    PlantedFolder() {
        fake.files.directory = "C:\\Users\\anna\\Downloads\\";
        for (const char* name : {"explorer.exe", "notepad.exe", "sndvol32.exe", "SndVol.exe", "calc.exe"})
            fake.files.contents[fake.files.directory + name] = "planted";
        for (const char* name : {"notepad.exe", "SndVol.exe", "calc.exe"})
            fake.files.contents[fake.files.systemFolder + name] = "";
        for (const char* name : {"explorer.exe", "notepad.exe", "regedit.exe"})
            fake.files.contents[fake.files.windowsFolder + name] = "";
    }
    fake::FakePlatform fake;
};

TEST(SystemPrograms, ABareNameIsFoundInTheSystemFolderThenTheWindowsDirectory) {
    PlantedFolder f;
    const struct { std::string name, path; } cases[] = {
        {"notepad.exe", "C:\\Windows\\system32\\notepad.exe"},  // in both: the system folder first
        {"explorer.exe", "C:\\Windows\\explorer.exe"},
        {"regedit.exe", "C:\\Windows\\regedit.exe"},
        {"calc", "C:\\Windows\\system32\\calc.exe"},  // ".exe" added to a name without extension
        {"SndVol.exe", "C:\\Windows\\system32\\SndVol.exe"},
        {"sndvol32.exe", ""},                        // only beside Kivra.exe: not the system's
        {"C:\\Tools\\notepad.exe", ""},              // a path is not a bare name
        {".\\notepad.exe", ""},
        {"D:notepad.exe", ""},
        {"http://example.org/", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SystemProgramPath(f.fake.files, c.name), c.path) << c.name;
}

TEST(SystemPrograms, TheVolumeMixerIsTheOneThisWindowsHas) {
    const struct { std::vector<std::string> inSystem; std::string mixer; } cases[] = {
        {{"SndVol.exe"}, "C:\\Windows\\system32\\SndVol.exe"},      // Vista and later
        {{"sndvol32.exe"}, "C:\\Windows\\system32\\sndvol32.exe"},  // XP
        {{"SndVol.exe", "sndvol32.exe"}, "C:\\Windows\\system32\\SndVol.exe"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        PlantedFolder f;
        f.fake.files.contents.erase(f.fake.files.systemFolder + "SndVol.exe");
        for (const std::string& name : c.inSystem) f.fake.files.contents[f.fake.files.systemFolder + name] = "";
        EXPECT_EQ(VolumeMixerPath(f.fake.files), c.mixer) << c.inSystem.size();
    }
}

// Every program Kivra starts by name reaches the shell as a full path in the system's folders:
// the shell never gets the chance to look in the current directory or beside Kivra.exe.
TEST(SystemPrograms, EveryProgramKivraStartsByNameGoesToTheShellByItsFullPath) {
    PlantedFolder f;
    KivraUtils utils(f.fake.platform);
    utils.setApplicationWindow(9);
    utils.setMainWindow(3);
    MenuCommands commands(utils, 3);
    utils.OpenExplorer(7);                                  // row " Проводник"
    utils.OpenVolumeMixer();                                // row "Регулятор громкости"
    commands.CommandParser("EXPLORER", "");
    commands.CommandParser("OPEN", "notepad.exe");          // the sample menu's item
    commands.CommandParser("OPEN", "calc");
    commands.CommandParser("OPEN", "C:\\Games\\game.exe");  // a path stays as written
    EXPECT_EQ(f.fake.calls("ShellExecute"), (std::vector<std::string>{
                                                "ShellExecute(7,\"\",C:\\Windows\\explorer.exe,,,5)",
                                                "ShellExecute(0,\"\",C:\\Windows\\system32\\SndVol.exe,,,1)",
                                                "ShellExecute(3,\"\",C:\\Windows\\explorer.exe,,,5)",
                                                "ShellExecute(9,NULL,C:\\Windows\\system32\\notepad.exe,,,1)",
                                                "ShellExecute(9,NULL,C:\\Windows\\system32\\calc.exe,,,1)",
                                                "ShellExecute(9,NULL,C:\\Games\\game.exe,,,1)",
                                            }));
}

}  // namespace
}  // namespace kivra
