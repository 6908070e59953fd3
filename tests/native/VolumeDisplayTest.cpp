// The volume level on the screen: the text it shows, when it shows and goes, and the check box
// that switches it, kept in Kivra.ini.
#include <gtest/gtest.h>

#include "TestMainWindow.h"
#include "app/fake/RecordingVolumeSurface.h"

namespace kivra {
namespace {

using fake::CallLog;

TEST(VolumeText, LevelsReadInWholePerCentAndSilenceAsMute) {
    struct Case {
        std::uint16_t level;
        const char* text;
        int percent;
    };
    const Case cases[] = {
        {0, "Звук выключен", 0},
        {1, "Громкость 1 %", 1},           // audible, however little: never "0 %"
        {327, "Громкость 1 %", 1},
        {3275, "Громкость 5 %", 5},        // one step
        {29491, "Громкость 45 %", 45},
        {32767, "Громкость 50 %", 50},
        {65500, "Громкость 100 %", 100},   // the steps' top
        {65535, "Громкость 100 %", 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VolumeText(c.level), c.text) << c.level;
        EXPECT_EQ(VolumePercent(c.level), c.percent) << c.level;
    }
}

class VolumeDisplayTest : public ::testing::Test, protected testing::TestMainWindow {
protected:
    TForm1& Start(const std::string& settings = "") {
        if (!settings.empty()) SetSettings(settings);
        StartUp();
        form->volumeDisplay().setSurface(&surface);
        form->StringGrid1.setCell(8, 1, "VOL_UP");
        form->StringGrid1.setCell(9, 1, "VOL_DOWN");
        // What a realised timer would be asked: armed (true) or killed (false).
        timeout().onReconfigure = [this](ui::Timer& timer) { arming.push_back(timer.enabled()); };
        return *form;
    }
    ui::Timer& timeout() { return form->volumeDisplay().timer(); }
    CallLog Shown() const { return Calls("Volume"); }

    fake::RecordingVolumeSurface surface{fake.log};
    std::vector<bool> arming;
};

TEST_F(VolumeDisplayTest, RowsAndMenuCommandsShowTheLevelTheySet) {
    TForm1& f = Start();
    fake.audio.left = fake.audio.right = 40000;
    f.ProcessCommands("VOL_UP");
    f.ProcessCommands("VOL_DOWN");
    f.CommandParser("VolumeUp", "");
    f.CommandParser("VOLUMEDOWN", "");
    f.CommandParser("MUTE", "");
    f.CommandParser("SENDKEY", "F5");  // no volume: nothing shown
    EXPECT_EQ(Shown(), (CallLog{"VolumeShow(Громкость 66 %,66,skin)", "VolumeShow(Громкость 61 %,61,skin)",
                                "VolumeShow(Громкость 66 %,66,skin)", "VolumeShow(Громкость 61 %,61,skin)",
                                "VolumeShow(Звук выключен,0,skin)"}));
    // Shown after the volume is set, never instead of it.
    EXPECT_LT(IndexOf("SetVolume"), IndexOf("VolumeShow"));
}

TEST_F(VolumeDisplayTest, DeviceThatCannotBeReadShowsTheRememberedLevel) {
    TForm1& f = Start();
    fake.audio.hasVolumeControl = false;
    f.ProcessCommands("VOL_UP");
    f.ProcessCommands("VOL_UP");
    f.ProcessCommands("VOL_DOWN");
    EXPECT_EQ(Calls("SetVolume"), (CallLog{"SetVolume(3275,3275)", "SetVolume(3275,3275)", "SetVolume(0,0)"}));
    EXPECT_EQ(Shown(), (CallLog{"VolumeShow(Громкость 5 %,5,skin)", "VolumeShow(Громкость 5 %,5,skin)",
                                "VolumeShow(Звук выключен,0,skin)"}));
}

TEST_F(VolumeDisplayTest, GoesOnceAfterTheLastChangeAndNoTimerRunsWhileHidden) {
    TForm1& f = Start();
    EXPECT_FALSE(timeout().enabled()) << "nothing armed before the first change";
    EXPECT_EQ(timeout().interval(), 1500u);

    f.ProcessCommands("VOL_UP");
    f.ProcessCommands("VOL_UP");
    f.ProcessCommands("VOL_UP");
    // Each change restarts the period; the display is updated, never hidden in between.
    EXPECT_EQ(arming, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Shown().size(), 3u);
    EXPECT_TRUE(surface.visible);
    EXPECT_EQ(surface.last.text, "Громкость 15 %");

    timeout().tick();
    EXPECT_EQ(Shown().back(), "VolumeHide()");
    EXPECT_FALSE(surface.visible);
    EXPECT_FALSE(timeout().enabled()) << "the timer is killed with the display";
    timeout().tick();  // a tick already queued when it was killed
    EXPECT_EQ(Shown().size(), 4u);

    f.ProcessCommands("VOL_DOWN");
    EXPECT_TRUE(surface.visible);
    EXPECT_TRUE(timeout().enabled());
}

TEST_F(VolumeDisplayTest, DrawnInTheSkinsColoursOrTheSystems) {
    TForm1& f = Start();
    f.ProcessCommands("VOL_UP");
    ASSERT_TRUE(surface.last.colors.has_value());
    EXPECT_EQ(surface.last.colors->face, f.colorScheme()->face);
    f.sCheckBox7.userToggled();  // skins off
    f.ProcessCommands("VOL_UP");
    EXPECT_FALSE(surface.last.colors.has_value());
}

TEST_F(VolumeDisplayTest, CheckBoxOffHidesAtOnceAndShowsNothingMore) {
    TForm1& f = Start();
    EXPECT_TRUE(f.sCheckBox8.checked()) << "on by default";
    EXPECT_EQ(f.sCheckBox8.caption(), "Показывать громкость на экране");
    f.ProcessCommands("VOL_UP");
    f.sCheckBox8.userToggled();
    EXPECT_EQ(Shown().back(), "VolumeHide()");
    EXPECT_FALSE(timeout().enabled());

    fake.log.clear();
    arming.clear();
    f.ProcessCommands("VOL_UP");
    f.CommandParser("MUTE", "");
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(arming, (std::vector<bool>{})) << "no timer for a display that is off";
    EXPECT_EQ(Calls("SetVolume").size(), 2u) << "the volume still changes";
}

TEST_F(VolumeDisplayTest, SettingIsReadFromInterface) {
    struct Case {
        const char* file;
        bool on;
    };
    const Case cases[] = {
        {"[Interface]\nVolumeOSD=0\n", false},
        {"[interface]\nvolumeosd=0\n", false},
        {"[Common]\nisSkinned=0\n[Interface]\nVolumeOSD=0\n", false},  // read with skins off too
        {"[Interface]\nVolumeOSD=1\n", true},
        {"[Interface]\nVolumeOSD=2\n", true},
        {"[Interface]\nVolumeOSD=off\n", true},  // not a number: the default
        {"[Common]\nVolumeOSD=0\n", true},       // another section's key
        {"[Interface]\nSkin=Classic\n", true},   // a file from before the setting
    };
    for (const Case& c : cases) {
        testing::TestMainWindow window;
        window.SetSettings(c.file);
        TForm1& f = window.StartUp();
        EXPECT_EQ(f.sCheckBox8.checked(), c.on) << c.file;
        EXPECT_EQ(f.volumeDisplay().enabled(), c.on) << c.file;
    }
}

TEST_F(VolumeDisplayTest, SettingIsWrittenAfterTheOtherKeysAndSurvivesARestart) {
    TForm1& f = Start("[Common]\nisMode=0\n[Interface]\nSkinPath=\nSkin=Marine\n");
    f.sCheckBox8.userToggled();
    ASSERT_TRUE(f.FormClose());
    const std::string saved = Settings();
    EXPECT_NE(saved.find("[Interface]\r\nSkinPath=\r\nSkin=Marine\r\nVolumeOSD=0\r\n"), std::string::npos) << saved;
    const std::string tail = "VolumeOSD=0\r\nRepeatDelay=400\r\nRepeatPeriod=90\r\nConfirmShutdown=1\r\nRepeatPeriodRevised=1\r\nLongPress=700\r\n";
    EXPECT_EQ(saved.size() - saved.rfind(tail), tail.size()) << "after the keys of earlier versions, followed only by the later ones";

    testing::TestMainWindow restarted;
    restarted.SetSettings(saved);
    EXPECT_FALSE(restarted.StartUp().sCheckBox8.checked());
}

}  // namespace
}  // namespace kivra
