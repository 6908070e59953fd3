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
        {"", 400, 120},
        {"[Interface]\nRepeatDelay=650\nRepeatPeriod=90\n", 650, 90},
        {"[Interface]\nRepeatDelay=5\nRepeatPeriod=99999\n", 100, 1000},
        {"[Interface]\nRepeatDelay=abc\nRepeatPeriod=\n", 400, 120},
        {"[Common]\nRepeatDelay=650\n", 400, 120},  // another section's key is not this one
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
    hold("VOL_UP", 10);  // lines 0 to 990 ms: runs at 0, then 440, 550, 660, 770, 880
    EXPECT_EQ(window.Calls("SetVolume(").size(), 6u);
}

}  // namespace
}  // namespace kivra
