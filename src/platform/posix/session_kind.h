// Whether the desktop session is a Wayland one, where the pointer cannot be
// trapped: Wayland gives no program a hold on the pointer or the keyboard
// outside its own windows, so Trap Mouse is left out there.
#pragma once

namespace kestrune::posix {

// From the values of $WAYLAND_DISPLAY and $XDG_SESSION_TYPE (nullptr when
// unset): a Wayland session when WAYLAND_DISPLAY is set and not empty, or
// when XDG_SESSION_TYPE is "wayland" in any mix of ASCII case. A program
// run through Xwayland has DISPLAY too, and still cannot trap the pointer:
// DISPLAY has no say here.
bool IsWaylandSession(const char* waylandDisplay, const char* xdgSessionType);

// Shown once, when the program starts in a Wayland session.
inline constexpr const char* kWaylandSessionMessage =
    "Kestrune cannot trap the mouse in a Wayland session: Wayland lets no program hold the "
    "pointer or the keyboard. Log in to an X11 session to use Trap Mouse; the rest of Kestrune "
    "works as usual.";

}  // namespace kestrune::posix
