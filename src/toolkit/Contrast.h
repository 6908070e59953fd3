// Text that stays readable on its background: the contrast of two colours as the web's
// accessibility guidelines measure it (relative luminance), and a colour scheme whose texts
// are put right where a skin sets them too close to their backgrounds.
#pragma once

#include <cstdint>

#include "toolkit/Form.h"

namespace kivra::ui {

// Text at least this many times brighter or darker than its background reads at a distance.
inline constexpr double kReadableContrast = 4.5;

// From 1 (the same colour) to 21 (black on white); colours 0x00BBGGRR.
double ContrastRatio(std::uint32_t first, std::uint32_t second);
// The text colour as it is when it reads on the background, else black or white, whichever
// stands out more.
std::uint32_t ReadableOn(std::uint32_t text, std::uint32_t background);
// Every text of the scheme readable on its own background (text on face, fieldText on field,
// accentText on accent).
ColorScheme ReadableScheme(ColorScheme scheme);

}  // namespace kivra::ui
