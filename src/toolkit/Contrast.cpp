#include "toolkit/Contrast.h"

#include <algorithm>
#include <cmath>

namespace kivra::ui {
namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;

double Linear(std::uint32_t channel) {
    const double value = channel / 255.0;
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double Luminance(std::uint32_t color) {
    return 0.2126 * Linear(color & 0xFF) + 0.7152 * Linear((color >> 8) & 0xFF) + 0.0722 * Linear((color >> 16) & 0xFF);
}

}  // namespace

double ContrastRatio(std::uint32_t first, std::uint32_t second) {
    const double a = Luminance(first);
    const double b = Luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

std::uint32_t ReadableOn(std::uint32_t text, std::uint32_t background) {
    if (ContrastRatio(text, background) >= kReadableContrast) return text;
    return ContrastRatio(kBlack, background) >= ContrastRatio(kWhite, background) ? kBlack : kWhite;
}

ColorScheme ReadableScheme(ColorScheme scheme) {
    scheme.text = ReadableOn(scheme.text, scheme.face);
    scheme.fieldText = ReadableOn(scheme.fieldText, scheme.field);
    scheme.accentText = ReadableOn(scheme.accentText, scheme.accent);
    return scheme;
}

}  // namespace kivra::ui
