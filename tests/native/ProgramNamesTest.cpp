// What the program in front is called: the file name of the process behind the foreground
// window, a Store app by the process inside its frame, each name kept by window and process.
#include <gtest/gtest.h>

#include "platform/ProgramNames.h"
#include "platform/fake/FakePlatform.h"

namespace kivra {
namespace {

TEST(ProgramNames, NamesTheProcessBehindTheWindow) {
    struct Case {
        const char* what;
        WindowHandle window;
        const char* name;
    };
    fake::FakePlatform fake;
    fake.processes.run(10, 100, "C:\\Program Files\\VideoLAN\\VLC\\vlc.exe");
    fake.processes.run(20, 200, "C:\\Windows\\System32\\ApplicationFrameHost.exe");
    fake.processes.images[201] = "C:\\Program Files\\WindowsApps\\Microsoft.ZuneMusic\\Music.UI.exe";
    fake.processes.children[20] = {201};
    fake.processes.run(30, 300, "C:\\WINDOWS\\system32\\APPLICATIONFRAMEHOST.EXE");  // its app not shown yet
    fake.processes.owners[40] = 400;  // a process that will not be opened
    fake.processes.run(50, 500, "relative.exe");
    const Case cases[] = {
        {"a program", 10, "vlc.exe"},
        {"a Store app, by the process in its frame", 20, "Music.UI.exe"},
        {"a frame without its app", 30, ""},
        {"a process that cannot be asked", 40, ""},
        {"no window", 0, ""},
        {"a window that is gone", 99, ""},
        {"a path without a folder", 50, "relative.exe"},
    };
    ProgramNames names(fake.windows, fake.processes);
    for (const Case& c : cases) {
        fake.windows.foregroundWindow = c.window;
        EXPECT_EQ(names.inFront(), c.name) << c.what;
    }
}

TEST(ProgramNames, AskedAgainOnlyForANewWindowOrProcess) {
    fake::FakePlatform fake;
    fake.processes.run(10, 100, "C:\\vlc\\vlc.exe");
    fake.processes.run(30, 300, "C:\\Windows\\System32\\ApplicationFrameHost.exe");
    ProgramNames names(fake.windows, fake.processes);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(names.of(10), "vlc.exe");
    EXPECT_EQ(fake.calls("QueryFullProcessImageName").size(), 1u);

    // The frame's app shows its window later: a frame found empty is not kept.
    EXPECT_EQ(names.of(30), "");
    fake.processes.images[301] = "C:\\Apps\\Photos.exe";
    fake.processes.children[30] = {301};
    EXPECT_EQ(names.of(30), "Photos.exe");
    EXPECT_EQ(names.of(30), "Photos.exe");
    EXPECT_EQ(fake.calls("EnumChildWindows").size(), 2u);

    // The same window handle with another process (the old one ended): asked again.
    fake.processes.run(10, 101, "C:\\Windows\\notepad.exe");
    EXPECT_EQ(names.of(10), "notepad.exe");
    // Many windows come and go; the kept names stay few and right.
    for (WindowHandle window = 1000; window < 1200; ++window) {
        fake.processes.run(window, static_cast<std::uint32_t>(window), "C:\\p\\p" + std::to_string(window) + ".exe");
        EXPECT_EQ(names.of(window), "p" + std::to_string(window) + ".exe");
    }
    EXPECT_EQ(names.of(10), "notepad.exe");
}

TEST(ProgramNames, KeysIgnoreLetterCaseOfLatinAndCyrillicNames) {
    EXPECT_TRUE(SameProgram("VLC.EXE", "vlc.exe"));
    EXPECT_TRUE(SameProgram("ПЛЕЕР.exe", "плеер.EXE"));
    EXPECT_TRUE(SameProgram("Ёлка.exe", "ёлка.exe"));
    EXPECT_FALSE(SameProgram("vlc.exe", "vlc.exe "));
    EXPECT_FALSE(SameProgram("плеер.exe", "плеер2.exe"));
    EXPECT_EQ(ProgramFileName("C:/a/b/c.exe"), "c.exe");
    EXPECT_EQ(ProgramFileName("c.exe"), "c.exe");
}

}  // namespace
}  // namespace kivra
