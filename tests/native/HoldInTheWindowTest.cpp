// The hold behaviours as the main window offers them: the table's column and context menu,
// the two repeat timings on "Настройки", and both kept across a restart.
#include <gtest/gtest.h>

#include <cstdio>

#include "TestMainWindow.h"

namespace kivra {
namespace {

TEST(HoldInTheWindow, ContextMenuMarksAndChangesTheSelectedRow) {
    testing::TestMainWindow window;
    TForm1& f = window.StartUp();
    EXPECT_EQ(f.StringGrid1.cell(8, kHoldColumn), "Повторять") << "a first start";
    EXPECT_EQ(f.StringGrid1.cell(21, kHoldColumn), "Один раз");

    f.StringGrid1.select(21, 1);
    f.PopupMenu3.popup({10, 10});
    EXPECT_TRUE(f.holdOnceItem->checked);
    EXPECT_FALSE(f.holdRepeatItem->checked || f.holdGapItem->checked);
    f.holdRepeatItem->click();
    EXPECT_EQ(f.StringGrid1.cell(21, kHoldColumn), "Повторять");
    f.PopupMenu3.popup({10, 10});
    EXPECT_TRUE(f.holdRepeatItem->checked && f.holdRepeatItem->enabled);
    EXPECT_FALSE(f.holdOnceItem->checked);

    // A category row has no hold behaviour: the choices are greyed and change nothing.
    f.StringGrid1.select(15, 0);
    f.PopupMenu3.popup({10, 10});
    for (ui::MenuItem* item : {f.holdOnceItem, f.holdRepeatItem, f.holdGapItem}) {
        EXPECT_FALSE(item->enabled);
        EXPECT_FALSE(item->checked);
    }
    f.holdGapItem->click();
    EXPECT_EQ(f.StringGrid1.cell(15, kHoldColumn), "");

    // "Очистить" in the hold column unbinds the row and keeps its behaviour.
    f.StringGrid1.setCell(30, 1, "RED");
    f.StringGrid1.setCell(30, 0, "Ctrl+A");
    f.StringGrid1.select(30, kHoldColumn);
    f.N4->click();
    EXPECT_EQ(f.StringGrid1.cell(30, 1), "");
    EXPECT_EQ(f.StringGrid1.cell(30, 0), "Ctrl+A");
    EXPECT_EQ(f.StringGrid1.cell(30, kHoldColumn), "Повторять");
}

TEST(HoldInTheWindow, TimingsAreReadWithinTheirRangesAndKept) {
    struct Case { const char* file; int delay, period; };
    const Case cases[] = {
        {"", 400, 90},
        {"[Interface]\nRepeatDelay=650\nRepeatPeriod=80\n", 650, 80},
        {"[Interface]\nRepeatDelay=5\nRepeatPeriod=99999\n", 100, 1000},
        {"[Interface]\nRepeatDelay=abc\nRepeatPeriod=\n", 400, 90},
        {"[Common]\nRepeatDelay=650\n", 400, 90},  // another section's key is not this one
        // The old default, written by an earlier version, becomes the new one; the user's own
        // values stay, 120 too once a save of this version has marked the period.
        {"[Interface]\nRepeatDelay=400\nRepeatPeriod=120\n", 400, 90},
        {"[Interface]\nRepeatPeriod=130\n", 400, 130},
        {"[Interface]\nRepeatPeriod=110\n", 400, 110},
        {"[Interface]\nRepeatPeriod=120\nConfirmShutdown=1\nRepeatPeriodRevised=1\n", 400, 120},
        {"[Interface]\nRepeatPeriod=120\nRepeatPeriodRevised=0\n", 400, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        testing::TestMainWindow window;
        window.SetSettings(c.file);
        TForm1& f = window.StartUp();
        EXPECT_EQ(f.repeatDelayEdit.value(), c.delay);
        EXPECT_EQ(f.repeatPeriodEdit.value(), c.period);
        EXPECT_EQ(f.bindings().repeatTiming.delay, c.delay);
        EXPECT_EQ(f.bindings().repeatTiming.period, c.period);
    }
}

TEST(HoldInTheWindow, ARestartKeepsTheChoicesAndTheTimings) {
    testing::TestMainWindow first;
    TForm1& f = first.StartUp();
    f.repeatDelayEdit.userEdited("700");
    f.repeatPeriodEdit.userEdited("200");
    f.StringGrid1.select(8, 1);
    f.holdOnceItem->click();
    f.StringGrid1.select(44, 0);
    f.holdGapItem->click();
    f.sButton1.click();  // "Сохранить настройки"
    ASSERT_TRUE(f.FormClose());

    testing::TestMainWindow second;
    second.fake.files.contents = first.fake.files.contents;
    second.SetSettings(first.Settings());
    TForm1& g = second.StartUp();
    EXPECT_EQ(g.StringGrid1.cell(8, kHoldColumn), "Один раз");
    EXPECT_EQ(g.StringGrid1.cell(44, kHoldColumn), "По паузе");
    EXPECT_EQ(g.StringGrid1.cell(9, kHoldColumn), "Повторять");
    EXPECT_EQ(g.bindings().repeatTiming.delay, 700);
    EXPECT_EQ(g.bindings().repeatTiming.period, 200);
}

TEST(HoldInTheWindow, AHeldButtonFromTheLinkRunsItsRowByItsBehaviour) {
    testing::TestMainWindow window;
    window.SetSettings("[Common]\nisMode=0\nKeyboardDelay=10\n");
    TForm1& f = window.StartUp();
    f.StringGrid1.setCell(21, 1, "OK");  // " Enter", "Один раз" on a first start
    f.StringGrid1.setCell(8, 1, "VOL_UP");  // " Громкость +", "Повторять"
    window.fake.network.last->completeConnect();
    auto hold = [&](const std::string& button, int lines) {
        for (int i = 0; i < lines; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "0000000000f40bf0 %02x %s R\n", i, button.c_str());
            window.fake.network.last->deliver(line);
            window.fake.clock.now += 110;
        }
    };
    window.fake.log.clear();
    hold("OK", 10);
    EXPECT_EQ(window.Calls("keybd_event(13,28,0)").size(), 1u);
    window.fake.clock.now += 1000;
    hold("VOL_UP", 10);  // lines 0 to 990 ms: runs at 0, then on every line from 440 to 990
    EXPECT_EQ(window.Calls("SetVolume(").size(), 7u);
}

TEST(HoldInTheWindow, APeriodOf120ChosenNowSurvivesARestart) {
    testing::TestMainWindow first;
    first.SetSettings("[Interface]\nRepeatPeriod=120\n");  // an earlier version's default
    TForm1& f = first.StartUp();
    EXPECT_EQ(f.repeatPeriodEdit.value(), RepeatTiming::kDefaultPeriod);
    f.repeatPeriodEdit.userEdited("120");
    ASSERT_TRUE(f.FormClose());

    testing::TestMainWindow second;
    second.SetSettings(first.Settings());
    EXPECT_EQ(second.StartUp().bindings().repeatTiming.period, 120);
}

}  // namespace
}  // namespace kivra

namespace kivra {
namespace {

TEST(LongPressInTheWindow, TheTimeIsReadWithinItsRangeAndKept) {
    struct Case { const char* file; int time; };
    const Case cases[] = {
        {"", 700}, {"[Interface]\nLongPress=1500\n", 1500}, {"[Interface]\nLongPress=100\n", 300},
        {"[Interface]\nLongPress=99999\n", 3000}, {"[Interface]\nLongPress=abc\n", 700},
        {"[Common]\nLongPress=1500\n", 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        testing::TestMainWindow window;
        window.SetSettings(c.file);
        TForm1& f = window.StartUp();
        EXPECT_EQ(f.longPressEdit.value(), c.time);
        EXPECT_EQ(f.reception().longPress(), static_cast<std::uint32_t>(c.time));
    }

    testing::TestMainWindow first;
    TForm1& f = first.StartUp();
    EXPECT_EQ(f.longPressLabel.caption(), "Долгое нажатие, мс");
    f.longPressEdit.userEdited("1200");
    ASSERT_TRUE(f.FormClose());
    EXPECT_NE(first.Settings().find("ConfirmShutdown=1\r\nRepeatPeriodRevised=1\r\nLongPress=1200\r\n"),
              std::string::npos) << first.Settings();
    testing::TestMainWindow second;
    second.SetSettings(first.Settings());
    EXPECT_EQ(second.StartUp().reception().longPress(), 1200u);
}

// OK short types Enter, OK long types Space; the release timer of the window ends a short press.
TEST(LongPressInTheWindow, TheReleaseTimerEndsAShortPressAndALongPressRunsItsRows) {
    testing::TestMainWindow window;
    window.SetSettings("[Common]\nisMode=0\nKeyboardDelay=10\n");
    TForm1& f = window.StartUp();
    f.StringGrid1.setCell(21, 1, "OK");
    f.StringGrid1.setCell(24, 1, "OK (долго)");
    window.fake.network.last->completeConnect();
    auto send = [&](int count) {
        char line[64];
        std::snprintf(line, sizeof line, "0000000000f40bf0 %02x OK R\n", count);
        window.fake.network.last->deliver(line);
    };
    window.fake.log.clear();
    send(0);
    EXPECT_TRUE(window.Calls("keybd_event(13,28,0)").empty()) << "the short rows wait for the release";
    ASSERT_TRUE(f.releaseTimer.enabled());
    EXPECT_EQ(f.releaseTimer.interval(), 300u);
    window.fake.clock.now += 300;
    f.releaseTimer.tick();
    EXPECT_EQ(window.Calls("keybd_event(13,28,0)").size(), 1u);
    EXPECT_FALSE(f.releaseTimer.enabled());

    window.fake.clock.now += 1000;
    window.fake.log.clear();
    for (int i = 0; i < 10; ++i) {
        send(i);
        window.fake.clock.now += 110;
    }
    f.releaseTimer.tick();  // early (the last line came 110 ms ago): the press goes on
    EXPECT_TRUE(f.releaseTimer.enabled());
    window.fake.clock.now += 100;
    f.releaseTimer.tick();
    EXPECT_EQ(window.Calls("keybd_event(32,57,0)").size(), 1u);
    EXPECT_TRUE(window.Calls("keybd_event(13,28,0)").empty());
    EXPECT_FALSE(f.releaseTimer.enabled());
}

}  // namespace
}  // namespace kivra
