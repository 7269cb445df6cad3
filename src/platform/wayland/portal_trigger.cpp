/*
 * Writes a hotkey chord as portal trigger text: CTRL+, ALT+ and SHIFT+ come before the key's name,
 * whose first letter is lowered for A–Z keys.
 */
#include "platform/wayland/portal_trigger.h"

#include "lock/key_chord.h"

namespace kestrune {

std::string PortalTrigger(std::uint32_t modifiers, std::uint32_t key) {
    std::string name = KeyNameOf(key);
    if (name.empty()) return "";
    if (key >= 'A' && key <= 'Z') name[0] = static_cast<char>(name[0] - 'A' + 'a');
    std::string trigger;
    if (modifiers & kModControl) trigger += "CTRL+";
    if (modifiers & kModAlt) trigger += "ALT+";
    if (modifiers & kModShift) trigger += "SHIFT+";
    return trigger + name;
}

}  // namespace kestrune
