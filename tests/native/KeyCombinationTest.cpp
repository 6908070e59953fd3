#include <gtest/gtest.h>

#include "actions/KeyCombination.h"
#include "platform/fake/FakePlatform.h"

namespace kivra {
namespace {

TEST(KeyCombination, ModifierWordsArePlainCaseSensitiveSubstrings) {
    struct Case { const char* text; bool alt, ctrl, shift; };
    const Case cases[] = {
        {"Shift+Ctrl+Alt+F10", true, true, true},
        {"ShiftCtrlA", false, true, true},
        {"ctrl+alt+shift+A", false, false, false},
        {"Alternate", true, false, false},  // anywhere in the text
        {"", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HasAlt(c.text), c.alt);
        EXPECT_EQ(HasCtrl(c.text), c.ctrl);
        EXPECT_EQ(HasShift(c.text), c.shift);
    }
}

TEST(KeyCombination, KeyNameOfRemovesSeparatorsAndOneOfEachModifier) {
    const std::pair<const char*, const char*> cases[] = {
        {"Shift+Ctrl+Alt+F10", "F10"},
        {"Ctrl + Shift + A", "A"},
        {"ShiftCtrlA", "A"},
        {"Ctrl+Ctrl+A", "CtrlA"},  // only the first Ctrl goes
        {"Alt+Enter", "Enter"},
        {"ctrl+c", "ctrlc"},
        {"Ctrl+c", "c"},
        {"Shift+Insert", "Insert"},
        {"7", "7"},
        {"+", ""},
        {"", ""},
        {"Ctrl+\t", "\t"},  // only "+" and blanks are separators
    };
    for (const auto& [text, name] : cases) EXPECT_EQ(KeyNameOf(text), name) << '"' << text << '"';
}

TEST(KeyCombination, VirtualKeyOfNameKnowsEveryFixedName) {
    const std::pair<const char*, unsigned> cases[] = {
        {"F1", 112}, {"F10", 121}, {"F12", 123}, {"F13", 124}, {"F24", 135}, {"F25", 0}, {"F0", 0}, {"F01", 0},
        {"f1", 0}, {"Insert", 45}, {"Ins", 45}, {"Tab", 9}, {"Up", 38}, {"Down", 40}, {"Left", 37}, {"Right", 39},
        {"0", 48}, {"9", 57}, {"A", 65}, {"Z", 90}, {"a", 0}, {"AB", 0},
        {"Enter", 13}, {"Esc", 27}, {"Space", 32}, {"BkSp", 8}, {"PgUp", 33}, {"PgDn", 34}, {"End", 35},
        {"Home", 36}, {"Del", 46}, {"enter", 0}, {"Return", 0}, {"", 0},
        {"MediaPlayPause", 179}, {"MediaStop", 178}, {"MediaNext", 176}, {"MediaPrev", 177},
        {"VolumeUp", 175}, {"VolumeDown", 174}, {"VolumeMute", 173}, {"BrowserBack", 166},
        {"BrowserForward", 167}, {"BrowserRefresh", 168}, {"BrowserHome", 172}, {"LaunchMail", 180},
        {"LaunchMedia", 181}, {"MouseClick", 0}, {";", 0},  // the mouse and the layout: not fixed names
    };
    for (const auto& [name, vk] : cases) EXPECT_EQ(VirtualKeyOfName(name), vk) << '"' << name << '"';
}

TEST(KeyCombination, MouseNames) {
    const std::pair<const char*, PointerAction> cases[] = {
        {"MouseUp", PointerAction::MoveUp},         {"MouseDown", PointerAction::MoveDown},
        {"MouseLeft", PointerAction::MoveLeft},     {"MouseRight", PointerAction::MoveRight},
        {"MouseClick", PointerAction::Click},       {"MouseRightClick", PointerAction::RightClick},
        {"MouseDoubleClick", PointerAction::DoubleClick}, {"WheelUp", PointerAction::WheelUp},
        {"WheelDown", PointerAction::WheelDown},    {"Mouse", PointerAction::None},
        {"mouseup", PointerAction::None},           {"Wheel", PointerAction::None},
    };
    for (const auto& [name, action] : cases) EXPECT_EQ(PointerActionOfName(name), action) << name;
}

// The warning of the table and of SENDKEY names the text as written.
TEST(KeyCombination, UnrecognisedKeyText) {
    EXPECT_EQ(UnrecognisedKeyText("Ctrl+c"), "Клавиша не распознана: Ctrl+c");
}

// A US keyboard's keys as a keyboard sends them.
TEST(KeyCombination, WireOfAKeyIsItsScanCodeAndExtendedOnlyWhereAKeyboardSaysSo) {
    fake::FakePlatform fake;
    struct Case { unsigned vk; unsigned scan; bool extended; };
    const Case cases[] = {
        {13, 28, false}, {32, 57, false}, {27, 1, false},  {65, 30, false}, {112, 59, false}, {96, 82, false},
        {45, 82, true},  {46, 83, true},  {36, 71, true},  {35, 79, true},  {33, 73, true},  {34, 81, true},
        {37, 75, true},  {38, 72, true},  {39, 77, true},  {40, 80, true},  {163, 29, true}, {165, 56, true},
        {162, 29, false}, {164, 56, false}, {160, 42, false}, {17, 29, false}, {91, 91, true}, {144, 69, true},
        {19, 69, false}, {111, 53, true}, {179, 34, true}, {173, 32, true},  {166, 106, true},
    };
    for (const Case& c : cases) {
        const KeyWire wire = WireOf(fake.keyboard, c.vk);
        EXPECT_EQ(wire.scanCode, c.scan) << c.vk;
        EXPECT_EQ(wire.extended, c.extended) << c.vk;
    }
}

TEST(KeyCombination, PointerStepGrowsFrom4To40In1500MsScaledByTheDpi) {
    struct Case { std::uint32_t held; unsigned dpi; int step; };
    const Case cases[] = {
        {0, 96, 4},     {110, 96, 6},   {375, 96, 13},  {750, 96, 22},   {1499, 96, 39}, {1500, 96, 40},
        {60000, 96, 40}, {0, 144, 6},   {1500, 144, 60}, {750, 120, 28}, {0, 192, 8},    {1500, 192, 80},
        {0, 0, 4},  // a system that cannot tell: 96
    };
    for (const Case& c : cases) EXPECT_EQ(PointerStep(c.held, c.dpi), c.step) << c.held << " ms at " << c.dpi;
}

struct TextCase { unsigned vk; bool shift, ctrl, alt; const char* text; };

TEST(KeyCombination, TextOfKeyWithModifiers) {
    fake::FakePlatform fake;
    fake.keyboard.scanCodes[186] = 39;
    fake.keyboard.keyNames[39] = ";";
    fake.keyboard.scanCodes[20] = 58;
    fake.keyboard.keyNames[58] = "Caps Lock";
    const TextCase cases[] = {
        {113, true, false, true, "Shift+Alt+F2"},
        {121, true, true, true, "Shift+Ctrl+Alt+F10"},
        {45, false, false, false, "Ins"},
        {103, false, true, false, "Ctrl+7"},  // numeric keypad 7
        {96, false, false, false, "0"},
        {67, false, true, false, "Ctrl+C"},
        {135, false, false, false, "F24"},
        {8, false, false, false, "BkSp"},   {13, false, false, false, "Enter"},
        {27, false, false, false, "Esc"},   {32, false, false, false, "Space"},
        {33, false, false, false, "PgUp"},  {34, false, false, false, "PgDn"},
        {35, false, false, false, "End"},   {36, false, false, false, "Home"},
        {37, false, false, false, "Left"},  {38, false, false, false, "Up"},
        {39, false, false, false, "Right"}, {40, false, false, false, "Down"},
        {46, false, false, false, "Del"},   {9, false, false, true, "Alt+Tab"},
        {186, false, true, false, "Ctrl+;"},           // named by the layout
        {20, true, false, false, "Shift+Caps Lock"},
        {255, true, true, true, ""},                   // no scan code: no name, no modifiers
        {0, true, false, false, ""},                   // an empty hot-key field
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(KeyCombinationText(fake.keyboard, c.vk, c.shift, c.ctrl, c.alt), c.text) << "vk " << c.vk;
}

// What the writer produces, the reader types: the same key, or a main-row digit for a keypad
// digit, whatever the layout calls the keys.
TEST(KeyCombination, WrittenTextsReadBackAsTheSameKey) {
    fake::FakePlatform fake;
    for (unsigned vk = 1; vk < 256; ++vk) {
        fake.keyboard.scanCodes[vk] = vk;
        fake.keyboard.keyNames[vk] = "Key" + std::to_string(vk);
        fake.keyboard.keyNames[vk | 0x100] = "Extended" + std::to_string(vk);
    }
    for (unsigned vk = 1; vk <= 255; ++vk) {
        const unsigned typed = vk >= 96 && vk <= 105 ? '0' + (vk - 96) : vk;
        for (int mods = 0; mods < 8; ++mods) {
            const std::string text = KeyCombinationText(fake.keyboard, vk, mods & 1, mods & 2, mods & 4);
            const KeyCombination read = ReadKeyCombination(fake.keyboard, text);
            EXPECT_EQ(read.virtualKey, typed) << text;
            EXPECT_EQ(read.shift, (mods & 1) != 0) << text;
            EXPECT_EQ(read.ctrl, (mods & 2) != 0) << text;
            EXPECT_EQ(read.alt, (mods & 4) != 0) << text;
        }
    }
}

// The layout names a key by its scan code, an extended key with the extended bit: Num Lock
// is not written as Pause, nor Print Screen as the keypad's "*".
TEST(KeyCombination, LayoutNamesOfExtendedKeys) {
    fake::FakePlatform fake;
    const std::pair<unsigned, const char*> cases[] = {
        {144, "Num Lock"}, {19, "Pause"}, {44, "Prnt Scrn"}, {106, "Num *"}, {111, "Num /"}, {191, "/"},
    };
    for (const auto& [vk, text] : cases) {
        EXPECT_EQ(KeyCombinationText(fake.keyboard, vk, false, false, false), text) << vk;
        EXPECT_EQ(ReadKeyCombination(fake.keyboard, text).virtualKey, vk) << text;
    }
}

}  // namespace
}  // namespace kivra
