// The key-combination text ("Shift+Ctrl+Alt+F10", "Alt+Enter", "MediaPlayPause", "Ctrl+WheelUp"):
// the one place that writes and reads it, and that knows what each name sends. It is stored in
// the binding files and typed by hand into menu files (SENDKEY).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace kivra {

// Plain substring tests, letter case significant.
bool HasAlt(const std::string& text);
bool HasCtrl(const std::string& text);
bool HasShift(const std::string& text);

// The key name left when "+", blanks and one occurrence of each modifier word are taken out.
std::string KeyNameOf(const std::string& text);

// The text of a key with its modifiers ("Shift+", "Ctrl+", "Alt+", then the key name); the
// empty text when the key has no name. Keys outside the fixed table are named by the layout.
std::string KeyCombinationText(Keyboard& keyboard, unsigned virtualKey, bool shift, bool ctrl, bool alt);

// The text of a name (a key's or the mouse's) with those modifiers; empty for an empty name.
std::string KeyCombinationText(const std::string& name, bool shift, bool ctrl, bool alt);

// The virtual-key code of a fixed key name (every name KeyCombinationText writes without the
// layout's help, and "Insert"); 0 for any other name.
unsigned VirtualKeyOfName(const std::string& keyName);

// What the mouse names do.
enum class PointerAction { None, MoveUp, MoveDown, MoveLeft, MoveRight, Click, RightClick, DoubleClick, WheelUp, WheelDown };
PointerAction PointerActionOfName(const std::string& keyName);

// A text as read: the modifiers it holds and the one key or mouse action it names.
struct KeyCombination {
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
    unsigned virtualKey = 0;  // the key typed; 0: none
    PointerAction pointer = PointerAction::None;
    bool namesSomething() const { return virtualKey != 0 || pointer != PointerAction::None; }
};

// The fixed names first, then the mouse names, then the name the keyboard layout gives a key,
// so that a name the layout gave the field is typed as the same key. A text naming none of
// them names nothing, whatever modifiers it holds.
KeyCombination ReadKeyCombination(Keyboard& keyboard, const std::string& text);

// What the table's tooltip and the status bar say of a text that names nothing.
std::string UnrecognisedKeyText(const std::string& text);

// The names the hot-key field cannot record (the mouse) or that a person may not find on the
// keyboard (the media keys), offered by a list beside it.
struct OfferedName {
    const char* name;
    const char* meaning;  // shown beside the name in the list
};
const std::vector<OfferedName>& MouseAndMediaNames();
// The list's entries, "name — meaning", in the same order.
std::vector<std::string> MouseAndMediaEntries();
// The name of the entry at `index` of that list; empty for none (-1: a typed text, not a choice).
std::string MouseAndMediaNameAt(int index);

// How a keyboard sends the key: the scan code the layout gives it (a standard one for the
// media keys where the layout gives none) and whether it is an extended key (E0-prefixed:
// the arrows and the block above them, the right-hand Ctrl and Alt, Win, the media keys).
struct KeyWire {
    std::uint8_t scanCode = 0;
    bool extended = false;
};
KeyWire WireOf(Keyboard& keyboard, unsigned virtualKey);

// Pixels one step of MouseUp/Down/Left/Right moves the pointer after the remote button has
// been held so long: 4 on the press, growing evenly to 40 at 1.5 s, in pixels of a 96-DPI
// screen scaled to the given DPI.
int PointerStep(std::uint32_t heldForMs, unsigned dpi);

}  // namespace kivra
