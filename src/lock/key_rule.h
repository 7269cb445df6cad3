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

// Where a key event goes while the guard is on.
enum class KeyRoute {
    Nowhere,  // held back from everyone
    Ours,     // handed by the guard to this program's window with the keyboard focus
    System,   // let through, to whatever window the system gives it
};

// The rule, one event at a time. While the guard is on, the system sees no
// press at all: the window a key goes to is chosen only when the key is
// delivered, so a key let through while one of this program's windows is in
// the foreground can still reach a program that takes the foreground in
// that moment. The guard hands every press to this program itself:
// - Held back from everyone: the Windows keys, the Applications key and
//   every key pressed while a Windows key is down; Tab with Alt; Esc with
//   Alt or Ctrl.
// - Every other press goes to this program's window with the keyboard
//   focus, whichever window is in the foreground.
// - A release goes where its press went: to the system for a key the system
//   has down (pressed before the guard came on), so no key is left down for
//   another program; to this program for a key whose press it got.
// The modifiers are tracked here, from every event the rule sees, since
// Wine never marks a hook's key event as pressed with Alt.
class KeyRule {
public:
    // keysDown: the keys the system has down when the guard comes on.
    explicit KeyRule(const std::vector<std::uint32_t>& keysDown = {});

    KeyRoute Route(std::uint32_t virtualKey, bool down);

    // Whether the system has the key down, as far as the rule has seen.
    bool SystemHasDown(std::uint32_t virtualKey) const;
    // The system has the key down (or up) by events the rule never saw, as
    // while a hook was gone: it counts as pressed (or released) where it went.
    void TakeSystemState(std::uint32_t virtualKey, bool down);

private:
    bool HoldsBackPress(std::uint32_t virtualKey) const;

    std::bitset<256> pressed_;     // down at the keyboard, as far as the rule has seen
    std::bitset<256> systemDown_;  // down as the system saw it
    std::bitset<256> oursDown_;    // down as this program's window got it
};

}  // namespace kestrune
