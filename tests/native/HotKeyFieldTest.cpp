// The key-combination field keeps the keys it can record: the form's keyboard navigation takes
// only Ctrl+Tab from it, and the field records Tab, Enter, Esc and Space itself, which the
// system's hot-key control would refuse, and the media keys, which would reach the player.
#include <gtest/gtest.h>

#include "toolkit/Controls.h"

namespace kivra::ui {
namespace {

TEST(HotKeyField, KeepsEveryKeyButCtrlTab) {
    constexpr unsigned kTab = 9, kReturn = 13, kEscape = 27, kSpace = 32, kBack = 8, kDelete = 46, kF5 = 116,
                       kA = 'A', kShift = 16, kMenu = 18;
    struct Case {
        unsigned key;
        bool ctrl;
        HotKeyFieldKey route;
    };
    const Case cases[] = {
        {kTab, true, HotKeyFieldKey::Navigation},  // the way out of the field by keyboard
        {kTab, false, HotKeyFieldKey::Recorded},    // Tab and Shift+Tab
        {kReturn, false, HotKeyFieldKey::Recorded}, {kReturn, true, HotKeyFieldKey::Recorded},
        {kEscape, false, HotKeyFieldKey::Recorded}, {kSpace, true, HotKeyFieldKey::Recorded},
        {kF5, true, HotKeyFieldKey::Control},       {kA, false, HotKeyFieldKey::Control},
        {kBack, false, HotKeyFieldKey::Control},    // empties the field, as the control does
        {kDelete, false, HotKeyFieldKey::Control},  {kShift, false, HotKeyFieldKey::Control},
        {kMenu, false, HotKeyFieldKey::Control},
        // The media and browser keys would reach the player; the field keeps them.
        {0xB3, false, HotKeyFieldKey::Recorded},    {0xA6, true, HotKeyFieldKey::Recorded},
        {0xB7, false, HotKeyFieldKey::Recorded},    {0xA5, false, HotKeyFieldKey::Control},  // right Alt
        {0xB8, false, HotKeyFieldKey::Control},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RouteHotKeyFieldKey(c.key, c.ctrl), c.route) << c.key << (c.ctrl ? " with Ctrl" : "");
}

}  // namespace
}  // namespace kivra::ui
