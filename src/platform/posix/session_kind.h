// Whether the desktop session is a Wayland one: there the program runs on
// Wayland itself where it can, and holds what the compositor lets it hold;
// through Xwayland, X grabs would hold only the programs that run there too.
#pragma once

#include <string>

namespace kestrune::posix {

// From the values of $WAYLAND_DISPLAY and $XDG_SESSION_TYPE (nullptr when
// unset): a Wayland session when WAYLAND_DISPLAY is set and not empty, or
// when XDG_SESSION_TYPE is "wayland" in any mix of ASCII case. A program
// run through Xwayland has DISPLAY too, and still cannot trap the pointer:
// DISPLAY has no say here.
bool IsWaylandSession(const char* waylandDisplay, const char* xdgSessionType);

// The compositor's socket, which tells one Wayland display from another as
// a display name tells X displays apart: $WAYLAND_DISPLAY itself when it is
// an absolute path, else that name in $XDG_RUNTIME_DIR (nullptr when
// unset), as libwayland finds it.
std::string WaylandSocketPath(const char* runtimeDir, const std::string& waylandDisplay);

// Shown once, when the program starts in a Wayland session whose desktop
// lets no program hold the pointer in its window.
inline constexpr const char* kWaylandSessionMessage =
    "Kestrune cannot trap the mouse in this Wayland session: the desktop lets no program hold "
    "the pointer in its window. Log in to an X11 session, or to a desktop that does (KDE, GNOME "
    "or sway), to use Trap Mouse; the rest of Kestrune works as usual.";

}  // namespace kestrune::posix
