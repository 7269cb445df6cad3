// The session kind as the environment names it, and the words shown for it.
#include <string>

#include <gtest/gtest.h>

#include "platform/posix/one_copy_lock.h"
#include "platform/posix/session_kind.h"

namespace kestrune::posix {
namespace {

// Each case is a WAYLAND_DISPLAY and XDG_SESSION_TYPE pair, where nullptr stands for an unset
// variable. Any non-empty display, even a lone space, makes a Wayland session whatever the type
// says. Otherwise only a type that is exactly "wayland", with its letters in any case, does: no
// trimming, so a trailing space or newline, an accented letter or bytes with bit 7 set do not
// match.
TEST(SessionKind, WaylandDisplayOrAWaylandSessionType) {
    struct Case {
        const char* waylandDisplay;
        const char* xdgSessionType;
        bool wayland;
    };
    const Case cases[] = {
        {nullptr, nullptr, false},
        {"", "", false},
        {nullptr, "x11", false},
        {"", "x11", false},
        {nullptr, "tty", false},
        {"wayland-0", nullptr, true},
        {"wayland-0", "x11", true},
        {"/run/user/1000/wayland-1", "", true},
        {" ", nullptr, true},
        {nullptr, "wayland", true},
        {"", "wayland", true},
        {nullptr, "Wayland", true},
        {nullptr, "WAYLAND", true},
        {nullptr, "wAyLaNd", true},
        {nullptr, "wayland ", false},
        {nullptr, " wayland", false},
        {nullptr, "waylan", false},
        {nullptr, "waylandx", false},
        {nullptr, "wayland\n", false},
        {nullptr, "w\xc3\xa1yland", false},
        {nullptr, "\xf7\xe1\xf9\xec\xe1\xee\xe4", false},  // "wayland" with bit 7 set
    };
    // The trace prints unset variables as "(unset)", so a failure names its pair.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.waylandDisplay ? c.waylandDisplay : "(unset)") + " / " +
                     (c.xdgSessionType ? c.xdgSessionType : "(unset)"));
        EXPECT_EQ(IsWaylandSession(c.waylandDisplay, c.xdgSessionType), c.wayland);
    }
}

// Checks only that the message names both session kinds and the Trap Mouse button, not its
// wording.
TEST(SessionKind, TheMessageSaysWhatIsLeftOutAndWhatToDo) {
    const std::string message = kWaylandSessionMessage;
    EXPECT_NE(message.find("Wayland session"), std::string::npos);
    EXPECT_NE(message.find("X11 session"), std::string::npos);
    EXPECT_NE(message.find("Trap Mouse"), std::string::npos);
}

// A display that begins with "/" is taken as the socket's full path and the runtime folder is
// ignored. Otherwise the two are joined with "/", and an unset folder leaves the name under "/".
TEST(SessionKind, TheWaylandSocketIsFoundAsLibwaylandFindsIt) {
    struct Case {
        const char* runtimeDir;
        const char* display;
        const char* path;
    };
    const Case cases[] = {
        {"/run/user/1000", "wayland-0", "/run/user/1000/wayland-0"},
        {"/tmp/other", "wayland-1", "/tmp/other/wayland-1"},
        {"/run/user/1000", "/tmp/nested/wayland-9", "/tmp/nested/wayland-9"},
        {nullptr, "wayland-0", "/wayland-0"},
    };
    // DisplayKey must follow the whole socket path, not the display name alone.
    for (const Case& c : cases)
        EXPECT_EQ(WaylandSocketPath(c.runtimeDir, c.display), c.path) << c.display;
    // Two compositors both called wayland-1, in two runtime folders, are
    // two displays, and each has a copy of its own.
    EXPECT_NE(DisplayKey(WaylandSocketPath("/tmp/a", "wayland-1").c_str()),
              DisplayKey(WaylandSocketPath("/tmp/b", "wayland-1").c_str()));
}

}  // namespace
}  // namespace kestrune::posix
