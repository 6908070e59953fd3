#include "actions/KeyCombination.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace kivra {
namespace {

void EraseFirst(std::string& text, std::string_view word) {
    const size_t at = text.find(word);
    if (at != std::string::npos) text.erase(at, word.size());
}

std::string WithoutSeparators(const std::string& text) {
    std::string name;
    for (char c : text)
        if (c != '+' && c != ' ') name += c;
    return name;
}

// The keys with a name of their own, written and read alike. The media and browser keys have
// English names fixed here, the same on every layout, so a menu file can name them.
struct FixedKey {
    unsigned vk;
    std::string_view name;
};
constexpr std::array<FixedKey, 28> kFixedKeys{{
    {8, "BkSp"}, {9, "Tab"}, {13, "Enter"}, {27, "Esc"}, {32, "Space"}, {33, "PgUp"}, {34, "PgDn"},
    {35, "End"}, {36, "Home"}, {37, "Left"}, {38, "Up"}, {39, "Right"}, {40, "Down"}, {45, "Ins"}, {46, "Del"},
    {166, "BrowserBack"}, {167, "BrowserForward"}, {168, "BrowserRefresh"}, {172, "BrowserHome"},
    {173, "VolumeMute"}, {174, "VolumeDown"}, {175, "VolumeUp"}, {176, "MediaNext"}, {177, "MediaPrev"},
    {178, "MediaStop"}, {179, "MediaPlayPause"}, {180, "LaunchMail"}, {181, "LaunchMedia"},
}};

constexpr unsigned kFirstFunctionKey = 112, kFunctionKeys = 24;  // F1 to F24

// Names of the keys the hot-key field commonly holds; other keys are named by the layout.
std::string FixedKeyName(unsigned vk) {
    for (const FixedKey& key : kFixedKeys)
        if (key.vk == vk) return std::string(key.name);
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return std::string(1, static_cast<char>(vk));
    // The numeric keypad's digits are written as the main-row digits, and so typed as those.
    if (vk >= 96 && vk <= 105) return std::string(1, static_cast<char>('0' + (vk - 96)));
    if (vk >= kFirstFunctionKey && vk < kFirstFunctionKey + kFunctionKeys)
        return std::string(1, 'F').append(std::to_string(vk - kFirstFunctionKey + 1));
    return {};
}

struct PointerName {
    std::string_view name;
    PointerAction action;
    const char* meaning;
};
constexpr std::array<PointerName, 9> kPointerNames{{
    {"MouseUp", PointerAction::MoveUp, "указатель вверх"},
    {"MouseDown", PointerAction::MoveDown, "указатель вниз"},
    {"MouseLeft", PointerAction::MoveLeft, "указатель влево"},
    {"MouseRight", PointerAction::MoveRight, "указатель вправо"},
    {"MouseClick", PointerAction::Click, "щелчок"},
    {"MouseRightClick", PointerAction::RightClick, "щелчок правой кнопкой"},
    {"MouseDoubleClick", PointerAction::DoubleClick, "двойной щелчок"},
    {"WheelUp", PointerAction::WheelUp, "колесо вверх"},
    {"WheelDown", PointerAction::WheelDown, "колесо вниз"},
}};

// The scan codes a standard keyboard sends for the media and browser keys (after E0), for
// layouts that do not list them.
unsigned StandardMediaScanCode(unsigned vk) {
    switch (vk) {
        case 166: return 0x6A;
        case 167: return 0x69;
        case 168: return 0x67;
        case 169: return 0x68;
        case 170: return 0x65;
        case 171: return 0x66;
        case 172: return 0x32;
        case 173: return 0x20;
        case 174: return 0x2E;
        case 175: return 0x30;
        case 176: return 0x19;
        case 177: return 0x10;
        case 178: return 0x24;
        case 179: return 0x22;
        case 180: return 0x6C;
        case 181: return 0x6D;
        case 182: return 0x6B;
        case 183: return 0x21;
        default: return 0;
    }
}

bool IsExtendedKey(unsigned vk) {
    switch (vk) {
        case 3:                          // Break (Ctrl+Pause)
        case 33: case 34: case 35: case 36:  // PgUp, PgDn, End, Home
        case 37: case 38: case 39: case 40:  // the arrows
        case 44: case 45: case 46:           // Print Screen, Ins, Del
        case 91: case 92: case 93:           // left and right Win, the menu key
        case 111:                            // the keypad's "/"
        case 144:                            // Num Lock
        case 163: case 165:                  // right Ctrl, right Alt
            return true;
        default: return vk >= 166 && vk <= 183;  // the browser, volume, media and launch keys
    }
}

// The layout's name of a key: that of its scan code, with the extended bit (bit 8 here, bit 24
// of GetKeyNameText's argument) for an extended key, so that Num Lock is not called Pause nor
// Print Screen "Num *". Empty when the layout gives the key no scan code.
std::string LayoutKeyName(Keyboard& keyboard, unsigned vk) {
    const unsigned scanCode = keyboard.scanCodeOf(vk);
    if (scanCode == 0) return {};
    return keyboard.keyNameOfScanCode((scanCode & 0xFF) | (IsExtendedKey(vk) ? 0x100 : 0));
}

// The key the layout calls by this name (written as the field writes it, then read without
// separators), looked for in code order among the keys the field names through the layout.
unsigned VirtualKeyOfLayoutName(Keyboard& keyboard, const std::string& keyName) {
    for (unsigned vk = 1; vk <= 255; ++vk) {
        if (!FixedKeyName(vk).empty()) continue;
        const std::string name = LayoutKeyName(keyboard, vk);
        if (!name.empty() && WithoutSeparators(name) == keyName) return vk;
    }
    return 0;
}

}  // namespace

bool HasAlt(const std::string& text) { return text.find("Alt") != std::string::npos; }
bool HasCtrl(const std::string& text) { return text.find("Ctrl") != std::string::npos; }
bool HasShift(const std::string& text) { return text.find("Shift") != std::string::npos; }

std::string KeyNameOf(const std::string& text) {
    std::string name = WithoutSeparators(text);
    // The modifier tests look at the text as given; only one occurrence of each word goes, so
    // "Ctrl+Ctrl+A" leaves "CtrlA", which names no key.
    if (HasAlt(text)) EraseFirst(name, "Alt");
    if (HasCtrl(text)) EraseFirst(name, "Ctrl");
    if (HasShift(text)) EraseFirst(name, "Shift");
    return name;
}

std::string KeyCombinationText(Keyboard& keyboard, unsigned virtualKey, bool shift, bool ctrl, bool alt) {
    if (virtualKey == 0) return {};  // an empty hot-key field
    std::string name = FixedKeyName(virtualKey);
    if (name.empty()) name = LayoutKeyName(keyboard, virtualKey);
    return KeyCombinationText(name, shift, ctrl, alt);
}

std::string KeyCombinationText(const std::string& name, bool shift, bool ctrl, bool alt) {
    if (name.empty()) return {};
    std::string text;
    if (shift) text += "Shift+";
    if (ctrl) text += "Ctrl+";
    if (alt) text += "Alt+";
    return text + name;
}

unsigned VirtualKeyOfName(const std::string& keyName) {
    if (keyName.empty()) return 0;
    if (keyName == "Insert") return 45;  // the older name, kept for menu files that use it
    for (const FixedKey& key : kFixedKeys)
        if (keyName == key.name) return key.vk;
    for (unsigned n = 1; n <= kFunctionKeys; ++n)
        if (keyName.size() > 1 && keyName[0] == 'F' && keyName.compare(1, std::string::npos, std::to_string(n)) == 0)
            return kFirstFunctionKey + n - 1;
    if (keyName.size() == 1) {
        const char c = keyName[0];
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return static_cast<unsigned char>(c);
    }
    return 0;
}

PointerAction PointerActionOfName(const std::string& keyName) {
    for (const PointerName& pointer : kPointerNames)
        if (keyName == pointer.name) return pointer.action;
    return PointerAction::None;
}

KeyCombination ReadKeyCombination(Keyboard& keyboard, const std::string& text) {
    KeyCombination read;
    const std::string name = KeyNameOf(text);
    if (name.empty()) return read;
    read.virtualKey = VirtualKeyOfName(name);
    if (read.virtualKey == 0) read.pointer = PointerActionOfName(name);
    if (!read.namesSomething()) read.virtualKey = VirtualKeyOfLayoutName(keyboard, name);
    if (!read.namesSomething()) return read;
    read.alt = HasAlt(text);
    read.ctrl = HasCtrl(text);
    read.shift = HasShift(text);
    return read;
}

std::string UnrecognisedKeyText(const std::string& text) { return "Клавиша не распознана: " + text; }

const std::vector<OfferedName>& MouseAndMediaNames() {
    static const std::vector<OfferedName> names = [] {
        std::vector<OfferedName> list;
        for (const PointerName& pointer : kPointerNames) list.push_back({pointer.name.data(), pointer.meaning});
        static constexpr std::array<OfferedName, 13> kMedia{{
            {"MediaPlayPause", "воспроизведение/пауза"},
            {"MediaStop", "стоп"},
            {"MediaNext", "следующая дорожка"},
            {"MediaPrev", "предыдущая дорожка"},
            {"VolumeUp", "громче"},
            {"VolumeDown", "тише"},
            {"VolumeMute", "без звука"},
            {"BrowserBack", "браузер: назад"},
            {"BrowserForward", "браузер: вперёд"},
            {"BrowserRefresh", "браузер: обновить"},
            {"BrowserHome", "браузер: домашняя страница"},
            {"LaunchMail", "почта"},
            {"LaunchMedia", "проигрыватель"},
        }};
        list.insert(list.end(), kMedia.begin(), kMedia.end());
        return list;
    }();
    return names;
}

std::vector<std::string> MouseAndMediaEntries() {
    std::vector<std::string> entries;
    for (const OfferedName& offered : MouseAndMediaNames())
        entries.push_back(std::string(offered.name) + " — " + offered.meaning);
    return entries;
}

std::string MouseAndMediaNameAt(int index) {
    const auto& names = MouseAndMediaNames();
    return index >= 0 && index < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(index)].name : "";
}

KeyWire WireOf(Keyboard& keyboard, unsigned virtualKey) {
    unsigned scanCode = keyboard.scanCodeOf(virtualKey);
    if (scanCode == 0) scanCode = StandardMediaScanCode(virtualKey);
    // MapVirtualKey may answer with the E0 prefix in the high byte; the flag carries it.
    return KeyWire{static_cast<std::uint8_t>(scanCode & 0xFF), IsExtendedKey(virtualKey)};
}

int PointerStep(std::uint32_t heldForMs, unsigned dpi) {
    constexpr int kFirst = 4, kLast = 40;
    constexpr std::uint32_t kGrowth = 1500;
    const std::uint32_t held = std::min(heldForMs, kGrowth);
    const int step = kFirst + static_cast<int>((kLast - kFirst) * held / kGrowth);
    const int scaled = static_cast<int>((static_cast<unsigned>(step) * (dpi ? dpi : 96) + 48) / 96);
    return std::max(scaled, 1);
}

}  // namespace kivra
