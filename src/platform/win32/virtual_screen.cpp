/*
 * Caches the virtual screen rectangle, measured from four GetSystemMetrics calls, until
 * ForgetVirtualScreen clears it; the next CachedVirtualScreen then measures again.
 */
#include "platform/win32/virtual_screen.h"

#include <optional>

namespace kestrune {

namespace {

// One user-interface thread reads and forgets it.
std::optional<RECT> cached;

RECT MeasureVirtualScreen() {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    // RECT holds edges, not sizes: a left of -1920 with a width of 3840 gives a right edge of
    // 1920.
    return RECT{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

}  // namespace

RECT CachedVirtualScreen() {
    if (!cached) cached = MeasureVirtualScreen();
    return *cached;
}

void ForgetVirtualScreen() { cached.reset(); }

}  // namespace kestrune
