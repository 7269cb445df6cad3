// Placing a window wholly on one monitor, where the owner can see it.
#include "lock/placement.h"

#include <algorithm>
#include <cstdint>

namespace kestrune {

namespace {

// Clamps start into [low, high - size]. Start 1900, size 200 in 0..1920 gives 1720. Max comes
// last, so an oversized window gets low.
std::int32_t Fit(std::int32_t start, std::int32_t size, std::int32_t low, std::int32_t high) {
    return std::max(low, std::min(start, high - size));
}

// Computed in 64 bits so large areas cannot overflow. A zero or negative width or height means no
// overlap and gives 0.
std::int64_t SharedArea(const Rect& a, const Rect& b) {
    const std::int64_t width = std::min(a.right, b.right) - std::max(a.left, b.left);
    const std::int64_t height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return width > 0 && height > 0 ? width * height : 0;
}

// The square of the shortest distance between two rectangles; 0 when they touch or overlap.
std::int64_t SquaredDistance(const Rect& a, const Rect& b) {
    // dx is the horizontal gap, 0 when the ranges meet or overlap: a.right 100 and b.left 130 give
    // dx 30.
    const std::int64_t dx = std::max({0, b.left - a.right, a.left - b.right});
    const std::int64_t dy = std::max({0, b.top - a.bottom, a.top - b.bottom});
    return dx * dx + dy * dy;
}

}  // namespace

bool Overlaps(const Rect& a, const Rect& b) {
    // The bounds are half-open, so rectangles that only share an edge do not overlap.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

Rect PlacedWithin(const Rect& window, const Rect& area) {
    const std::int32_t left = Fit(window.left, window.Width(), area.left, area.right);
    const std::int32_t top = Fit(window.top, window.Height(), area.top, area.bottom);
    return Rect{left, top, left + window.Width(), top + window.Height()};
}

Rect CentredIn(const Rect& area, const Rect& window) {
    // Area 100 wide and window 61 give an offset of 39 / 2 = 19, so the dropped pixel falls on the
    // right.
    const std::int32_t left = area.left + (area.Width() - window.Width()) / 2;
    const std::int32_t top = area.top + (area.Height() - window.Height()) / 2;
    return Rect{left, top, left + window.Width(), top + window.Height()};
}

Rect FirstShownAt(const Rect& window, const Rect& primaryWorkArea,
                  const std::optional<OwnerPlace>& owner) {
    // With no owner, the window is centred on the primary work area and not clamped.
    if (!owner) return CentredIn(primaryWorkArea, window);
    // Centred on the owner's window first, then clamped to the owner's work area.
    return PlacedWithin(CentredIn(owner->window, window), owner->workArea);
}

const Monitor* MonitorOf(const Rect& window, const MonitorList& monitors) {
    const Monitor* best = nullptr;
    std::int64_t bestArea = 0;
    for (const Monitor& monitor : monitors) {
        const std::int64_t area = SharedArea(window, monitor.rect);
        // Strict > keeps the first of equal areas. Area 0 never wins, so best stays null when the
        // window lies on no monitor.
        if (area > bestArea) best = &monitor, bestArea = area;
    }
    if (best) return best;
    std::int64_t bestDistance = 0;
    // Fallback to the nearest monitor by squared distance, again first of equals. An empty list
    // leaves null.
    for (const Monitor& monitor : monitors) {
        const std::int64_t distance = SquaredDistance(window, monitor.rect);
        if (!best || distance < bestDistance) best = &monitor, bestDistance = distance;
    }
    return best;
}

Rect PlacedOnMonitor(const Rect& window, const MonitorList& monitors) {
    const Monitor* monitor = MonitorOf(window, monitors);
    // Clamps to the monitor's work area, not its whole rectangle.
    return monitor ? PlacedWithin(window, monitor->workArea) : window;
}

bool OnSomeMonitor(const Rect& window, const MonitorList& monitors) {
    return std::any_of(monitors.begin(), monitors.end(),
                       [&](const Monitor& monitor) { return Overlaps(window, monitor.rect); });
}

Rect BoundsOf(const MonitorList& monitors) {
    if (monitors.empty()) return Rect{};
    // Seeded from the first monitor, not an empty rectangle, so the origin cannot stretch the
    // bounds.
    Rect bounds = monitors.front().rect;
    for (const Monitor& monitor : monitors) {
        bounds.left = std::min(bounds.left, monitor.rect.left);
        bounds.top = std::min(bounds.top, monitor.rect.top);
        bounds.right = std::max(bounds.right, monitor.rect.right);
        bounds.bottom = std::max(bounds.bottom, monitor.rect.bottom);
    }
    return bounds;
}

}  // namespace kestrune
