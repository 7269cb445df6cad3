// The trap's hotkey as the desktop portal reads a trigger: xkbcommon's
// modifier names, then the key's keysym name on the base level.
#include <gtest/gtest.h>

#include "lock/key_chord.h"
#include "platform/wayland/portal_trigger.h"

namespace kestrune {
namespace {

TEST(PortalTrigger, WritesTheChordInTheDesktopsTerms) {
    struct Case {
        std::uint32_t modifiers;
        std::uint32_t key;
        const char* trigger;
    };
    const std::uint32_t all = kModControl | kModAlt | kModShift;
    const Case cases[] = {
        {all, *KeyCodeOf("F12"), "CTRL+ALT+SHIFT+F12"},
        {kModShift | kModControl, *KeyCodeOf("F1"), "CTRL+SHIFT+F1"},
        {kModAlt | kModShift, *KeyCodeOf("F10"), "ALT+SHIFT+F10"},
        // Letters by their unshifted keysym, also with Shift held.
        {kModControl, 'A', "CTRL+a"},
        {kModControl | kModShift, 'Z', "CTRL+SHIFT+z"},
        {kModAlt, 'M', "ALT+m"},
        {kModAlt, '7', "ALT+7"},
        {kModControl | kModAlt, '0', "CTRL+ALT+0"},
        {0, *KeyCodeOf("F9"), "F9"},
        // A key the program does not offer has no trigger, whatever is held.
        {all, 0, ""},
        {kModControl, 'a', ""},
        {kModControl, *KeyCodeOf("F12") + 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PortalTrigger(c.modifiers, c.key), c.trigger)
            << KeyChordText({c.modifiers, c.key});
}

}  // namespace
}  // namespace kestrune
