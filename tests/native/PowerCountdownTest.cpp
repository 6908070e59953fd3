// The moment to undo a power command: the countdown on the screen, its cancel by any remote
// button (which then does nothing else), the command at its end with row 14's save first, and
// the check box that switches it off, kept in Kivra.ini.
#include <gtest/gtest.h>

#include "TestMainWindow.h"
#include "app/fake/RecordingVolumeSurface.h"
#include "toolkit/ErrorReport.h"

namespace kivra {
namespace {

TEST(PowerCountdownText, EachPowerTypeSaysWhatIsAboutToHappen) {
    EXPECT_EQ(PowerCountdownText(0, 5), "Выключение через 5 с.");
    EXPECT_EQ(PowerCountdownText(1, 4), "Спящий режим через 4 с.");
    EXPECT_EQ(PowerCountdownText(2, 3), "Выход из системы через 3 с.");
    EXPECT_EQ(PowerCountdownText(3, 1), "Гибернация через 1 с.");
}

// The keyboard watch while the countdown shows, event by event, as a held key sends them: a
// press, auto-repeats of the press (the key held), the release. The key that cancels is
// swallowed whole, its repeats and its release after the countdown has gone included, so the
// player sees no stray release and no repeats; keys typed by programs always pass, and so does
// the release of a key pressed before the countdown began.
TEST(CancellingKeys, SwallowTheCancellingKeyUntilItIsReleased) {
    using Verdict = CancellingKeys::Verdict;
    constexpr unsigned kSpace = 0x20, kShift = 0xA0, kF5 = 0x74;
    struct Event {
        unsigned key;
        bool down, injected, countdownShows;
        Verdict verdict;
        bool holdingAfter;
    };
    const Event events[] = {
        {kShift, false, false, true, Verdict::Pass, false},   // held from before the countdown
        {kF5, true, true, true, Verdict::Pass, false},        // typed by a program
        {kF5, false, true, true, Verdict::Pass, false},
        {kSpace, true, false, true, Verdict::Cancel, true},   // the cancel
        {kSpace, true, false, false, Verdict::Swallow, true}, // auto-repeat, the countdown gone
        {kSpace, true, false, false, Verdict::Swallow, true},
        {kF5, true, true, false, Verdict::Pass, true},        // a program types meanwhile
        {kSpace, false, false, false, Verdict::Swallow, false},
        {kSpace, true, false, false, Verdict::Pass, false},   // the next press is the player's
        {kSpace, false, false, false, Verdict::Pass, false},
    };
    CancellingKeys keys;
    int step = 0;
    for (const Event& e : events) {
        SCOPED_TRACE(step++);
        EXPECT_EQ(keys.key(e.key, e.down, e.injected, e.countdownShows), e.verdict);
        EXPECT_EQ(keys.holding(), e.holdingAfter);
    }

    // Two keys pressed together while it shows: both are swallowed until each is released.
    CancellingKeys both;
    EXPECT_EQ(both.key(kShift, true, false, true), Verdict::Cancel);
    EXPECT_EQ(both.key(kSpace, true, false, true), Verdict::Cancel);
    EXPECT_EQ(both.key(kShift, false, false, false), Verdict::Swallow);
    EXPECT_TRUE(both.holding());
    EXPECT_EQ(both.key(kSpace, false, false, false), Verdict::Swallow);
    EXPECT_FALSE(both.holding());
}

// A fresh window for one row of a table: started, its countdown shown on `shown`, row 14 bound
// to POWER.
TForm1& StartWithPowerRow(testing::TestMainWindow& run, fake::RecordingVolumeSurface& shown) {
    run.SetSettings("[Common]\nisMode=0\n");
    TForm1& f = run.StartUp();
    f.powerCountdown().setSurface(&shown);
    f.StringGrid1.setCell(14, 1, "POWER");
    return f;
}

class PowerCountdownTest : public ::testing::Test, protected testing::TestMainWindow {
protected:
    TForm1& Start(const std::string& settings = "[Common]\nisMode=0\n") {
        SetSettings(settings);
        StartUp();
        form->powerCountdown().setSurface(&surface);
        form->StringGrid1.setCell(14, 1, "POWER");
        form->StringGrid1.setCell(8, 1, "VOL_UP");
        fake.network.last->completeConnect();
        fake.log.clear();
        return *form;
    }
    // A press (repeat 0) or a held button's repeat, well apart from the one before.
    void Press(const std::string& button, int repeat = 0) {
        fake.clock.now += 1000;
        const std::string field = repeat < 16 ? "0" + std::to_string(repeat) : std::to_string(repeat);
        fake.network.last->deliver("000000000000a1b2 " + field + " " + button + " R\n");
    }
    ui::Timer& timer() { return form->powerCountdown().timer(); }
    // The timer's ticks, as far as it stays armed.
    void Tick(int times) {
        for (int i = 0; i < times && timer().enabled(); ++i) timer().tick();
    }
    std::size_t PowerCalls() const { return Calls("ExitWindowsEx").size() + Calls("Suspend").size(); }

    fake::RecordingVolumeSurface surface{fake.log};
};

TEST_F(PowerCountdownTest, RowFourteenCountsDownThenSavesAndPowersOff) {
    TForm1& f = Start();
    Press("POWER");
    ASSERT_TRUE(surface.visible);
    EXPECT_EQ(surface.last.text, "Выключение через 5 с.");
    EXPECT_EQ(surface.last.hint, "Любая кнопка пульта - отмена");
    EXPECT_EQ(surface.last.percent, 100);
    EXPECT_TRUE(timer().enabled());
    EXPECT_EQ(timer().interval(), 1000u);

    Tick(4);
    EXPECT_EQ(surface.last.text, "Выключение через 1 с.");
    EXPECT_EQ(surface.last.percent, 20);
    EXPECT_EQ(PowerCalls(), 0u);
    EXPECT_TRUE(Calls("WritePrivateProfileString").empty()) << "nothing saved before the end";

    Tick(1);
    const int hidden = IndexOf("VolumeHide()");
    const int saved = IndexOf("WritePrivateProfileString(Kivra.ini,Interface,ConfirmShutdown,1)");
    const int off = IndexOf("ExitWindowsEx(13)");
    ASSERT_GE(hidden, 0);
    ASSERT_GE(saved, 0);
    EXPECT_LT(hidden, saved) << "the display goes first";
    EXPECT_LT(saved, off) << "the settings are kept before the power-off";
    EXPECT_FALSE(timer().enabled()) << "idle again: no timer";
    EXPECT_FALSE(f.powerCountdown().running());
}

// Any button cancels: the power button again, another bound button, an unbound one, and in
// setup mode too. The cancelling press runs, captures and saves nothing.
TEST_F(PowerCountdownTest, AnyRemoteButtonCancelsAndDoesNothingElse) {
    struct Case {
        const char* name;
        const char* button;
        bool setupMode;
    };
    const Case cases[] = {
        {"the power button again", "POWER", false},
        {"a bound button", "VOL_UP", false},
        {"an unbound button", "NOTHING", false},
        {"in setup mode", "VOL_UP", true},
    };
    for (const Case& c : cases) {
        testing::TestMainWindow run;
        fake::RecordingVolumeSurface shown{run.fake.log};
        TForm1& f = StartWithPowerRow(run, shown);
        f.StringGrid1.setCell(8, 1, "VOL_UP");
        f.StringGrid1.select(9, 1);
        run.fake.network.last->completeConnect();
        const std::string grid = f.StringGrid1.cell(9, 1);
        auto press = [&run](const std::string& button) {
            run.fake.clock.now += 1000;
            run.fake.network.last->deliver("000000000000a1b2 00 " + button + " R\n");
        };
        press("POWER");
        ASSERT_TRUE(f.powerCountdown().running()) << c.name;
        if (c.setupMode) f.sCheckBox1.userToggled();
        press(c.button);
        EXPECT_FALSE(f.powerCountdown().running()) << c.name;
        EXPECT_FALSE(shown.visible) << c.name;
        EXPECT_FALSE(f.powerCountdown().timer().enabled()) << c.name;
        EXPECT_EQ(f.sStatusBar1.panel(1), kPowerCancelledText) << c.name;
        EXPECT_TRUE(run.Calls("SetVolume").empty()) << c.name;
        EXPECT_EQ(f.StringGrid1.cell(9, 1), grid) << c.name << ": nothing captured";
        for (int i = 0; i < 10; ++i) f.powerCountdown().timer().tick();
        EXPECT_TRUE(run.Calls("ExitWindowsEx").empty()) << c.name;
        EXPECT_TRUE(run.Calls("WritePrivateProfileString").empty()) << c.name;
    }
}

// Closing Kivra while a countdown runs cancels the countdown before anything is asked. A
// question runs its own message loop, in which the countdown's timer would go on ticking and
// power the computer off with the box still open; a close with nothing to ask must not leave
// a power-off behind either.
TEST_F(PowerCountdownTest, ClosingCancelsTheCountdownBeforeAskingAnything) {
    struct Case {
        const char* name;
        bool unsavedBindings;
        WindowSystem::Answer answer;
        bool closes;
    } cases[] = {
        {"nothing to ask", false, WindowSystem::Answer::No, true},
        {"unsaved bindings, left unsaved", true, WindowSystem::Answer::No, true},
        {"unsaved bindings, the close cancelled", true, WindowSystem::Answer::Cancel, false},
    };
    for (const Case& c : cases) {
        testing::TestMainWindow run;
        fake::RecordingVolumeSurface shown{run.fake.log};
        TForm1& f = StartWithPowerRow(run, shown);
        if (!c.unsavedBindings) f.sButton1Click();
        run.fake.network.last->completeConnect();
        run.fake.clock.now += 1000;
        run.fake.network.last->deliver("000000000000a1b2 00 POWER R\n");
        ASSERT_TRUE(f.powerCountdown().running()) << c.name;
        bool runningWhileAsked = false;
        run.fake.windows.onQuestion = [&] {
            runningWhileAsked = runningWhileAsked || f.powerCountdown().running();
            for (int i = 0; i < 10 && f.powerCountdown().timer().enabled(); ++i) f.powerCountdown().timer().tick();
        };
        run.fake.windows.answer = c.answer;
        f.close();
        EXPECT_EQ(run.peer->destroyed, c.closes) << c.name;
        EXPECT_EQ(run.fake.windows.questions.size(), c.unsavedBindings ? 1u : 0u) << c.name;
        EXPECT_FALSE(runningWhileAsked) << c.name;
        EXPECT_FALSE(f.powerCountdown().running()) << c.name;
        EXPECT_FALSE(shown.visible) << c.name;
        EXPECT_FALSE(f.powerCountdown().timer().enabled()) << c.name << ": idle again";
        EXPECT_TRUE(run.Calls("ExitWindowsEx").empty()) << c.name;
    }
}

// The person at the screen may reach for the mouse rather than the remote.
TEST_F(PowerCountdownTest, AClickOnTheCountdownCancelsIt) {
    TForm1& f = Start();
    Press("POWER");
    ASSERT_TRUE(surface.visible);
    surface.click();
    EXPECT_FALSE(f.powerCountdown().running());
    EXPECT_FALSE(surface.visible);
    EXPECT_EQ(f.sStatusBar1.panel(1), kPowerCancelledText);
    Tick(10);
    EXPECT_EQ(PowerCalls(), 0u);
    fake::RecordingVolumeSurface volume{fake.log};
    f.volumeDisplay().setSurface(&volume);
    EXPECT_FALSE(volume.onClick) << "the volume display lets clicks through";
}

// A held power button repeats while the countdown runs; its repeats cancel nothing. The
// repeats of a held button that cancelled run nothing either, until a new press.
TEST_F(PowerCountdownTest, RepeatsOfAHeldButtonNeitherCancelNorRun) {
    TForm1& f = Start();
    Press("POWER");
    Press("POWER", 1);
    Press("POWER", 2);
    EXPECT_TRUE(f.powerCountdown().running());
    Press("VOL_UP");
    EXPECT_FALSE(f.powerCountdown().running());
    Press("VOL_UP", 1);
    Press("VOL_UP", 2);
    EXPECT_TRUE(Calls("SetVolume").empty());
    Press("VOL_UP");
    EXPECT_EQ(Calls("SetVolume").size(), 1u) << "a new press works as ever";
}

TEST_F(PowerCountdownTest, EveryShutdownWordCountsDownThenRunsItsCommand) {
    struct Case {
        const char* word;
        const char* text;
        const char* call;
    };
    const Case cases[] = {
        {"POWEROFF", "Выключение через 5 с.", "ExitWindowsEx(13)"},
        {"WAIT", "Спящий режим через 5 с.", "Suspend(standby,force)"},
        {"LOGOFF", "Выход из системы через 5 с.", "ExitWindowsEx(4)"},
        {"HIBERNATE", "Гибернация через 5 с.", "Suspend(hibernate,force)"},
    };
    TForm1& f = Start();
    for (const Case& c : cases) {
        fake.log.clear();
        f.CommandParser("SHUTDOWN", c.word);
        EXPECT_EQ(surface.last.text, c.text);
        EXPECT_EQ(PowerCalls(), 0u) << c.word;
        Tick(5);
        EXPECT_EQ(IndexOf(c.call) >= 0, true) << c.word;
        EXPECT_TRUE(Calls("WritePrivateProfileString").empty()) << c.word << ": only row 14 saves";
    }
    f.CommandParser("SHUTDOWN", "REBOOT");
    EXPECT_FALSE(f.powerCountdown().running()) << "a word that is no power type shows nothing";
}

// The check box: on by default, kept in [Interface] after the other keys; off runs the
// command at once, as before the countdown existed.
TEST_F(PowerCountdownTest, TheCheckBoxSwitchesItOffAndIsKept) {
    TForm1& f = Start();
    EXPECT_TRUE(f.sCheckBox9.checked());
    EXPECT_EQ(f.sCheckBox9.caption(), "Спрашивать перед выключением");
    f.sCheckBox9.userToggled();
    Press("POWER");
    EXPECT_FALSE(surface.visible);
    EXPECT_GE(IndexOf("ExitWindowsEx(13)"), 0);
    f.SaveConfiguration();
    EXPECT_NE(Settings().find("RepeatPeriod=90\r\nConfirmShutdown=0\r\n"), std::string::npos) << Settings();

    testing::TestMainWindow again;
    again.SetSettings(Settings());
    EXPECT_FALSE(again.StartUp().sCheckBox9.checked());
}

// The wake's hold comes first: a power press just after a wake shows no countdown.
TEST_F(PowerCountdownTest, ThePressThatWokeTheComputerStartsNoCountdown) {
    TForm1& f = Start();
    f.PowerBroadcast(kPbtApmSuspend);
    f.PowerBroadcast(kPbtApmResumeSuspend);
    Press("POWER");
    EXPECT_FALSE(f.powerCountdown().running());
    EXPECT_EQ(f.sStatusBar1.panel(1), kPowerCommandIgnoredText);
}

// A sleep that comes during the countdown (the computer's own button) ends it: it must not
// power the computer off as soon as it wakes.
TEST_F(PowerCountdownTest, ASleepDuringTheCountdownCancelsIt) {
    TForm1& f = Start();
    Press("POWER");
    f.PowerBroadcast(kPbtApmSuspend);
    EXPECT_FALSE(f.powerCountdown().running());
    EXPECT_FALSE(surface.visible);
    f.PowerBroadcast(kPbtApmResumeSuspend);
    Tick(10);
    EXPECT_EQ(PowerCalls(), 0u);
}

// A save that fails at the end is reported by the caller and nothing is powered off; the
// display is gone.
TEST_F(PowerCountdownTest, AFailingSaveAtTheEndPowersNothingOff) {
    TForm1& f = Start();
    Press("POWER");
    fake.profile.readOnlyFiles.insert("Kivra.ini");
    Tick(4);
    EXPECT_THROW(timer().tick(), KivraError);
    EXPECT_EQ(PowerCalls(), 0u);
    EXPECT_TRUE(Calls("EnablePrivilege").empty());
    EXPECT_FALSE(surface.visible);
    EXPECT_FALSE(f.powerCountdown().running());
}

}  // namespace
}  // namespace kivra
