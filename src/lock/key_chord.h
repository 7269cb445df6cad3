// A key pressed with modifiers, as Windows names it to RegisterHotKey
// (MOD_ flags and a virtual-key code) and as a person writes it:
// "Ctrl+Alt+Shift+F12". One written form for the settings, the dialog and
// the simulated keyboard.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kestrune {

inline constexpr std::uint32_t kModAlt = 0x0001;
inline constexpr std::uint32_t kModControl = 0x0002;
inline constexpr std::uint32_t kModShift = 0x0004;

struct KeyChord {
    std::uint32_t modifiers = 0;  // kModAlt | kModControl | kModShift
    std::uint32_t key = 0;        // virtual-key code: 'A'..'Z', '0'..'9', F1..F12

    bool operator==(const KeyChord&) const = default;
};

// The virtual-key code of a key name ("A", "7", "F12"; any case), or
// nothing for a key this program does not offer.
std::optional<std::uint32_t> KeyCodeOf(const std::string& name);
// The name of a key KeyCodeOf knows, else "".
std::string KeyNameOf(std::uint32_t key);

// Modifiers and key joined by "+", modifiers first and each at most once
// ("ctrl+shift+k" reads too); nothing when any part is unknown.
std::optional<KeyChord> ParseKeyChord(const std::string& text);
// Written as a person reads it: "Ctrl+Alt+Shift+F12", modifiers in that order.
std::string KeyChordText(const KeyChord& chord);

}  // namespace kestrune
