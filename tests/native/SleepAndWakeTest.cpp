// The computer's sleep and wake: the link is tried again at once and for a while after the
// wake, its failures stay out of message boxes, the press that woke the computer cannot put it
// back to sleep, and going to sleep keeps the settings.
#include <gtest/gtest.h>

#include "TestMainWindow.h"

namespace kivra {
namespace {

class SleepAndWakeTest : public ::testing::Test, protected testing::TestMainWindow {
protected:
    // As the system tells it; every event keeps its default answer.
    void Sleep() { EXPECT_FALSE(form->HandleMessage(kWmPowerBroadcast, kPbtApmSuspend, 0)); }
    void Wake() { EXPECT_FALSE(form->HandleMessage(kWmPowerBroadcast, kPbtApmResumeAutomatic, 0)); }
    void After(std::uint32_t milliseconds) { fake.clock.now += milliseconds; }
    std::size_t Attempts() const { return Calls("connect(").size(); }
    // A connected link that breaks while the computer sleeps; the retry option is off.
    TForm1& SleepWithTheLinkLost() {
        SetSettings("[Common]\nTryConnect=0\n");
        StartUp();
        fake.network.last->completeConnect();
        Sleep();
        fake.network.last->closeByPeer(10054);
        return *form;
    }
};

// The retry option is off, as at a first start: without the wake's attempts the link would
// never come back. The tick counter returns to 0 inside the window, which changes nothing.
TEST_F(SleepAndWakeTest, WakeTriesAtOnceThenEveryTwoSecondsForThirtySeconds) {
    fake.clock.now = 0xFFFFF000u;
    TForm1& f = SleepWithTheLinkLost();
    ASSERT_EQ(Attempts(), 1u);
    EXPECT_FALSE(f.Timer1.enabled());
    EXPECT_FALSE(f.wake().timer().enabled()) << "asleep: nothing to try yet";

    Wake();
    EXPECT_EQ(Attempts(), 2u) << "at once";
    fake.network.last->completeConnect(10061);  // the network stack is not up yet
    ASSERT_TRUE(f.wake().timer().enabled());
    EXPECT_EQ(f.wake().timer().interval(), 2000u);
    EXPECT_FALSE(f.Timer1.enabled()) << "the retry option stays off";

    for (int second = 2; second <= 40; second += 2) {
        After(2000);
        f.wake().timer().tick();
        if (f.ClientSocket1.attemptUnderWay()) fake.network.last->completeConnect(10061);
    }
    EXPECT_EQ(Attempts(), 2u + 14u) << "one at each tick from 2 s to 28 s";
    EXPECT_FALSE(f.wake().timer().enabled()) << "after 30 s the ordinary rules hold again";
    EXPECT_TRUE(fake.windows.errorBoxes.empty());
}

TEST_F(SleepAndWakeTest, AttemptsStopOnceConnectedAndBreakAgainOnlyInsideTheWindow) {
    TForm1& f = SleepWithTheLinkLost();
    Wake();
    fake.network.last->completeConnect();
    EXPECT_FALSE(f.wake().timer().enabled()) << "connected: nothing to try";

    After(10000);
    fake.network.last->closeByPeer();
    EXPECT_TRUE(f.wake().timer().enabled()) << "lost again inside the window";
    After(2000);
    f.wake().timer().tick();
    EXPECT_EQ(Attempts(), 3u);
    fake.network.last->completeConnect();

    After(20000);
    fake.network.last->closeByPeer();
    EXPECT_FALSE(f.wake().timer().enabled()) << "after the window a lost link waits for the retry rules";
}

// A link that survived the sleep, or one the user switched off, is left as it is; either
// resume event counts as the wake.
TEST_F(SleepAndWakeTest, WakeLeavesALiveLinkAndASwitchedOffOneAlone) {
    struct Case {
        const char* settings;
        bool connected;
        std::uintptr_t event;
    };
    const Case cases[] = {
        {"[Common]\nTryConnect=0\n", true, kPbtApmResumeAutomatic},
        {"[Common]\nTryConnect=0\n", true, kPbtApmResumeSuspend},
        {"[Common]\nTryConnect=0\nisActive=0\n", false, kPbtApmResumeSuspend},
    };
    for (const Case& c : cases) {
        testing::TestMainWindow run;
        run.SetSettings(c.settings);
        TForm1& f = run.StartUp();
        if (c.connected) run.fake.network.last->completeConnect();
        const std::size_t before = run.Calls("socket()").size();
        f.PowerBroadcast(kPbtApmSuspend);
        f.PowerBroadcast(c.event);
        EXPECT_EQ(run.Calls("socket()").size(), before);
        EXPECT_FALSE(f.wake().timer().enabled());
        EXPECT_EQ(f.ClientSocket1.active(), c.connected);
    }
}

// Link failures while the computer sleeps and in the minute after the wake show in the status
// bar only; from then on they are reported as before.
TEST_F(SleepAndWakeTest, LinkFailuresStayInTheStatusBarUntilAMinuteAfterTheWake) {
    const std::string recvFailure = "Windows socket error: error text 10054 (10054), on API 'recv'";
    auto failReceive = [this] {
        fake.network.last->receiveError = 10054;
        fake.network.last->deliver("x");
    };
    TForm1& f = StartUp();
    fake.network.last->completeConnect();
    Sleep();
    failReceive();
    EXPECT_TRUE(fake.windows.errorBoxes.empty()) << "asleep";
    EXPECT_EQ(f.sStatusBar1.panel(0), recvFailure);

    Wake();
    fake.network.last->completeConnect();
    After(59999);
    failReceive();
    fake.network.connectResult = 10050;  // the network is down: the request fails at once
    f.sSpeedButton1.click();
    f.sSpeedButton1.click();
    EXPECT_TRUE(fake.windows.errorBoxes.empty()) << "within the minute after the wake";
    EXPECT_EQ(f.sStatusBar1.panel(0), "Windows socket error: error text 10050 (10050), on API 'connect'");

    After(1);
    f.sSpeedButton1.click();
    f.sSpeedButton1.click();
    EXPECT_EQ(fake.windows.errorBoxes,
              std::vector<std::string>{"Windows socket error: error text 10050 (10050), on API 'connect'"});
}

// The remote's power button that woke the computer arrives as a press right after the wake:
// for 5 s the row and the menu commands that power off, suspend, hibernate or log off are not
// run, and the status bar says so. Everything else runs.
TEST_F(SleepAndWakeTest, PowerCommandsAreHeldBackForFiveSecondsAfterTheWake) {
    SetSettings("[Interface]\nConfirmShutdown=0\n");  // each command runs at once, no countdown
    TForm1& f = StartUp();
    f.StringGrid1.setCell(14, 1, "POWER");
    f.StringGrid1.setCell(21, 1, "OK");
    auto runAll = [&f] {
        f.ProcessCommands("POWER");
        for (const char* word : {"POWEROFF", "WAIT", "LOGOFF", "HIBERNATE"}) f.CommandParser("SHUTDOWN", word);
    };
    auto powerCalls = [this] {
        return Calls("EnablePrivilege").size() + Calls("WritePrivateProfileString").size();
    };

    Sleep();
    const std::size_t afterSleep = powerCalls();
    f.sStatusBar1.setPanel(1, "");
    Wake();
    for (std::uint32_t wait : {0u, 4999u}) {
        After(wait);
        runAll();
        EXPECT_EQ(powerCalls(), afterSleep) << "nothing saved, nothing powered, " << wait << " ms after the wake";
        EXPECT_EQ(f.sStatusBar1.panel(1), kPowerCommandIgnoredText);
    }
    f.ProcessCommands("OK");
    f.CommandParser("VOLUMEUP", "");
    EXPECT_EQ(Calls("keybd_event(13").size(), 2u) << "other rows run";
    EXPECT_EQ(Calls("SetVolume").size(), 1u) << "other commands run";

    After(1);
    runAll();
    const std::vector<std::string> exits = {"ExitWindowsEx(13)", "ExitWindowsEx(13)", "ExitWindowsEx(4)"};
    EXPECT_EQ(Calls("ExitWindowsEx"), exits);
    EXPECT_EQ(Calls("Suspend").size(), 2u);
}

// Going to sleep keeps the settings as the end of a session does: silently, also when the
// file refuses the write, and the program runs on.
TEST_F(SleepAndWakeTest, GoingToSleepSavesTheSettingsSilently) {
    for (bool refused : {false, true}) {
        testing::TestMainWindow run;
        TForm1& f = run.StartUp();
        f.sCheckBox6.userToggled();
        if (refused) run.fake.profile.readOnlyFiles.insert("Kivra.ini");
        f.PowerBroadcast(kPbtApmSuspend);
        EXPECT_EQ(run.Calls("WritePrivateProfileString").size(), refused ? 1u : 22u);
        if (!refused) {
            EXPECT_NE(run.Settings().find("SleepIfLightAlloy=0"), std::string::npos);
        }
        EXPECT_TRUE(run.fake.windows.errorBoxes.empty());
        EXPECT_TRUE(run.fake.tray.present);
        EXPECT_FALSE(run.peer->destroyed);
    }
}

}  // namespace
}  // namespace kivra
