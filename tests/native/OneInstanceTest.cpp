// One Kivra per logon session: the session's lock decides between starts at the same moment,
// and only a window of Kivra's class and title counts as the running instance.
#include <gtest/gtest.h>

#include "app/OneInstance.h"
#include "app/TForm1.h"
#include "platform/fake/FakeInstanceSession.h"

namespace kivra {
namespace {

using fake::FakeInstanceSession;
using fake::FakeLogonSession;

constexpr char kClass[] = "KivraForm";
const RunningWindow kKivra{kClass, kMainWindowTitle};
constexpr WindowHandle kKivraWindow = 0x100;
constexpr WindowHandle kFolderWindow = 0x200;  // an Explorer folder named like the program
constexpr std::uint32_t kRunningProcess = 4242;  // the process of the running instance

class OneInstanceTest : public ::testing::Test {
protected:
    // A start in process `id` of the shared session.
    FakeInstanceSession& start(int id) {
        return *starts_.emplace_back(std::make_unique<FakeInstanceSession>(session, id, log));
    }
    void openFolderNamedLikeKivra() { session.windows.push_back({kFolderWindow, "CabinetWClass", kMainWindowTitle}); }
    void openKivraWindow() { session.windows.push_back({kKivraWindow, kClass, kMainWindowTitle, false, kRunningProcess}); }
    bool shown(WindowHandle window) const {
        for (const auto& w : session.windows)
            if (w.handle == window) return w.visible;
        return false;
    }

    FakeLogonSession session;
    fake::CallLog log;

private:
    std::vector<std::unique_ptr<FakeInstanceSession>> starts_;
};

TEST_F(OneInstanceTest, OfTwoStartsAtTheSameMomentOneRunsAndTheOtherShowsItsWindowOnceItExists) {
    FakeInstanceSession& first = start(1);
    FakeInstanceSession& second = start(2);
    EXPECT_EQ(ClaimTheSession(first, kKivra), StartVerdict::Run);

    // The winner is still loading: its window comes 300 ms into the loser's wait.
    second.whileWaiting = [&](std::uint32_t waited) {
        if (waited == 300) openKivraWindow();
    };
    EXPECT_EQ(ClaimTheSession(second, kKivra), StartVerdict::AnotherRuns);
    EXPECT_EQ(second.waitedMs, 300u);
    EXPECT_TRUE(shown(kKivraWindow));
    EXPECT_EQ(log.back(), "PostMessage(256,Kivra.ComeForward)");
}

// A window shown from another process stays behind the window in front, and a window in the
// tray keeps its taskbar button hidden: the later start lets the running instance take the
// foreground, then asks it to come forward, which it does itself.
TEST_F(OneInstanceTest, ALaterStartLetsTheRunningInstanceTakeTheForegroundThenAsksItToComeForward) {
    EXPECT_EQ(ClaimTheSession(start(1), kKivra), StartVerdict::Run);
    openKivraWindow();
    log.clear();
    EXPECT_EQ(ClaimTheSession(start(2), kKivra), StartVerdict::AnotherRuns);
    EXPECT_EQ(log, (fake::CallLog{"CreateMutex", "FindWindow(KivraForm,Kivra 0.91 beta)", "AllowSetForegroundWindow(4242)",
                                  "PostMessage(256,Kivra.ComeForward)"}));
}

TEST_F(OneInstanceTest, ALaterStartShowsTheRunningInstanceAtOnceWhateverTheTitlesCase) {
    EXPECT_EQ(ClaimTheSession(start(1), kKivra), StartVerdict::Run);
    session.windows.push_back({kKivraWindow, "kivraform", "KIVRA 0.91 BETA"});
    FakeInstanceSession& later = start(2);
    EXPECT_EQ(ClaimTheSession(later, kKivra), StartVerdict::AnotherRuns);
    EXPECT_EQ(later.waitedMs, 0u);
    EXPECT_TRUE(shown(kKivraWindow));
}

TEST_F(OneInstanceTest, AWindowOfAnotherProgramTitledLikeKivraNeitherStopsAStartNorIsShown) {
    openFolderNamedLikeKivra();
    EXPECT_EQ(ClaimTheSession(start(1), kKivra), StartVerdict::Run);
    EXPECT_FALSE(shown(kFolderWindow));

    // A second start looks past the folder to the running instance's own window.
    openKivraWindow();
    EXPECT_EQ(ClaimTheSession(start(2), kKivra), StartVerdict::AnotherRuns);
    EXPECT_FALSE(shown(kFolderWindow));
    EXPECT_TRUE(shown(kKivraWindow));
}

TEST_F(OneInstanceTest, AHolderThatEndsBeforeShowingAWindowLeavesTheSessionToTheWaitingStart) {
    EXPECT_EQ(ClaimTheSession(start(1), kKivra), StartVerdict::Run);
    FakeInstanceSession& second = start(2);
    second.whileWaiting = [&](std::uint32_t waited) {
        if (waited == 500) session.locks.clear();  // the first start failed and ended
    };
    EXPECT_EQ(ClaimTheSession(second, kKivra), StartVerdict::Run);
    EXPECT_EQ(session.locks.at("session"), 2);
}

TEST_F(OneInstanceTest, AHolderThatNeverShowsAWindowIsWaitedForBoundedlyAndLeftAlone) {
    openFolderNamedLikeKivra();
    EXPECT_EQ(ClaimTheSession(start(1), kKivra), StartVerdict::Run);
    FakeInstanceSession& second = start(2);
    EXPECT_EQ(ClaimTheSession(second, kKivra), StartVerdict::AnotherRuns);
    EXPECT_EQ(second.waitedMs, kLongestWindowWaitMs);
    EXPECT_FALSE(shown(kFolderWindow));
    EXPECT_EQ(session.locks.at("session"), 1);
}

// Where the system makes no lock, the window alone decides, as well as it can.
TEST_F(OneInstanceTest, WithoutTheLockTheRunningWindowStillDecides) {
    session.locksRefused = true;
    openFolderNamedLikeKivra();
    EXPECT_EQ(ClaimTheSession(start(1), kKivra), StartVerdict::Run);
    openKivraWindow();
    FakeInstanceSession& second = start(2);
    EXPECT_EQ(ClaimTheSession(second, kKivra), StartVerdict::AnotherRuns);
    EXPECT_EQ(second.waitedMs, 0u);
    EXPECT_TRUE(shown(kKivraWindow));
    EXPECT_FALSE(shown(kFolderWindow));
}

}  // namespace
}  // namespace kivra
