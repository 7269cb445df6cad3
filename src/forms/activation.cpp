/*
 * Picks where activation goes: the shown owner first, else the first shown, unminimized window in
 * frontToBack other than goingAway, else 0.
 */
#include "forms/activation.h"

namespace kestrune {

WindowHandle ActivatedAfter(WindowHandle goingAway, const std::optional<WindowLeft>& owner,
                            const std::vector<WindowLeft>& frontToBack) {
    if (owner && owner->shown) return owner->window;
    for (const WindowLeft& left : frontToBack)
        if (left.window != goingAway && left.shown && !left.minimized) return left.window;
    return 0;
}

}  // namespace kestrune
