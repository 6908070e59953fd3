"""What the demo prints beside the raw facts: the names of the keys Kivra typed, and whether a
button name is bound to anything.

    python3 demo_words.py keys LINE...        # lines of the key sink's log: "vk scan flags time",
                                              # or "mouse KIND x y data time" for the mouse
    python3 demo_words.py bound LIRCAC.LST NAME
"""

import sys

LLKHF_UP = 0x80
MODIFIERS = {16: "Shift", 160: "Shift", 161: "Shift", 17: "Ctrl", 162: "Ctrl", 163: "Ctrl",
             18: "Alt", 164: "Alt", 165: "Alt", 91: "Win", 92: "Win"}
MODIFIER_ORDER = ("Win", "Shift", "Ctrl", "Alt")
NAMES = {8: "Backspace", 9: "Tab", 13: "Enter", 19: "Pause", 27: "Esc", 32: "Space", 33: "PgUp",
         34: "PgDn", 35: "End", 36: "Home", 37: "Left", 38: "Up", 39: "Right", 40: "Down", 44: "PrtScr",
         45: "Insert", 46: "Delete", 93: "Menu", 173: "Mute", 174: "VolDown", 175: "VolUp",
         176: "Next", 177: "Prev", 178: "Stop", 179: "Play"}


def key_name(vk):
    if vk in NAMES:
        return NAMES[vk]
    if 48 <= vk <= 57 or 65 <= vk <= 90:
        return chr(vk)
    if 112 <= vk <= 135:
        return "F%d" % (vk - 111)
    return MODIFIERS.get(vk, "vk%d" % vk)


MOUSE_PRESSES = {"ldown": "Click", "rdown": "RightClick"}


def describe_mouse(kind, data, presses):
    """A mouse event of the log among the presses: a click, a turn of the wheel, one "Move" for
    a run of moves (the display's wake is a move there and back)."""
    if kind in MOUSE_PRESSES:
        presses.append(MOUSE_PRESSES[kind])
    elif kind == "wheel":
        presses.append("WheelUp" if data > 0 else "WheelDown")
    elif kind == "move" and (not presses or presses[-1] != "Move"):
        presses.append("Move")


def describe_keys(lines):
    """('164v 9v 9^ 164^', 'Alt+Tab'): the codes as the log holds them (v down, ^ up), and what
    a person would call the presses."""
    codes, presses, held = [], [], []
    lone_modifier = None
    for line in lines:
        fields = line.split()
        if len(fields) < 3:
            continue
        if fields[0] == "mouse":
            codes.append("mouse-" + fields[1])
            describe_mouse(fields[1], int(fields[4]) if len(fields) > 4 else 0, presses)
            continue
        vk, up = int(fields[0]), int(fields[2]) & LLKHF_UP != 0
        codes.append("%d%s" % (vk, "^" if up else "v"))
        name = MODIFIERS.get(vk)
        if name:
            if not up:
                if name not in held:
                    held.append(name)
                lone_modifier = name
            else:
                if lone_modifier == name:  # pressed and released alone: Win on its own
                    presses.append(name)
                if name in held:
                    held.remove(name)
                lone_modifier = None
        elif not up:
            mods = [m for m in MODIFIER_ORDER if m in held]
            presses.append("+".join(mods + [key_name(vk)]))
            lone_modifier = None
    return " ".join(codes), ", ".join(presses)


def bound_rows(path, button):
    """The table rows whose button column holds the name (none when the file is missing)."""
    try:
        with open(path, "rb") as source:
            lines = source.read().decode("cp1251").replace("\r\n", "\n").split("\n")
    except OSError:
        return []
    return [row for row, text in enumerate(lines[:45]) if row > 0 and text == button]


if __name__ == "__main__":
    if len(sys.argv) >= 2 and sys.argv[1] == "keys":
        codes, names = describe_keys(sys.stdin.read().splitlines())
        print("%s  = %s" % (codes, names) if names else codes)
    elif len(sys.argv) == 4 and sys.argv[1] == "bound":
        print(" ".join(str(row) for row in bound_rows(sys.argv[2], sys.argv[3])))
    else:
        sys.exit(__doc__)
