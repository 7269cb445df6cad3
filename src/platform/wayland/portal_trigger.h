// A hotkey written as the desktop portal's global shortcuts take it.
#pragma once

#include <cstdint>
#include <string>

namespace kestrune {

// The chord (kModControl | kModAlt | kModShift and a virtual-key code, as
// key_chord.h has them) as the portal's preferred trigger: the modifiers'
// xkbcommon names CTRL, ALT, SHIFT in that order, then the key's keysym name
// on the keyboard's base level (a letter in lower case: Shift is a modifier,
// not the capital), joined by "+": "CTRL+ALT+SHIFT+F12", "CTRL+a", "ALT+7".
// "" for a key this program does not offer. Only a wish: the desktop may
// show the person another key, or none.
std::string PortalTrigger(std::uint32_t modifiers, std::uint32_t key);

}  // namespace kestrune
