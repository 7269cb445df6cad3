// Which key events the keyboard guard holds back while the pointer is
// trapped. One rule for the real hook and the simulated keyboard.
#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

namespace kestrune {

// Virtual-key codes the rule knows by name (the values Windows uses).
inline constexpr std::uint32_t kVkTab = 0x09;
inline constexpr std::uint32_t kVkShift = 0x10;
inline constexpr std::uint32_t kVkControl = 0x11;
inline constexpr std::uint32_t kVkMenu = 0x12;  // Alt
inline constexpr std::uint32_t kVkEscape = 0x1B;
inline constexpr std::uint32_t kVkLWin = 0x5B;
inline constexpr std::uint32_t kVkRWin = 0x5C;
inline constexpr std::uint32_t kVkApps = 0x5D;
inline constexpr std::uint32_t kVkLShift = 0xA0;
inline constexpr std::uint32_t kVkRShift = 0xA1;
inline constexpr std::uint32_t kVkLControl = 0xA2;
inline constexpr std::uint32_t kVkRControl = 0xA3;
inline constexpr std::uint32_t kVkLMenu = 0xA4;
inline constexpr std::uint32_t kVkRMenu = 0xA5;

// The rule, one event at a time:
// - With another program's window in the foreground every press is held
//   back: what the person types reaches only this program's windows.
// - In this program's windows: the Windows keys, the Applications key and
//   every key pressed while a Windows key is down; Tab with Alt; Esc with
//   Alt or Ctrl.
// - A release is held back only when every press of that key was: it goes
//   where the first press that got through went, so no key is left down for
//   another program, and a held-back repeat of a key the system already has
//   down changes nothing.
// The modifiers are tracked here, from every event the rule sees, since
// Wine never marks a hook's key event as pressed with Alt.
class KeyRule {
public:
    // keysDown: the keys the system has down when the guard comes on.
    explicit KeyRule(const std::vector<std::uint32_t>& keysDown = {});

    // True when this press or release must not reach the system.
    bool HoldsBack(std::uint32_t virtualKey, bool down, bool foregroundIsOurs);

    // Whether the system has the key down, as far as the rule has seen.
    bool SystemHasDown(std::uint32_t virtualKey) const;
    // The system has the key down (or up) by events the rule never saw, as
    // while a hook was gone: it counts as pressed (or released) where it went.
    void TakeSystemState(std::uint32_t virtualKey, bool down);

private:
    bool HoldsBackPress(std::uint32_t virtualKey) const;

    std::bitset<256> pressed_;     // down at the keyboard, as far as the rule has seen
    std::bitset<256> systemDown_;  // down as the system saw it
};

}  // namespace kestrune
