#include "menu/RyMenus.h"

#include <utility>

#include "toolkit/Contrast.h"
#include "toolkit/Scaling.h"

namespace kivra {

const char* const kCheckGlyphPattern =
    "000000000000-000000000000-000000000000-000000001000-000000011000-001000111000-"
    "001101110000-001111100000-000111000000-000010000000-000000000000-000000000000";

namespace {

constexpr int kGlyphSize = 12;
constexpr unsigned kTextFlags = ui::kTextVCenter | ui::kTextSingleLine | ui::kTextNoClip | ui::kTextEndEllipsis;

// The height of a line of text in the painter's font.
int TextHeight(ui::Canvas& canvas) { return canvas.textHeight("W"); }

// A measure given in pixels of a 96-DPI screen, on this canvas.
int Px(const ui::Canvas& canvas, int pixels) { return ui::ScalePixels(pixels, canvas.dpi()); }

}  // namespace

const Utils::MonoBitmap& CheckGlyph() {
    static const Utils::MonoBitmap glyph = Utils::PaintMonoBitmap(kCheckGlyphPattern, kGlyphSize, kGlyphSize);
    return glyph;
}

TRyMenu::TRyMenu(Utils::SystemColorLookup systemColor, ui::FontSpec font)
    : Font(std::move(font)),
      GutterColor(ui::clBtnFace),
      MenuColor(Utils::LightenColor(ui::clBtnFace, 85, systemColor)),
      SelectedColor(Utils::LightenColor(ui::clHighlight, 65, systemColor)),
      CheckedColor(Utils::LightenColor(ui::clHighlight, 75, systemColor)),
      systemColors_(colors()) {}

TRyMenu::Colors TRyMenu::colors() const {
    return {GutterColor, MenuColor, SelectedColor, CheckedColor, TextColor, SelectedTextColor, DisabledTextColor,
            LineColor};
}

void TRyMenu::setColors(const Colors& c) {
    GutterColor = c.gutter;
    MenuColor = c.menu;
    SelectedColor = c.selected;
    CheckedColor = c.checked;
    TextColor = c.text;
    SelectedTextColor = c.selectedText;
    DisabledTextColor = c.disabledText;
    LineColor = c.line;
}

// The items lie on the field colour with the face as the gutter, the selection in the accent:
// a dark skin gives a dark menu on the TV.
void TRyMenu::SetColors(const std::optional<ui::ColorScheme>& scheme) {
    if (!scheme) {
        setColors(systemColors_);
        return;
    }
    const ui::ColorScheme readable = ui::ReadableScheme(*scheme);
    const ui::Color dimmed = Utils::MixColors(readable.fieldText, readable.field);
    setColors({readable.face, readable.field, readable.accent, readable.accent, readable.fieldText,
               readable.accentText, dimmed, dimmed});
}

void TRyMenu::HookItem(ui::MenuItem& item) { item.painter = this; }

void TRyMenu::AssignToItems(ui::MenuItem& item) {
    for (auto& child : item.items) {
        HookItem(*child);
        if (!child->items.empty()) AssignToItems(*child);
    }
}

void TRyMenu::AssignTo(ui::PopupMenu& menu) {
    AssignToItems(menu.root);
    menu.ownerDraw = true;
}

void TRyMenu::MeasureItem(const ui::MenuItem& item, ui::Canvas& canvas, int& width, int& height) {
    canvas.setFont(Font);
    height = Utils::Max(TextHeight(canvas) + Px(canvas, 4), Px(canvas, MinHeight));
    width = Utils::Max(Px(canvas, MinWidth), canvas.textWidth(item.caption) + height + Px(canvas, 15));
    if (item.isSeparator()) height = height > Px(canvas, 20) ? Px(canvas, 11) : Px(canvas, 5);
}

int TRyMenu::GutterWidth(const ui::MenuItem& item, ui::Canvas& canvas, int height) {
    canvas.setFont(Font);
    return GutterInFont(item, canvas, height);
}

int TRyMenu::GutterInFont(const ui::MenuItem& item, ui::Canvas& canvas, int height) const {
    const int g = item.isSeparator() ? TextHeight(canvas) + Px(canvas, 4) : height;
    return Utils::Max(g, Px(canvas, MinHeight)) + Px(canvas, 1);
}

void TRyMenu::DrawItem(const ui::MenuItem& item, ui::Canvas& canvas, ui::Rect rect, unsigned state) {
    int left = rect.x;
    const int top = rect.y;
    const int right = rect.x + rect.width;
    const int bottom = rect.y + rect.height;
    canvas.setFont(Font);
    canvas.setPenColor(TextColor);
    const int gutter = GutterInFont(item, canvas, rect.height);
    // The gutter is measured from the item's own left edge, so items that do not start at 0
    // (a menu broken into columns) get their gutter where their text expects it.
    const int gutterRight = left + gutter;

    if (state & MenuItemState::Selected) {
        canvas.setBrushColor(SelectedColor);
        canvas.rectangle(ui::RectFromEdges(left, top, right, bottom));
    } else {
        canvas.setBrushColor(GutterColor);
        canvas.fillRect(ui::RectFromEdges(left, top, gutterRight, bottom));
        canvas.setBrushColor(MenuColor);
        canvas.fillRect(ui::RectFromEdges(gutterRight, top, right, bottom));
    }

    if (state & MenuItemState::Checked) {
        canvas.setPenColor(LineColor);
        canvas.setBrushColor(CheckedColor);
        canvas.rectangle(ui::RectFromEdges(left + Px(canvas, 1), top + Px(canvas, 1), gutterRight - Px(canvas, 2),
                                           bottom - Px(canvas, 1)));
        Utils::DrawMonoBitmap(canvas, CheckGlyph(), TextColor, left + (gutter - 1 - kGlyphSize) / 2,
                              (top + bottom - kGlyphSize) / 2);
    }

    ui::FontSpec textFont = Font;
    if (state & MenuItemState::Default) textFont.bold = true;
    textFont.color = (state & MenuItemState::Disabled) ? DisabledTextColor
                     : (state & MenuItemState::Selected)  ? SelectedTextColor
                                                          : TextColor;
    canvas.setFont(textFont);
    canvas.setBrushClear();

    left = gutterRight + Px(canvas, 5);
    if (item.isSeparator()) {
        const int middle = top + (bottom - top) / 2;
        canvas.setPenColor(LineColor);
        canvas.line(left, middle, right, middle);
    } else {
        canvas.drawText(item.caption, ui::RectFromEdges(left, top, right, bottom), kTextFlags | ui::kTextLeft);
    }
}

}  // namespace kivra
