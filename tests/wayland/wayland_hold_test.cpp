// What the main window says of a Wayland hold, from what the compositor
// said: never "held" once the desktop took back either half.
#include <string>

#include <gtest/gtest.h>

#include "platform/wayland/wayland_hold.h"

namespace kestrune {
namespace {

// Going by the rows below, a hold is Held only when it is active, confined, and either has its
// keys inhibited or was never offered key inhibition. Losing the focus, being unconfined while
// active, or having the keys restored gives Ended. Any other mix gives Waiting.
TEST(WaylandHoldOf, HeldOnlyWhileTheDesktopGrantsBothHalves) {
    struct Case {
        const char* what;
        WaylandHoldFacts facts;
        WaylandHold hold;
    };
    // active, confined, unconfinedWhileActive, keysOffered, keysInhibited, keysRestored
    const Case cases[] = {
        {"both granted", {true, true, false, true, true, false}, WaylandHold::Held},
        {"confined, keys not yet", {true, true, false, true, false, false}, WaylandHold::Waiting},
        {"keys, pointer outside the window",
         {true, false, false, true, true, false},
         WaylandHold::Waiting},
        {"just asked", {true, false, false, true, false, false}, WaylandHold::Waiting},
        {"another window took the focus",
         {false, true, false, true, true, false},
         WaylandHold::Ended},
        {"focus gone, nothing granted",
         {false, false, false, true, false, false},
         WaylandHold::Ended},
        {"unconfined while still active",
         {true, false, true, true, true, false},
         WaylandHold::Ended},
        {"the person restored the shortcuts",
         {true, true, false, true, false, true},
         WaylandHold::Ended},
        {"no inhibition here, confined",
         {true, true, false, false, false, false},
         WaylandHold::Held},
        {"no inhibition here, not confined",
         {true, false, false, false, false, false},
         WaylandHold::Waiting},
        {"no inhibition here, focus gone",
         {false, true, false, false, false, false},
         WaylandHold::Ended},
    };
    // The row's name is printed with a failure to show which case broke.
    for (const Case& c : cases) EXPECT_EQ(HoldOf(c.facts), c.hold) << c.what;
}

// The line's opening depends only on the hold state, while the warning about task-switching keys
// depends only on keysOffered. The two are checked in every combination.
TEST(WaylandHoldLine, SaysWhereTheHoldStandsAndWhatTheDesktopKeeps) {
    struct Case {
        WaylandHold hold;
        bool keysOffered;
        const char* opens;
    };
    const Case cases[] = {
        {WaylandHold::Held, true, "Held: "},
        {WaylandHold::Held, false, "Held: "},
        {WaylandHold::Waiting, true, "Waiting for the desktop: "},
        {WaylandHold::Waiting, false, "Waiting for the desktop: "},
        {WaylandHold::Ended, true, "Ended by the desktop: "},
        {WaylandHold::Ended, false, "Ended by the desktop: "},
    };
    for (const Case& c : cases) {
        const std::string line = HoldLine(c.hold, c.keysOffered);
        SCOPED_TRACE(line);
        // An rfind starting at position 0 can only match at the front, so this tests that the line
        // starts with the expected opening.
        EXPECT_EQ(line.rfind(c.opens, 0), 0u);
        // Where the desktop keeps its keys, every line says so.
        EXPECT_EQ(line.find("task-switching keys still work") != std::string::npos, !c.keysOffered);
        // A hold the desktop ended does not free the pointer.
        if (c.hold == WaylandHold::Ended) {
            EXPECT_NE(line.find("password is still needed"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace kestrune
