/*
 * Turns the compositor's reports into a hold state, then into the notice line's text. HoldOf
 * checks the ending facts first, then whether the hold is complete, else waiting.
 */
#include "platform/wayland/wayland_hold.h"

namespace kestrune {

WaylandHold HoldOf(const WaylandHoldFacts& facts) {
    // Ending wins over everything else: confined with keys inhibited still yields Ended once the
    // window loses the focus.
    if (!facts.windowActive || facts.unconfinedWhileActive ||
        (facts.keysOffered && facts.keysRestored))
        return WaylandHold::Ended;
    // Without shortcut inhibition, confinement alone counts as held.
    if (facts.confined && (!facts.keysOffered || facts.keysInhibited)) return WaylandHold::Held;
    return WaylandHold::Waiting;
}

std::string HoldLine(WaylandHold hold, bool keysOffered) {
    const std::string keys = keysOffered ? "" : " This desktop's task-switching keys still work.";
    switch (hold) {
        case WaylandHold::Held:
            return keysOffered ? "Held: the pointer stays in this window and every key comes here."
                               : "Held: the pointer stays in this window." + keys;
        case WaylandHold::Waiting:
            return "Waiting for the desktop: move the pointer into this window to hold it." + keys;
        case WaylandHold::Ended:
            break;
    }
    // Ended reaches here through the break.
    return "Ended by the desktop: another window has the focus, or the desktop took its keys "
           "back. The password is still needed; click this window to hold again." +
           keys;
}

}  // namespace kestrune
