// The forms are designed in twips, 1440 to the inch; a window is laid out in
// pixels at its DPI (96 gives 15 twips a pixel). Every face and the sim
// convert with these, so a design lands on the same pixels everywhere.
#pragma once

#include <cmath>
#include <concepts>

namespace kestrune {

inline constexpr int kTwipsPerInch = 1440;

// To the nearest pixel, halves away from zero (as Windows' MulDiv rounds).
template <std::integral Dpi>
int TwipsToPixels(double twips, Dpi dpi) {
    return static_cast<int>(std::lround(twips * static_cast<double>(dpi) / kTwipsPerInch));
}

template <std::integral Dpi>
double PixelsToTwips(int pixels, Dpi dpi) {
    return static_cast<double>(pixels) * kTwipsPerInch / static_cast<double>(dpi);
}

template <std::integral Dpi>
float TwipsPerPixel(Dpi dpi) {
    return static_cast<float>(kTwipsPerInch) / static_cast<float>(dpi);
}

}  // namespace kestrune
