/*
 * Moves a window rectangle onto a screen rectangle, keeping its size, and tests two rectangles for
 * overlap, where rectangles that only share an edge do not overlap.
 */
#include "lock/on_screen.h"

#include <algorithm>

namespace kestrune {

namespace {

std::int32_t Fit(std::int32_t start, std::int32_t size, std::int32_t low, std::int32_t high) {
    // Max is taken after min, so when size exceeds the screen, low wins and the window's edge sits
    // on the screen's.
    return std::max(low, std::min(start, high - size));
}

}  // namespace

Rect PlacedOnScreen(const Rect& window, const Rect& screen) {
    const std::int32_t left = Fit(window.left, window.Width(), screen.left, screen.right);
    const std::int32_t top = Fit(window.top, window.Height(), screen.top, screen.bottom);
    return Rect{left, top, left + window.Width(), top + window.Height()};
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace kestrune
