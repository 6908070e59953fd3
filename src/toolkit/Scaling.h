// Layouts are written in pixels of a 96-DPI screen; the realisation scales them to the DPI of
// the monitor a window is on. These are the sums it does, kept portable so that they are tested.
#pragma once

#include <vector>

#include "toolkit/Controls.h"

namespace kivra::ui {

constexpr int kDesignDpi = 96;

// value * dpi / 96, rounded to the nearest pixel, halves away from zero (as MulDiv rounds).
int ScalePixels(int value, int dpi);

// Scales the edges rather than the size, so that controls that meet at 96 DPI still meet and
// controls that do not overlap at 96 DPI do not overlap at any scale.
Rect ScaleRect(Rect rect, int dpi);

// Widths laid side by side (grid columns, status bar panels), scaled by their edges so that
// the total is the scaled total.
std::vector<int> ScaleWidths(const std::vector<int>& widths, int dpi);

}  // namespace kivra::ui
