// The windows are laid out for 96 DPI and scaled by the realisation: the sums it does, and
// what they must keep for both windows at the scales of a living-room TV.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestMainWindow.h"
#include "toolkit/Scaling.h"

namespace kivra {
namespace {

using ui::Rect;

constexpr int kScales[] = {96, 120, 144, 192};

TEST(Scaling, PixelsRoundToTheNearestAsMulDivDoes) {
    const struct { int value; int dpi; int expected; } cases[] = {
        {656, 96, 656}, {656, 144, 984}, {502, 144, 753}, {656, 192, 1312}, {656, 120, 820},
        {1, 144, 2},    // 1.5 rounds away from zero
        {3, 120, 4},    // 3.75
        {5, 144, 8},    // 7.5
        {-5, 144, -8},  // negative values mirror the positive ones
        {0, 192, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::ScalePixels(c.value, c.dpi), c.expected) << c.value << " at " << c.dpi;
}

TEST(Scaling, RectanglesAndWidthsScaleByTheirEdgesSoNeighboursStillMeet) {
    // Two controls side by side at 96 DPI, each 3 pixels wide: scaling the widths alone would
    // give 5 + 5 at 144 DPI and leave a gap or an overlap against the scaled edges.
    const Rect left{1, 1, 3, 3};
    const Rect right{4, 1, 3, 3};
    for (int dpi : kScales) {
        const Rect a = ui::ScaleRect(left, dpi);
        const Rect b = ui::ScaleRect(right, dpi);
        EXPECT_EQ(a.x + a.width, b.x) << dpi;
        EXPECT_EQ(a.y, b.y) << dpi;
        const std::vector<int> widths = ui::ScaleWidths({250, 229, 3, 3}, dpi);
        int total = 0;
        for (int w : widths) total += w;
        EXPECT_EQ(total, ui::ScalePixels(485, dpi)) << dpi;
    }
    EXPECT_EQ(ui::ScaleWidths({200, 300, 50}, 144), (std::vector<int>{300, 450, 75}));
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// A frame and what lies in it: the caption and fields of "Режим настройки" and of the hot-key
// row are siblings of their frame, drawn over it on purpose.
bool Framed(const ui::Control& a, const ui::Control& b) {
    const auto inFrame = [](const ui::Control& frame, const ui::Control& inner) {
        return frame.kind() == ui::ControlKind::GroupBox && Inside(inner.bounds(), frame.bounds());
    };
    return inFrame(a, b) || inFrame(b, a);
}

std::string Describe(const ui::Control& control) { return control.name() + " \"" + control.caption() + "\""; }

// The inside of a container in its own coordinates, at 96 DPI: a tab page is what the page
// control leaves under its tabs.
Rect Area(const ui::Control& container) {
    if (container.kind() == ui::ControlKind::Page) {
        const Rect tabs = container.parent()->bounds();
        return Rect{0, 0, tabs.width - 8, tabs.height - 28};
    }
    if (container.kind() == ui::ControlKind::Form) {
        const auto& style = static_cast<const ui::Form&>(container).style();
        bool statusBar = false;
        for (const ui::Control* child : container.children()) statusBar |= child->kind() == ui::ControlKind::StatusBar;
        return Rect{0, 0, style.clientWidth, style.clientHeight - (statusBar ? 20 : 0)};  // above the status bar
    }
    return Rect{0, 0, container.bounds().width, container.bounds().height};
}

// Every laid-out control stays inside its container and off its siblings, at every scale.
void ExpectTidyAtEveryScale(const ui::Control& container) {
    std::vector<const ui::Control*> placed;
    for (const ui::Control* child : container.children()) {
        const Rect at = child->bounds();
        if (at.width > 0 && at.height > 0 && child->visible()) placed.push_back(child);
    }
    for (int dpi : kScales) {
        const Rect area = ui::ScaleRect(Area(container), dpi);
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const Rect a = ui::ScaleRect(placed[i]->bounds(), dpi);
            EXPECT_TRUE(Inside(a, area)) << Describe(*placed[i]) << " leaves " << container.name() << " at " << dpi;
            for (std::size_t j = i + 1; j < placed.size(); ++j) {
                if (Framed(*placed[i], *placed[j])) continue;
                EXPECT_FALSE(Overlap(a, ui::ScaleRect(placed[j]->bounds(), dpi)))
                    << Describe(*placed[i]) << " overlaps " << Describe(*placed[j]) << " at " << dpi;
            }
        }
    }
    for (const ui::Control* child : container.children())
        if (child->kind() != ui::ControlKind::Label && child->kind() != ui::ControlKind::Button &&
            child->kind() != ui::ControlKind::CheckBox)
            ExpectTidyAtEveryScale(*child);
}

class LayoutScalingTest : public ::testing::Test, protected testing::TestMainWindow {};

TEST_F(LayoutScalingTest, BothWindowsStayTidyAtEveryScale) {
    Build();
    ExpectTidyAtEveryScale(*form);
    ExpectTidyAtEveryScale(*about);
}

TEST_F(LayoutScalingTest, AtOneAndAHalfTimesTheDpiTheMainWindowIsOneAndAHalfTimesAsLarge) {
    Build();
    const ui::FormStyle& style = form->style();
    EXPECT_EQ(ui::ScalePixels(style.clientWidth, 144), 984);   // 656 x 1.5
    EXPECT_EQ(ui::ScalePixels(style.clientHeight, 144), 753);  // 502 x 1.5
    // The big buttons keep their column and their font its share of the button.
    const Rect big = ui::ScaleRect(form->sSpeedButton1.bounds(), 144);
    EXPECT_EQ(big.width, 157);  // 105 x 1.5, rounded by its edges 543 and 648
    EXPECT_EQ(ui::ScalePixels(form->sSpeedButton1.fontHeight(), 144), 29);
}

}  // namespace
}  // namespace kivra
