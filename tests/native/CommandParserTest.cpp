#include <gtest/gtest.h>

#include "actions/CommandParser.h"
#include "platform/fake/FakePlatform.h"

namespace kivra {
namespace {

using fake::CallLog;

constexpr WindowHandle kApplicationWindow = 9;
constexpr WindowHandle kMainWindow = 3;
constexpr WindowHandle kNotepad = 42;

struct Fixture {
    Fixture() {
        utils.setApplicationWindow(kApplicationWindow);
        utils.setMainWindow(kMainWindow);
        fake.windows.titles["Notepad"] = kNotepad;
        fake.shell.folders[5] = "C:\\Docs";
        fake.shell.folders[0] = "C:\\Desktop";
        fake.audio.left = fake.audio.right = 40000;
    }
    fake::FakePlatform fake;
    KivraUtils utils{fake.platform};
    MenuCommands commands{utils, kMainWindow};
};

// AllowSetForegroundWindow(ASFW_ANY): a program an item starts may come in front, where the
// shell names no process.
const std::string kLetAnyForward = "AllowSetForegroundWindow(4294967295)";

struct Case {
    std::string command, parameters;
    CallLog expected;
};

void ExpectCalls(const Case& c) {
    Fixture f;
    f.commands.CommandParser(c.command, c.parameters);
    EXPECT_EQ(f.fake.log, c.expected) << "'" << c.command << "' '" << c.parameters << "'";
}

TEST(CommandParser, EveryWordMakesItsPlatformCalls) {
    const Case cases[] = {
        {"OPEN", "C:\\My Files\\a.txt", {"ShellExecute(9,NULL,C:\\My Files\\a.txt,,,1)", kLetAnyForward}},
        {"WINDOWCLOSE", "Notepad", {"FindWindowTitle(Notepad)", "PostMessage(42,16,0,0)"}},
        {"WINDOWMINIMIZE", "Notepad", {"FindWindowTitle(Notepad)", "ShowWindowAsync(42,6)"}},
        {"WINDOWRESTORE", "Notepad", {"FindWindowTitle(Notepad)", "ShowWindowAsync(42,9)", "SetForegroundWindow(42)"}},
        {"SETACTIVEWINDOW", "Notepad", {"FindWindowTitle(Notepad)", "ShowWindowAsync(42,5)", "SetForegroundWindow(42)"}},
        {"VOLUMEUP", "ignored", {"GetVolume", "SetVolume(43275,43275)"}},
        {"VOLUMEDOWN", "", {"GetVolume", "SetVolume(36725,36725)"}},
        {"MUTE", "no parameters", {"SetVolume(0,0)"}},
        {"SCREENSAVER", "", {"SendMessage(9,274,61760,0)"}},
        {"MONITORPOWER", "", {"SendMessage(9,274,61808,1)"}},
        {"MYDOCS", "", {"SpecialFolderPath(3,5)", "ShellExecute(3,\"open\",C:\\Docs,,,5)", kLetAnyForward}},
        {"MYCOMP", "", {"SpecialFolderPath(3,0)", "ShellExecute(3,\"open\",C:\\Desktop,,,5)", kLetAnyForward}},
        {"EXPLORER", "", {"ShellExecute(3,\"\",C:\\Windows\\explorer.exe,,,5)", kLetAnyForward}},
        {"CDDOOR", "", {"mciSendString(Set cdaudio door open wait,3)"}},
        {"SENDKEY", "no parameters", {}},
        {"no command", "no parameters", {}},
        {"", "", {}},
    };
    for (const Case& c : cases) ExpectCalls(c);
}

// The right to come forward goes to the process the shell started, after the start; a start
// that failed passes it to nobody.
TEST(CommandParser, OnlyTheStartedProcessMayComeForward) {
    struct Row {
        std::string command, parameters;
        std::uint32_t processId;
        ShellStart::Outcome outcome;
        std::string allowed;  // "" : none
    };
    const Row rows[] = {
        {"OPEN", "C:\\a.bat", 4321, ShellStart::Outcome::Started, "AllowSetForegroundWindow(4321)"},
        {"OPEN", "C:\\a.bat", 0, ShellStart::Outcome::Started, kLetAnyForward},
        {"OPEN", "C:\\a.bat", 4321, ShellStart::Outcome::NotFound, ""},
        {"OPEN", "C:\\a.bat", 4321, ShellStart::Outcome::Failed, ""},
        {"EXPLORER", "", 4321, ShellStart::Outcome::Started, "AllowSetForegroundWindow(4321)"},
        {"MYDOCS", "", 0, ShellStart::Outcome::Started, kLetAnyForward},
    };
    for (const Row& row : rows) {
        Fixture f;
        f.fake.shell.processId = row.processId;
        for (const char* file : {"C:\\a.bat", "C:\\Windows\\explorer.exe", "C:\\Docs"})
            f.fake.shell.outcomes[file] = row.outcome;
        f.commands.CommandParser(row.command, row.parameters);
        const std::vector<std::string> allowed = f.fake.calls("AllowSetForegroundWindow");
        EXPECT_EQ(allowed, row.allowed.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.allowed})
            << row.command << " " << row.processId;
        if (!allowed.empty()) {
            EXPECT_EQ(f.fake.log.back(), row.allowed) << "after the start: " << row.command;
        }
    }
}

// A 32-bit Kivra on 64-bit Windows finds the system's programs through Sysnative; an elevated
// start goes to a 64-bit service that cannot read that name, and fails as needing elevation or
// as not found. The same program by its System32 path then starts; other failures, and
// programs outside the system folder, are not tried again.
TEST(CommandParser, ASystemProgramTheShellCannotStartThroughSysnativeStartsFromSystem32) {
    const std::string sysnative = "C:\\Windows\\Sysnative\\";
    struct Row {
        std::string parameters;
        ShellStart::Outcome first;
        CallLog starts;
    };
    const std::string taskmgr = "ShellExecute(9,NULL," + sysnative + "taskmgr.exe,,,1)";
    const std::string taskmgr32 = "ShellExecute(9,NULL,C:\\Windows\\System32\\taskmgr.exe,,,1)";
    const Row rows[] = {
        {"taskmgr", ShellStart::Outcome::ElevationRequired, {taskmgr, taskmgr32}},
        {"taskmgr.exe", ShellStart::Outcome::NotFound, {taskmgr, taskmgr32}},
        {"taskmgr", ShellStart::Outcome::Started, {taskmgr}},
        {"taskmgr", ShellStart::Outcome::Failed, {taskmgr}},  // cancelled by the user, say
        {"C:\\Tools\\taskmgr.exe", ShellStart::Outcome::NotFound, {"ShellExecute(9,NULL,C:\\Tools\\taskmgr.exe,,,1)"}},
    };
    for (const Row& row : rows) {
        Fixture f;
        f.fake.files.systemFolder = sysnative;
        f.fake.files.contents[sysnative + "taskmgr.exe"] = "MZ";
        f.fake.shell.outcomes[sysnative + "taskmgr.exe"] = row.first;
        f.fake.shell.outcomes["C:\\Tools\\taskmgr.exe"] = row.first;
        f.commands.CommandParser("OPEN", row.parameters);
        EXPECT_EQ(f.fake.calls("ShellExecute"), row.starts) << row.parameters << " " << static_cast<int>(row.first);
    }

    // Row 7's mixer goes the same way; on 32-bit Windows the system folder is System32 itself,
    // and there is nothing else to try.
    Fixture f;
    f.fake.files.systemFolder = sysnative;
    f.fake.files.contents[sysnative + "SndVol.exe"] = "MZ";
    f.fake.shell.outcomes[sysnative + "SndVol.exe"] = ShellStart::Outcome::NotFound;
    f.utils.OpenVolumeMixer();
    EXPECT_EQ(f.fake.calls("ShellExecute"),
              (CallLog{"ShellExecute(0,\"\"," + sysnative + "SndVol.exe,,,1)",
                       "ShellExecute(0,\"\",C:\\Windows\\System32\\SndVol.exe,,,1)"}));
    Fixture plain;
    plain.fake.files.systemFolder = "C:\\Windows\\system32\\";
    plain.fake.files.contents["C:\\Windows\\system32\\taskmgr.exe"] = "MZ";
    plain.fake.shell.outcomes["C:\\Windows\\system32\\taskmgr.exe"] = ShellStart::Outcome::NotFound;
    plain.commands.CommandParser("OPEN", "taskmgr");
    EXPECT_EQ(plain.fake.calls("ShellExecute").size(), 1u);
}

TEST(CommandParser, WordsIgnoreAsciiCaseButNothingElse) {
    const CallLog opened{"ShellExecute(9,NULL,explorer.exe,,,1)", kLetAnyForward};
    const Case cases[] = {
        {"open", "explorer.exe", opened},  {"Open", "explorer.exe", opened}, {"oPeN", "explorer.exe", opened},
        {" OPEN", "explorer.exe", {}},     {"OPEN ", "explorer.exe", {}},    {"OPEN\t", "explorer.exe", {}},
        {"OPENX", "explorer.exe", {}},     {"OPE", "explorer.exe", {}},
        {"\xD0\xBE" "pen", "explorer.exe", {}},  // a Cyrillic "о" is not an ASCII letter
        {"windowClose", "Notepad", {"FindWindowTitle(Notepad)", "PostMessage(42,16,0,0)"}},
    };
    for (const Case& c : cases) ExpectCalls(c);
}

TEST(CommandParser, WindowTitlesGoToTheLookUpUnchanged) {
    const Case cases[] = {
        {"WINDOWCLOSE", "NOTEPAD", {"FindWindowTitle(NOTEPAD)", "PostMessage(42,16,0,0)"}},
        {"WINDOWCLOSE", "Calculator", {"FindWindowTitle(Calculator)"}},
        {"WINDOWMINIMIZE", " Notepad", {"FindWindowTitle( Notepad)"}},
        {"SETACTIVEWINDOW", "", {"FindWindowTitle()"}},  // "" is an untitled window, not any window
    };
    for (const Case& c : cases) ExpectCalls(c);

    Fixture f;
    f.fake.windows.titles[""] = 77;
    f.commands.CommandParser("WINDOWRESTORE", "");
    EXPECT_EQ(f.fake.log, (CallLog{"FindWindowTitle()", "ShowWindowAsync(77,9)", "SetForegroundWindow(77)"}));
}

// The window is another program's, which may have stopped answering: nothing sent to it may
// wait for it (a SendMessage or a ShowWindow would block until that program answered;
// SetForegroundWindow only queues the activation for that program's thread).
TEST(CommandParser, RequestsToAnotherProgramsWindowNeverWaitForIt) {
    for (const char* word : {"WINDOWCLOSE", "WINDOWMINIMIZE", "WINDOWRESTORE", "SETACTIVEWINDOW"}) {
        Fixture f;
        f.commands.CommandParser(word, "Notepad");
        ASSERT_GE(f.fake.log.size(), 2u) << word;
        for (std::size_t i = 1; i < f.fake.log.size(); ++i)
            EXPECT_TRUE(f.fake.log[i].starts_with("PostMessage(42,") || f.fake.log[i].starts_with("ShowWindowAsync(42,") ||
                        f.fake.log[i] == "SetForegroundWindow(42)")
                << word << ": " << f.fake.log[i];
    }
}

// The words whose item keeps the menu's foreground to pass it on, and the others, whose item
// runs once the player has the foreground back.
TEST(CommandParser, OnlyWordsThatBringAWindowForwardKeepTheForeground) {
    for (const char* word : {"OPEN", "open", "MYDOCS", "MYCOMP", "EXPLORER"})
        EXPECT_EQ(ForegroundUseOf(word), ForegroundUse::StartsAProgram) << word;
    for (const char* word : {"SETACTIVEWINDOW", "WindowRestore"})
        EXPECT_EQ(ForegroundUseOf(word), ForegroundUse::ShowsAWindow) << word;
    for (const char* word : {"SENDKEY", "WINDOWCLOSE", "WINDOWMINIMIZE", "VOLUMEUP", "VOLUMEDOWN", "MUTE",
                             "SCREENSAVER", "MONITORPOWER", "SHUTDOWN", "CDDOOR", "no command", " OPEN", ""})
        EXPECT_EQ(ForegroundUseOf(word), ForegroundUse::ReturnsFirst) << word;
}

TEST(CommandParser, ShutdownRunsOnlyOnItsFourWords) {
    const std::string privilege = "EnablePrivilege(SeShutdownPrivilege)";
    const Case cases[] = {
        {"SHUTDOWN", "POWEROFF", {privilege, "ExitWindowsEx(13)"}},
        {"SHUTDOWN", "WAIT", {privilege, "Suspend(standby,force)"}},
        {"shutdown", "LOGOFF", {privilege, "ExitWindowsEx(4)"}},
        {"SHUTDOWN", "HIBERNATE", {privilege, "Suspend(hibernate,force)"}},
        {"SHUTDOWN", "hibernate", {}},
        {"SHUTDOWN", "PowerOff", {}},
        {"SHUTDOWN", " POWEROFF", {}},
        {"SHUTDOWN", "REBOOT", {}},
        {"SHUTDOWN", "no parameters", {}},
        {"SHUTDOWN", "", {}},
    };
    for (const Case& c : cases) ExpectCalls(c);
}

TEST(CommandParser, ShutdownTypoAfterARecognisedWordStillDoesNothing) {
    Fixture f;
    f.commands.CommandParser("SHUTDOWN", "LOGOFF");
    f.fake.log.clear();
    f.commands.CommandParser("SHUTDOWN", "LOGOF");
    EXPECT_TRUE(f.fake.log.empty());
}

TEST(CommandParser, SharesStateWithTheBindingRows) {
    Fixture f;
    f.utils.ToggleCdTray(7);  // the tray row
    f.commands.CommandParser("CDDOOR", "");
    EXPECT_EQ(f.fake.calls("mciSendString"), (CallLog{"mciSendString(Set cdaudio door open wait,7)",
                                                      "mciSendString(Set cdaudio door closed wait,3)"}));

    f.commands.CommandParser("MONITORPOWER", "");
    EXPECT_TRUE(f.utils.monitorOff);
}

TEST(CommandParser, MuteThenVolumeUpStartsFromSilence) {
    Fixture f;
    f.commands.CommandParser("VOLUMEUP", "");
    f.commands.CommandParser("MUTE", "");
    EXPECT_EQ(f.utils.rememberedLeft, 43275);  // mute leaves the remembered volume alone
    EXPECT_EQ(f.utils.rememberedRight, 43275);
    f.commands.CommandParser("VOLUMEUP", "");
    EXPECT_EQ(f.fake.calls("SetVolume"),
              (CallLog{"SetVolume(43275,43275)", "SetVolume(0,0)", "SetVolume(3275,3275)"}));
}

}  // namespace
}  // namespace kivra

namespace kivra {
namespace {

// SENDKEY types what its text names, the mouse and the media keys too; a text that names
// nothing sends nothing and says so in one status line.
TEST(CommandParser, SendKeyOfATextThatNamesNothingWritesOneStatusLine) {
    struct SendCase { const char* text; bool types; };
    const SendCase cases[] = {
        {"Alt+Enter", true}, {"MediaPlayPause", true}, {"Ctrl+WheelDown", true}, {"Insert", true},
        {"Ctrl+c", false},   {"Alt+Return", false},     {"", false},               {"Shift+", false},
    };
    for (const SendCase& c : cases) {
        SCOPED_TRACE(c.text);
        Fixture f;
        std::vector<std::string> status;
        f.commands.showStatus = [&](const std::string& text) { status.push_back(text); };
        f.commands.CommandParser("SENDKEY", c.text);
        EXPECT_EQ(f.fake.log.empty(), !c.types);
        EXPECT_EQ(status, c.types ? std::vector<std::string>{}
                                  : std::vector<std::string>{std::string("Клавиша не распознана: ") + c.text});
    }
}

}  // namespace
}  // namespace kivra
