#include "toolkit/Scaling.h"

#include <cstdlib>

namespace kivra::ui {

int ScalePixels(int value, int dpi) {
    const long long product = static_cast<long long>(value) * dpi;
    const long long half = kDesignDpi / 2;
    return static_cast<int>(product >= 0 ? (product + half) / kDesignDpi : -((-product + half) / kDesignDpi));
}

Rect ScaleRect(Rect rect, int dpi) {
    const int left = ScalePixels(rect.x, dpi);
    const int top = ScalePixels(rect.y, dpi);
    return Rect{left, top, ScalePixels(rect.x + rect.width, dpi) - left, ScalePixels(rect.y + rect.height, dpi) - top};
}

std::vector<int> ScaleWidths(const std::vector<int>& widths, int dpi) {
    std::vector<int> scaled;
    int edge = 0;
    for (int width : widths) {
        const int left = ScalePixels(edge, dpi);
        edge += width;
        scaled.push_back(ScalePixels(edge, dpi) - left);
    }
    return scaled;
}

}  // namespace kivra::ui
