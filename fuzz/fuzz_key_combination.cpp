// Key-combination texts as menu files and binding files carry them. Input: the text, or, when
// it starts with a NUL, a virtual-key code and three modifier bits for KeyCombinationText
// followed by a layout name for the fake keyboard (a US layout otherwise).
// Properties:
//   - SendKeyCombination sends exactly what a plain reading of the rules gives: nothing for a
//     text that names no key, mouse action or layout key; else Alt, Ctrl, Shift down for the
//     words the text holds, the one key typed (press, release) or the one mouse action, one
//     wait, the modifiers up in the reverse order; so no key or button is left held;
//   - every key event carries the key's own scan code from the layout (a keyboard's own for the
//     media keys the layout lacks) and the extended flag exactly on the extended keys;
//   - a text that KeyCombinationText wrote types back the key recorded (a keypad digit as the
//     main-row digit), or a key that the layout calls by the same name (separators aside: "Num +"
//     reads as "Num"), with the same modifiers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "actions/KeyCombination.h"
#include "actions/KivraUtils.h"
#include "platform/fake/FakePlatform.h"

#include "FuzzSupport.h"

namespace {

using kivra::fuzzing::Check;

bool ModelExtended(unsigned vk) {
    return vk == 3 || (vk >= 33 && vk <= 40) || vk == 44 || vk == 45 || vk == 46 || vk == 91 || vk == 92 ||
           vk == 93 || vk == 111 || vk == 144 || vk == 163 || vk == 165 || (vk >= 166 && vk <= 183);
}

unsigned ModelMediaScan(unsigned vk) {
    static const unsigned kScans[] = {0x6A, 0x69, 0x67, 0x68, 0x65, 0x66, 0x32, 0x20, 0x2E,
                                      0x30, 0x19, 0x10, 0x24, 0x22, 0x6C, 0x6D, 0x6B, 0x21};
    return vk >= 166 && vk <= 183 ? kScans[vk - 166] : 0;
}

std::string Event(kivra::fake::FakePlatform& fake, unsigned vk, bool press) {
    unsigned scan = fake.keyboard.scanCodeOf(vk);
    if (scan == 0) scan = ModelMediaScan(vk);
    const unsigned flags = (ModelExtended(vk) ? 1u : 0u) | (press ? 0u : 2u);
    return "keybd_event(" + std::to_string(vk) + "," + std::to_string(scan & 0xFF) + "," + std::to_string(flags) + ")";
}

// The key name left after "+", blanks and the first of each modifier word are taken out.
std::string ModelKeyName(const std::string& text) {
    std::string name;
    for (char c : text)
        if (c != '+' && c != ' ') name += c;
    for (const char* word : {"Alt", "Ctrl", "Shift"}) {
        if (text.find(word) == std::string::npos) continue;
        const std::size_t at = name.find(word);
        if (at != std::string::npos) name.erase(at, std::string(word).size());
    }
    return name;
}

struct Named { const char* name; unsigned vk; };
const Named kNamed[] = {
    {"BkSp", 8}, {"Tab", 9}, {"Enter", 13}, {"Esc", 27}, {"Space", 32}, {"PgUp", 33}, {"PgDn", 34},
    {"End", 35}, {"Home", 36}, {"Left", 37}, {"Up", 38}, {"Right", 39}, {"Down", 40}, {"Ins", 45},
    {"Insert", 45}, {"Del", 46}, {"BrowserBack", 166}, {"BrowserForward", 167}, {"BrowserRefresh", 168},
    {"BrowserHome", 172}, {"VolumeMute", 173}, {"VolumeDown", 174}, {"VolumeUp", 175}, {"MediaNext", 176},
    {"MediaPrev", 177}, {"MediaStop", 178}, {"MediaPlayPause", 179}, {"LaunchMail", 180}, {"LaunchMedia", 181},
};

unsigned ModelFixedKey(const std::string& name) {
    for (const Named& n : kNamed)
        if (name == n.name) return n.vk;
    for (unsigned n = 1; n <= 24; ++n)
        if (name == "F" + std::to_string(n)) return 111 + n;
    if (name.size() == 1 && ((name[0] >= '0' && name[0] <= '9') || (name[0] >= 'A' && name[0] <= 'Z')))
        return static_cast<unsigned char>(name[0]);
    return 0;
}

bool HasFixedName(unsigned vk) {
    for (const Named& n : kNamed)
        if (n.vk == vk && std::string(n.name) != "Insert") return true;
    return (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') || (vk >= 96 && vk <= 105) || (vk >= 112 && vk <= 135);
}

const char* const kMouse[] = {"MouseUp", "MouseDown", "MouseLeft", "MouseRight", "MouseClick",
                              "MouseRightClick", "MouseDoubleClick", "WheelUp", "WheelDown"};
const std::vector<std::vector<std::string>> kMouseEvents = {
    {"mouse_move(0,-4)"}, {"mouse_move(0,4)"}, {"mouse_move(-4,0)"}, {"mouse_move(4,0)"},
    {"mouse_down(left)", "mouse_up(left)"}, {"mouse_down(right)", "mouse_up(right)"},
    {"mouse_down(left)", "mouse_up(left)", "mouse_down(left)", "mouse_up(left)"},
    {"mouse_wheel(120)"}, {"mouse_wheel(-120)"},
};

std::string LayoutName(kivra::fake::FakePlatform& fake, unsigned vk) {
    const unsigned scan = fake.keyboard.scanCodeOf(vk);
    return scan == 0 ? std::string() : fake.keyboard.keyNameOfScanCode((scan & 0xFF) | (ModelExtended(vk) ? 0x100 : 0));
}

std::string WithoutSeparators(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '+' && c != ' ') out += c;
    return out;
}

// What SendKeyCombination(text) must send, with a key delay of 10.
std::vector<std::string> ModelEvents(kivra::fake::FakePlatform& fake, const std::string& text) {
    const std::string name = ModelKeyName(text);
    std::vector<std::string> action;
    if (!name.empty()) {
        unsigned vk = ModelFixedKey(name);
        for (std::size_t m = 0; vk == 0 && action.empty() && m < std::size(kMouse); ++m)
            if (name == kMouse[m]) action = kMouseEvents[m];
        for (unsigned candidate = 1; vk == 0 && action.empty() && candidate <= 255; ++candidate) {
            if (HasFixedName(candidate)) continue;
            const std::string layout = LayoutName(fake, candidate);
            if (!layout.empty() && WithoutSeparators(layout) == name) vk = candidate;
        }
        if (vk != 0) action = {Event(fake, vk, true), Event(fake, vk, false)};
    }
    if (action.empty()) return {};
    const bool alt = text.find("Alt") != std::string::npos;
    const bool ctrl = text.find("Ctrl") != std::string::npos;
    const bool shift = text.find("Shift") != std::string::npos;
    std::vector<std::string> events;
    if (alt) events.push_back(Event(fake, 164, true));
    if (ctrl) events.push_back(Event(fake, 17, true));
    if (shift) events.push_back(Event(fake, 160, true));
    events.insert(events.end(), action.begin(), action.end());
    events.push_back("Sleep(10)");
    if (shift) events.push_back(Event(fake, 160, false));
    if (ctrl) events.push_back(Event(fake, 17, false));
    if (alt) events.push_back(Event(fake, 164, false));
    return events;
}

std::vector<std::string> Sent(kivra::fake::FakePlatform& fake, const std::string& text) {
    kivra::KivraUtils utils(fake.platform);
    utils.keyDelay = 10;
    fake.log.clear();
    utils.SendKeyCombination(text);
    return fake.log;
}

void CheckSendKeyCombination(kivra::fake::FakePlatform& fake, const std::string& text) {
    Check(kivra::KeyNameOf(text) == ModelKeyName(text));
    const std::vector<std::string> sent = Sent(fake, text);
    Check(sent == ModelEvents(fake, text));
    int held = 0;
    for (const std::string& call : sent) {
        if (call.rfind("keybd_event(", 0) == 0) held += (call[call.size() - 2] - '0') & 2 ? -1 : 1;
        if (call.rfind("mouse_down(", 0) == 0) ++held;
        if (call.rfind("mouse_up(", 0) == 0) --held;
        Check(held >= 0);
    }
    Check(held == 0);
}

void CheckRoundTrip(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return;
    const unsigned vk = data[1];
    const bool shift = data[2] & 1, ctrl = data[2] & 2, alt = data[2] & 4;
    kivra::fake::FakePlatform fake;
    fake.keyboard.scanCodes[vk] = data[2] >> 3;
    fake.keyboard.keyNames[(data[2] >> 3) | (ModelExtended(vk) ? 0x100 : 0)] =
        std::string(reinterpret_cast<const char*>(data) + 3, size - 3);
    const std::string text = kivra::KeyCombinationText(fake.keyboard, vk, shift, ctrl, alt);
    CheckSendKeyCombination(fake, text);
    if (text.empty()) return;
    const std::string prefix = std::string(shift ? "Shift+" : "") + (ctrl ? "Ctrl+" : "") + (alt ? "Alt+" : "");
    Check(text.rfind(prefix, 0) == 0 && text.size() > prefix.size());

    // A name holding a modifier word or a separator of its own is read otherwise; every other
    // text types back the key, or one of the same name.
    const std::string name = text.substr(prefix.size());
    for (const char* word : {"Alt", "Ctrl", "Shift", "+", " "})
        if (name.find(word) != std::string::npos) return;
    const kivra::KeyCombination read = kivra::ReadKeyCombination(fake.keyboard, text);
    Check(read.namesSomething() && read.shift == shift && read.ctrl == ctrl && read.alt == alt);
    if (name == "Insert") {  // the older name of Ins, which menu files still use, whoever else has it
        Check(read.virtualKey == 45);
        return;
    }
    if (read.pointer != kivra::PointerAction::None) {  // a layout that calls a key "WheelUp"
        Check(read.pointer == kivra::PointerActionOfName(name));
        return;
    }
    if (vk >= 96 && vk <= 105)
        Check(read.virtualKey == '0' + (vk - 96));
    else if (read.virtualKey != vk)
        Check(WithoutSeparators(kivra::KeyCombinationText(fake.keyboard, read.virtualKey, shift, ctrl, alt)) ==
              WithoutSeparators(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 0 && data[0] == 0) {
        CheckRoundTrip(data, size);
    } else {
        kivra::fake::FakePlatform fake;
        CheckSendKeyCombination(fake, std::string(reinterpret_cast<const char*>(data), size));
    }
    return 0;
}
