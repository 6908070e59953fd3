// Peers of the static and button-like controls: labels, group boxes, buttons (the big speed
// buttons drawn by the toolkit) and check boxes.
#pragma once

#include "toolkit/win32/ChildPeer.h"
#include "toolkit/win32/GuiResources.h"

namespace kivra::ui::win32 {

class LabelPeer : public ChildPeer {
public:
    LabelPeer(FormWindow& form, Label& label, HWND container, Rect at);
    void sync() override;
};

// In a colour scheme the toolkit draws the frame itself: not every system lets the caption of
// a group box take the scheme's text colour.
class GroupBoxPeer : public ChildPeer {
public:
    GroupBoxPeer(FormWindow& form, GroupBox& box, HWND container, Rect at);
    ~GroupBoxPeer() override;
    void sync() override;
    void schemeChanged() override;

private:
    static LRESULT CALLBACK paintInScheme(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                          DWORD_PTR self);
    void paint();
};

// A push button; a big speed button that the toolkit draws itself so that it can wear the
// scheme's accent colours and a caption font of its own height; or a link, drawn as an
// underlined caption in the link colour, that a button's keys and clicks press.
class ButtonPeer : public ChildPeer {
public:
    ButtonPeer(FormWindow& form, Button& button, HWND container, Rect at);
    ~ButtonPeer() override;
    void sync() override;
    void command(UINT code) override;
    bool drawItem(const DRAWITEMSTRUCT& item) override;
    void rescale() override;

private:
    static LRESULT CALLBACK handCursor(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR self);
    void drawBigButton(const DRAWITEMSTRUCT& item);
    void drawLink(const DRAWITEMSTRUCT& item);
    void makeLinkFont();
    Button& button_;
    UniqueGdiObject linkFont_;
};

// The program's icon at the size of the control's place, made again when the DPI changes.
class ImagePeer : public ChildPeer {
public:
    ImagePeer(FormWindow& form, Image& image, HWND container, Rect at);
    void sync() override { syncVisibility(); }
    void rescale() override;

private:
    void loadIcon(int size);
    kivra::win32::UniqueIcon icon_;
};

class CheckBoxPeer : public ChildPeer {
public:
    CheckBoxPeer(FormWindow& form, CheckBox& box, HWND container, Rect at);
    void sync() override;
    void command(UINT code) override;
    void schemeChanged() override;

private:
    CheckBox& box_;
};

}  // namespace kivra::ui::win32
