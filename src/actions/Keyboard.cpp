// Keyboard and mouse emulation: key events go to whatever window has the focus, mouse events
// to wherever the pointer is.
#include "actions/KeyCombination.h"
#include "actions/KivraUtils.h"

namespace kivra {
namespace {

// keybd_event's flags: the extended-key flag as a keyboard sends it, and key-up for a release.
constexpr std::uint32_t kExtendedKey = 1;
constexpr std::uint32_t kKeyUp = 2;

constexpr std::uint8_t kAlt = 164;    // left Alt
constexpr std::uint8_t kCtrl = 17;    // Ctrl, neither side
constexpr std::uint8_t kShift = 160;  // left Shift

constexpr int kWheelNotch = 120;

}  // namespace

void KivraUtils::KeyDown(std::uint8_t virtualKey) {
    const KeyWire wire = WireOf(platform_.keyboard, virtualKey);
    platform_.keyboard.keyEvent(virtualKey, wire.scanCode, wire.extended ? kExtendedKey : 0);
}

void KivraUtils::KeyUp(std::uint8_t virtualKey) {
    const KeyWire wire = WireOf(platform_.keyboard, virtualKey);
    platform_.keyboard.keyEvent(virtualKey, wire.scanCode, (wire.extended ? kExtendedKey : 0) | kKeyUp);
}

void KivraUtils::PressKey(std::uint8_t virtualKey) {
    KeyDown(virtualKey);
    KeyUp(virtualKey);
    waitKeyDelay();
}

void KivraUtils::waitKeyDelay() {
    // A negative delay (typed into the field, not yet clamped) would become a wait of weeks.
    platform_.clock.sleep(keyDelay > 0 ? static_cast<std::uint32_t>(keyDelay) : 0);
}

void KivraUtils::PointerDo(PointerAction action) {
    Mouse& mouse = platform_.mouse;
    const auto click = [&](MouseButton button) {
        mouse.button(button, true);
        mouse.button(button, false);
    };
    const auto step = [&] { return PointerStep(buttonHeldFor_, mouse.pointerDpi()); };
    switch (action) {
        case PointerAction::MoveUp: mouse.moveBy(0, -step()); break;
        case PointerAction::MoveDown: mouse.moveBy(0, step()); break;
        case PointerAction::MoveLeft: mouse.moveBy(-step(), 0); break;
        case PointerAction::MoveRight: mouse.moveBy(step(), 0); break;
        case PointerAction::Click: click(MouseButton::Left); break;
        case PointerAction::RightClick: click(MouseButton::Right); break;
        // Two clicks at once: well inside any double-click time.
        case PointerAction::DoubleClick:
            click(MouseButton::Left);
            click(MouseButton::Left);
            break;
        case PointerAction::WheelUp: mouse.wheel(kWheelNotch); break;
        case PointerAction::WheelDown: mouse.wheel(-kWheelNotch); break;
        case PointerAction::None: return;
    }
    waitKeyDelay();
}

bool KivraUtils::SendKeyCombination(const std::string& text) {
    const KeyCombination combination = ReadKeyCombination(platform_.keyboard, text);
    // A text that names nothing presses nothing, not even its modifiers: a lone Alt would
    // open the menu bar of the window in front.
    if (!combination.namesSomething()) return false;
    // Modifiers go down as Alt, Ctrl, Shift whatever order the text names them in, and come up
    // in the reverse order, so no key stays held.
    if (combination.alt) KeyDown(kAlt);
    if (combination.ctrl) KeyDown(kCtrl);
    if (combination.shift) KeyDown(kShift);
    if (combination.virtualKey != 0)
        PressKey(static_cast<std::uint8_t>(combination.virtualKey));
    else
        PointerDo(combination.pointer);
    if (combination.shift) KeyUp(kShift);
    if (combination.ctrl) KeyUp(kCtrl);
    if (combination.alt) KeyUp(kAlt);
    return true;
}

KivraUtils::ButtonLineScope::ButtonLineScope(KivraUtils& utils, std::uint32_t at, bool newPress) : utils_(utils) {
    if (newPress) utils_.pressStartedAt_ = at;
    utils_.buttonHeldFor_ = at - utils_.pressStartedAt_;
}

KivraUtils::ButtonLineScope::~ButtonLineScope() { utils_.buttonHeldFor_ = 0; }

}  // namespace kivra
