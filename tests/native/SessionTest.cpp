// Sessions of other users and the lock: only the session that has the console obeys the
// remote, and a locked session sends neither keys nor the menu; the status bar says why.
#include <gtest/gtest.h>

#include "TestMainWindow.h"
#include "link/SessionGate.h"

namespace kivra {
namespace {

constexpr unsigned kConsoleConnect = 1, kConsoleDisconnect = 2, kRemoteConnect = 3, kLock = 7, kUnlock = 8;

// Each step: an event, whose the console is after it, and what the gate then lets through.
TEST(SessionGate, FollowsTheConsoleAndTheLock) {
    struct Step {
        unsigned event;
        bool consoleOurs;
        bool linesAct, keysReach;
        const char* reason;
    };
    const Step steps[] = {
        {kLock, true, true, false, kSessionLockedText},
        {kUnlock, true, true, true, ""},
        {kConsoleDisconnect, false, false, false, kNotConsoleSessionText},  // another user switched in
        {kLock, false, false, false, kNotConsoleSessionText},
        {kRemoteConnect, false, false, false, kNotConsoleSessionText},  // this user by remote desktop
        {kConsoleConnect, true, true, false, kSessionLockedText},       // back, the lock screen in front
        {kUnlock, true, true, true, ""},
    };
    fake::FakePlatform fake;
    SessionGate gate(fake.platform.session);
    gate.start(4096);
    EXPECT_EQ(fake.log, (fake::CallLog{"WTSRegisterSessionNotification(4096)"}));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.event);
        fake.session.consoleIsOurs = step.consoleOurs;
        gate.changed(step.event);
        EXPECT_EQ(gate.linesAct(), step.linesAct);
        EXPECT_EQ(gate.keysReachDesktop(), step.keysReach);
        EXPECT_EQ(gate.reason(), step.reason);
    }
}

TEST(SessionGate, AStartInASessionWithoutTheConsoleActsOnNothing) {
    fake::FakePlatform fake;
    fake.session.consoleIsOurs = false;
    SessionGate gate(fake.platform.session);
    gate.start(4096);
    EXPECT_FALSE(gate.linesAct());
    EXPECT_FALSE(gate.changed(kConsoleDisconnect));
    fake.session.consoleIsOurs = true;
    EXPECT_TRUE(gate.changed(kConsoleConnect));
    EXPECT_TRUE(gate.linesAct());
}

class SessionTest : public ::testing::Test, protected testing::TestMainWindow {
protected:
    TForm1& StartActive() {
        SetSettings("[Common]\nisMode=0\n");
        TForm1& f = StartUp();
        f.StringGrid1.setCell(1, 1, "MENU");
        f.StringGrid1.setCell(8, 1, "VOL_UP");
        f.StringGrid1.setCell(22, 1, "TAB");
        fake.network.last->completeConnect();
        return f;
    }
    // One press of the button, a second after the last.
    void Press(const std::string& button) {
        fake.clock.now += 1000;
        fake.network.last->deliver("0 00 " + button + " R\n");
        peer->dispatchPosted();
    }
    // What the three buttons did: a typed Tab, a volume step, a menu.
    std::vector<std::string> Effects() const {
        std::vector<std::string> effects;
        for (const std::string& call : fake.log) {
            if (call.starts_with("keybd_event(9,15,0)")) effects.push_back("Tab");
            if (call.starts_with("SetVolume")) effects.push_back("volume");
            if (call.starts_with("Popup(PopupMenu1")) effects.push_back("menu");
        }
        return effects;
    }
};

TEST_F(SessionTest, TheWindowWatchesItsSessionWhileItLives) {
    TForm1& f = StartUp();
    EXPECT_EQ(Calls("WTSRegisterSessionNotification"), (std::vector<std::string>{"WTSRegisterSessionNotification(4096)"}));
    EXPECT_TRUE(Calls("WTSUnRegisterSessionNotification").empty());
    f.close();
    EXPECT_EQ(Calls("WTSUnRegisterSessionNotification"),
              (std::vector<std::string>{"WTSUnRegisterSessionNotification(4096)"}));
}

// Another user has the console: this instance keeps its link but acts on no line, captures
// none in setup mode, and says why; when the console comes back it obeys again.
TEST_F(SessionTest, LinesAreIgnoredWhileAnotherSessionHasTheConsole) {
    TForm1& f = StartActive();
    fake.session.consoleIsOurs = false;
    EXPECT_TRUE(f.onMessage(kWmWtsSessionChange, kConsoleDisconnect, 0));
    EXPECT_EQ(f.sStatusBar1.panel(1), kNotConsoleSessionText);
    fake.log.clear();
    for (const char* button : {"TAB", "VOL_UP", "MENU"}) Press(button);
    EXPECT_TRUE(Effects().empty());
    EXPECT_EQ(f.sStatusBar1.panel(1), kNotConsoleSessionText);
    f.sCheckBox1.setChecked(true);
    f.StringGrid1.select(9, 0);
    Press("VOL_DOWN");
    EXPECT_EQ(f.StringGrid1.cell(9, 1), "") << "captured in a session without the console";
    f.sCheckBox1.setChecked(false);
    EXPECT_EQ(f.sStatusBar1.panel(0), "WinLIRC подключён") << "the link stays";

    fake.session.consoleIsOurs = true;
    f.onMessage(kWmWtsSessionChange, kConsoleConnect, 0);
    EXPECT_EQ(f.sStatusBar1.panel(1), "");
    fake.log.clear();
    for (const char* button : {"TAB", "VOL_UP"}) Press(button);
    EXPECT_EQ(Effects(), (std::vector<std::string>{"Tab", "volume"}));
}

// A start in a session that does not have the console says so at once.
TEST_F(SessionTest, AStartWithoutTheConsoleSaysSo) {
    fake.session.consoleIsOurs = false;
    TForm1& f = StartActive();
    EXPECT_EQ(f.sStatusBar1.panel(1), kNotConsoleSessionText);
    fake.log.clear();
    Press("TAB");
    EXPECT_TRUE(Effects().empty());
}

// Locked: the secure desktop is in front, which neither keys nor the menu reach; the volume
// still steps. Unlocked, keys are typed again.
TEST_F(SessionTest, ALockedSessionSendsNeitherKeysNorTheMenu) {
    TForm1& f = StartActive();
    f.onMessage(kWmWtsSessionChange, kLock, 0);
    EXPECT_EQ(f.sStatusBar1.panel(1), kSessionLockedText);
    fake.log.clear();
    for (const char* button : {"VOL_UP", "TAB", "MENU"}) Press(button);
    EXPECT_EQ(Effects(), (std::vector<std::string>{"volume"}));
    EXPECT_EQ(f.sStatusBar1.panel(1), kSessionLockedText) << "after the held-back keys";

    f.onMessage(kWmWtsSessionChange, kUnlock, 0);
    fake.log.clear();
    for (const char* button : {"TAB", "MENU"}) Press(button);
    EXPECT_EQ(Effects(), (std::vector<std::string>{"Tab", "menu"}));
}

// Early at log-on (an auto-logon media PC that starts Kivra at once) the session's notices are
// refused until the service that sends them runs. The window tries again on a timer until they
// are had, then asks afresh whose the console is and whether the session is locked, since the
// notices of the meantime were missed; nothing else runs on the timer.
TEST_F(SessionTest, AWatchRefusedAtLogOnIsTriedAgainUntilItIsHad) {
    fake.session.refusedWatches = 2;
    TForm1& f = StartActive();
    const std::vector<std::string> once{"WTSRegisterSessionNotification(4096)"};
    EXPECT_EQ(Calls("WTSRegisterSessionNotification"), once);
    ASSERT_TRUE(f.sessionWatchTimer.enabled());
    EXPECT_EQ(f.sessionWatchTimer.interval(), TForm1::kSessionWatchRetryMilliseconds);
    for (int refused : {1, 0}) {
        fake.log.clear();
        fake.session.lockedNow = refused == 0;  // locked while it was not watched
        f.sessionWatchTimer.tick();
        EXPECT_EQ(fake.log, once);
        EXPECT_EQ(f.sessionWatchTimer.enabled(), refused == 1);
    }
    EXPECT_EQ(f.sStatusBar1.panel(1), kSessionLockedText);
    fake.log.clear();
    for (const char* button : {"VOL_UP", "TAB"}) Press(button);
    EXPECT_EQ(Effects(), (std::vector<std::string>{"volume"}));
    f.onMessage(kWmWtsSessionChange, kUnlock, 0);
    fake.log.clear();
    Press("TAB");
    EXPECT_EQ(Effects(), (std::vector<std::string>{"Tab"}));

    // A watch had at once arms no timer.
    testing::TestMainWindow plain;
    plain.StartUp();
    EXPECT_FALSE(plain.form->sessionWatchTimer.enabled());
}

// A restart after Windows Update may come while the session is locked: the start asks, and
// sends no key until the unlock.
TEST_F(SessionTest, AStartInALockedSessionKnowsItIsLocked) {
    fake.session.lockedNow = true;
    TForm1& f = StartActive();
    EXPECT_EQ(f.sStatusBar1.panel(1), kSessionLockedText);
    fake.log.clear();
    for (const char* button : {"TAB", "MENU", "VOL_UP"}) Press(button);
    EXPECT_EQ(Effects(), (std::vector<std::string>{"volume"}));
    fake.session.lockedNow = false;
    f.onMessage(kWmWtsSessionChange, kUnlock, 0);
    EXPECT_EQ(f.sStatusBar1.panel(1), "");
    fake.log.clear();
    Press("TAB");
    EXPECT_EQ(Effects(), (std::vector<std::string>{"Tab"}));
}

}  // namespace
}  // namespace kivra
