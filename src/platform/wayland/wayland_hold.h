// What a Wayland desktop grants a trap, and what the main window's notice
// line says of it. Wayland gives no program a global grab: the compositor
// confines the pointer to the holding window, and sends every key to it,
// only while that window has the focus, and it may end either whenever it
// likes (another window takes the focus, the person restores the desktop's
// shortcuts). So the hold is "held" only while the compositor says both are
// in place, "waiting for the desktop" while it has not yet confined the
// pointer (GNOME and KDE confine only once the pointer is inside the
// window), and "ended by the desktop" once it took either back. The lock
// does not care: the password is still what frees the pointer.
#pragma once

#include <string>

namespace kestrune {

// What the compositor said, since the hold was last asked for.
struct WaylandHoldFacts {
    bool windowActive = false;           // the holding window has the focus
    bool confined = false;               // between `confined` and `unconfined`
    bool unconfinedWhileActive = false;  // `unconfined` came while the window kept the focus
    bool keysOffered = false;            // the compositor has shortcut inhibition at all
    bool keysInhibited = false;          // between `active` and `inactive`
    bool keysRestored = false;           // `inactive` came: the desktop's shortcuts are back
};

enum class WaylandHold { Held, Waiting, Ended };

WaylandHold HoldOf(const WaylandHoldFacts& facts);

// The notice line's text for the hold; where the compositor has no shortcut
// inhibition, the line also says that the desktop's task-switching keys work.
std::string HoldLine(WaylandHold hold, bool keysOffered);

// Shown once at start where the compositor confines the pointer but has no
// shortcut inhibition.
inline constexpr const char* kKeysNotHeldMessage =
    "On this desktop Kestrune can hold the pointer in its window, but not the keyboard: the "
    "desktop's own keys (switching windows and workspaces) still work while the mouse is "
    "trapped. The password is still needed to free the pointer or to exit.";

}  // namespace kestrune
