#include <gtest/gtest.h>

#include <algorithm>

#include "actions/KeyCombination.h"
#include "actions/KivraUtils.h"
#include "platform/fake/FakePlatform.h"

#include "KeyEvents.h"

namespace kivra {
namespace {

using testing::KeyDown;
using testing::KeyUp;
using Events = std::vector<std::string>;

const std::string kWait = "Sleep(100)";
constexpr int kAlt = 164, kCtrl = 17, kShift = 160;

// A key typed: press, release, the key delay.
Events Typed(int vk) { return {KeyDown(vk), KeyUp(vk), kWait}; }

// The events of a key or mouse action with modifiers held around it, as they are sent.
Events Around(std::initializer_list<int> modifiers, const Events& inner) {
    Events events;
    for (int m : modifiers) events.push_back(KeyDown(m));
    events.insert(events.end(), inner.begin(), inner.end());
    for (auto m = std::rbegin(modifiers); m != std::rend(modifiers); ++m) events.push_back(KeyUp(*m));
    return events;
}

class KeyboardTest : public ::testing::Test {
protected:
    Events Sent(const std::string& text) {
        fake.log.clear();
        utils.SendKeyCombination(text);
        return fake.log;
    }
    fake::FakePlatform fake;
    KivraUtils utils{fake.platform};
};

// Every kind of name a text can hold, through the reader to the events sent: each key with
// its own scan code, the extended flag only on the extended keys; modifiers down as Alt, Ctrl,
// Shift and up in the reverse order; the key delay after the key, before the modifiers go up.
TEST_F(KeyboardTest, SendKeyCombinationEvents) {
    struct Case { const char* text; Events events; };
    const Case cases[] = {
        // What typed a key before types the same key.
        {"Shift+Ctrl+Alt+F10", Around({kAlt, kCtrl, kShift}, Typed(121))},
        {"Alt+Shift+Ctrl+F10", Around({kAlt, kCtrl, kShift}, Typed(121))},  // the text's order does not matter
        {"Ctrl+0", Around({kCtrl}, Typed(48))},
        {"F10", Typed(121)},
        {"F1", Typed(112)},
        {"F12", Typed(123)},
        {"Shift+Insert", Around({kShift}, Typed(45))},
        {"Ctrl + Shift + A", Around({kCtrl, kShift}, Typed(65))},
        {"ShiftCtrlA", Around({kCtrl, kShift}, Typed(65))},
        {"Ctrl+7", Around({kCtrl}, Typed(55))},
        {"Alt+Tab", Around({kAlt}, Typed(9))},
        {"Up", Typed(38)},  // extended: scan 72 with the flag
        {"Z", Typed(90)},
        // The names the field writes and the reader skipped before.
        {"Alt+Enter", Around({kAlt}, Typed(13))},
        {"Ctrl+Space", Around({kCtrl}, Typed(32))},
        {"Shift+Del", Around({kShift}, Typed(46))},
        {"Esc", Typed(27)},
        {"BkSp", Typed(8)},
        {"PgUp", Typed(33)},
        {"PgDn", Typed(34)},
        {"Home", Typed(36)},
        {"End", Typed(35)},
        {"Ins", Typed(45)},
        {"F13", Typed(124)},
        {"Ctrl+F24", Around({kCtrl}, Typed(135))},
        // The layout's own names, found again through the layout.
        {"Ctrl+;", Around({kCtrl}, Typed(186))},
        {"Shift+Caps Lock", Around({kShift}, Typed(20))},
        {"Num +", Typed(107)},
        // The media and browser keys: extended, with the scan codes a keyboard sends.
        {"MediaPlayPause", Typed(179)},
        {"MediaStop", Typed(178)},
        {"MediaNext", Typed(176)},
        {"MediaPrev", Typed(177)},
        {"VolumeUp", Typed(175)},
        {"VolumeDown", Typed(174)},
        {"VolumeMute", Typed(173)},
        {"BrowserBack", Typed(166)},
        {"BrowserForward", Typed(167)},
        {"BrowserRefresh", Typed(168)},
        {"BrowserHome", Typed(172)},
        {"LaunchMail", Typed(180)},
        {"LaunchMedia", Typed(181)},
        {"Ctrl+MediaNext", Around({kCtrl}, Typed(176))},
        // The mouse: no button is held, so a move is a press's first step.
        {"MouseClick", {"mouse_down(left)", "mouse_up(left)", kWait}},
        {"MouseRightClick", {"mouse_down(right)", "mouse_up(right)", kWait}},
        {"MouseDoubleClick", {"mouse_down(left)", "mouse_up(left)", "mouse_down(left)", "mouse_up(left)", kWait}},
        {"WheelUp", {"mouse_wheel(120)", kWait}},
        {"WheelDown", {"mouse_wheel(-120)", kWait}},
        {"Ctrl+WheelUp", Around({kCtrl}, {"mouse_wheel(120)", kWait})},
        {"Shift+MouseClick", Around({kShift}, {"mouse_down(left)", "mouse_up(left)", kWait})},
        {"MouseUp", {"mouse_move(0,-4)", kWait}},
        {"MouseDown", {"mouse_move(0,4)", kWait}},
        {"MouseLeft", {"mouse_move(-4,0)", kWait}},
        {"Alt+MouseRight", Around({kAlt}, {"mouse_move(4,0)", kWait})},
        // A text that names nothing sends nothing, not even its modifiers.
        {"", {}},
        {"ctrl+c", {}},
        {"Ctrl+c", {}},
        {"Ctrl+Ctrl+A", {}},  // the key name left is CtrlA
        {"Alt+", {}},
        {"Ctrl+F25", {}},
        {"F0", {}},
        {"mediaplaypause", {}},
        {"Shift+Mouse", {}},
        {"Caps Lock Caps Lock", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Sent(c.text), c.events) << '"' << c.text << '"';
}

// The keys of the reader's earlier vocabulary, every way of writing their modifiers: the same
// key codes go down and up in the same order as before (only the scan codes and flags differ).
TEST_F(KeyboardTest, TextsThatTypedAKeyBeforeTypeTheSameKeys) {
    std::vector<std::pair<std::string, int>> keys{{"Insert", 45}, {"Tab", 9}, {"Up", 38}, {"Down", 40},
                                                  {"Left", 37}, {"Right", 39}};
    for (int n = 1; n <= 12; ++n) keys.emplace_back("F" + std::to_string(n), 111 + n);
    for (char c = '0'; c <= '9'; ++c) keys.emplace_back(std::string(1, c), c);
    for (char c = 'A'; c <= 'Z'; ++c) keys.emplace_back(std::string(1, c), c);
    const auto codes = [](const Events& events) {
        std::vector<std::string> seen;
        for (const std::string& e : events) {
            if (e.rfind("keybd_event(", 0) != 0) continue;
            const bool up = e[e.size() - 2] == '2' || e[e.size() - 2] == '3';
            seen.push_back(e.substr(12, e.find(',') - 12) + (up ? " up" : " down"));
        }
        return seen;
    };
    for (const auto& [name, vk] : keys) {
        for (int mods = 0; mods < 8; ++mods) {
            const bool shift = mods & 1, ctrl = mods & 2, alt = mods & 4;
            std::vector<std::string> before;  // Alt, Ctrl, Shift down; the key; up in reverse
            if (alt) before.push_back("164 down");
            if (ctrl) before.push_back("17 down");
            if (shift) before.push_back("160 down");
            before.push_back(std::to_string(vk) + " down");
            before.push_back(std::to_string(vk) + " up");
            if (shift) before.push_back("160 up");
            if (ctrl) before.push_back("17 up");
            if (alt) before.push_back("164 up");
            const std::string words = std::string(ctrl ? "Ctrl" : "") + (alt ? "Alt" : "") + (shift ? "Shift" : "");
            for (const std::string& text : {KeyCombinationText(name, shift, ctrl, alt), words + name,
                                            (ctrl ? "Ctrl + " : "") + std::string(shift ? "Shift + " : "") +
                                                (alt ? "Alt + " : "") + name}) {
                const Events sent = Sent(text);
                EXPECT_EQ(codes(sent), before) << '"' << text << '"';
                EXPECT_EQ(std::count(sent.begin(), sent.end(), kWait), 1) << '"' << text << '"';
            }
        }
    }
}

// Every key the field can record, with every set of modifiers: its text types that key (a
// keypad digit the main-row digit), or, where the layout gives two keys one name, a key of
// that same name.
TEST_F(KeyboardTest, EveryTextTheFieldWritesTypesTheRecordedKey) {
    int written = 0;
    for (unsigned vk = 1; vk <= 255; ++vk) {
        for (int mods = 0; mods < 8; ++mods) {
            const bool shift = mods & 1, ctrl = mods & 2, alt = mods & 4;
            const std::string text = KeyCombinationText(fake.keyboard, vk, shift, ctrl, alt);
            if (text.empty()) continue;
            ++written;
            const KeyCombination read = ReadKeyCombination(fake.keyboard, text);
            SCOPED_TRACE(text);
            // The modifier keys themselves carry modifier words in their names; the field
            // never records them alone.
            if (vk == 16 || vk == 17 || vk == 18 || (vk >= 160 && vk <= 165)) continue;
            ASSERT_TRUE(read.namesSomething());
            EXPECT_EQ(read.shift, shift);
            EXPECT_EQ(read.ctrl, ctrl);
            EXPECT_EQ(read.alt, alt);
            if (vk >= 96 && vk <= 105) {
                EXPECT_EQ(read.virtualKey, '0' + (vk - 96));
            } else if (read.virtualKey != vk) {
                EXPECT_EQ(KeyCombinationText(fake.keyboard, read.virtualKey, shift, ctrl, alt), text) << vk;
            }
            const Events sent = Sent(text);
            ASSERT_EQ(sent.size(), 3u + 2u * static_cast<unsigned>(shift + ctrl + alt));
            const std::string typed = "keybd_event(" + std::to_string(read.virtualKey) + ",";
            EXPECT_EQ(sent[static_cast<std::size_t>(shift + ctrl + alt)].rfind(typed, 0), 0u);
        }
    }
    EXPECT_GT(written, 8 * 100);
}

TEST_F(KeyboardTest, TheNamesOnTheListAreReadAsWhatTheySay) {
    for (const OfferedName& offered : MouseAndMediaNames()) {
        SCOPED_TRACE(offered.name);
        EXPECT_TRUE(ReadKeyCombination(fake.keyboard, offered.name).namesSomething());
        EXPECT_TRUE(ReadKeyCombination(fake.keyboard, std::string("Ctrl+") + offered.name).ctrl);
        EXPECT_FALSE(std::string(offered.meaning).empty());
    }
    EXPECT_EQ(MouseAndMediaNames().size(), 9u + 13u);
}

// A layout that does not list the media keys: they go with the scan codes of a standard
// keyboard, still extended; any other key without a scan code goes with 0.
TEST_F(KeyboardTest, MediaKeysKeepTheirScanCodesWhereTheLayoutHasNone) {
    fake.keyboard.scanCodes.erase(179);
    fake.keyboard.scanCodes.erase(124);
    EXPECT_EQ(Sent("MediaPlayPause"),
              (Events{"keybd_event(179,34,1)", "keybd_event(179,34,3)", kWait}));
    EXPECT_EQ(Sent("F13"), (Events{"keybd_event(124,0,0)", "keybd_event(124,0,2)", kWait}));
}

TEST_F(KeyboardTest, PressKeyWaitsTheKeyDelayReadAfreshEachTime) {
    utils.keyDelay = 10;
    utils.PressKey(13);
    utils.keyDelay = 250;
    utils.PressKey(13);
    EXPECT_EQ(fake.log, (Events{KeyDown(13), KeyUp(13), "Sleep(10)", KeyDown(13), KeyUp(13), "Sleep(250)"}));
}

TEST_F(KeyboardTest, NegativeKeyDelayDoesNotBecomeAnEndlessWait) {
    utils.keyDelay = -5;
    utils.PressKey(13);
    EXPECT_EQ(fake.calls("Sleep"), std::vector<std::string>{"Sleep(0)"});
}

TEST_F(KeyboardTest, KeyDownAndKeyUpDoNotWait) {
    utils.KeyDown(91);
    utils.KeyUp(91);
    EXPECT_EQ(fake.log, (Events{KeyDown(91), KeyUp(91)}));
    EXPECT_EQ(fake.log, (Events{"keybd_event(91,91,1)", "keybd_event(91,91,3)"}));  // Win is extended
}

}  // namespace
}  // namespace kivra
