// The pointer guard's rule for one mouse event.
#include "platform/win32/pointer_hold.h"

#include <algorithm>

namespace kestrune {

PointerVerdict JudgePointerEvent(const RECT& held, POINT point, WPARAM event, bool overOurs) {
    // An empty rectangle has no edge to put the pointer on: it stays where
    // it is, and nothing is let out until the program holds it in a real one.
    if (held.right <= held.left || held.bottom <= held.top) return PointerVerdict{false, false, {}};
    const bool inside = point.x >= held.left && point.x < held.right && point.y >= held.top &&
                        point.y < held.bottom;
    PointerVerdict verdict;
    if (!inside) {
        verdict.pass = false;
        verdict.place = true;
        verdict.at = POINT{std::clamp(point.x, held.left, held.right - 1),
                           std::clamp(point.y, held.top, held.bottom - 1)};
        return verdict;
    }
    verdict.pass = event == WM_MOUSEMOVE || overOurs;
    return verdict;
}

}  // namespace kestrune
