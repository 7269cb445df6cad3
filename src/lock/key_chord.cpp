// Hotkey chords: their key names, and their text as a person writes them.
#include "lock/key_chord.h"

#include <array>
#include <sstream>
#include <utility>
#include <vector>

namespace kestrune {

namespace {

// Virtual-key code of F1. F1 to F12 are taken as consecutive codes from it, so F12 is kKeyF1 + 11
// in both KeyCodeOf and KeyNameOf.
constexpr std::uint32_t kKeyF1 = 0x70;
constexpr std::uint32_t kFunctionKeys = 12;

// The order of this table is the order KeyChordText writes modifiers in: Ctrl, then Alt, then
// Shift, whatever their flag values.
constexpr std::array<std::pair<const char*, std::uint32_t>, 3> kModifierNames{{
    {"Ctrl", kModControl},
    {"Alt", kModAlt},
    {"Shift", kModShift},
}};

// Upper-cases ASCII only. Any byte outside 'a'..'z' passes through unchanged, so names compare
// without regard to case only for ASCII letters.
std::string Upper(const std::string& text) {
    std::string upper = text;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// Matches a part against the table without regard to case. Blanks are not trimmed, so " Ctrl"
// matches nothing.
std::optional<std::uint32_t> ModifierOf(const std::string& name) {
    for (const auto& [modifierName, flag] : kModifierNames)
        if (Upper(name) == Upper(modifierName)) return flag;
    return std::nullopt;
}

}  // namespace

std::optional<std::uint32_t> KeyCodeOf(const std::string& name) {
    const std::string upper = Upper(name);
    // A single letter or digit is its own upper-case character code, so "k" gives 'K'.
    if (upper.size() == 1 &&
        ((upper[0] >= 'A' && upper[0] <= 'Z') || (upper[0] >= '0' && upper[0] <= '9')))
        return static_cast<std::uint32_t>(static_cast<unsigned char>(upper[0]));
    // The upper[1] != '0' test refuses "F0" and leading zeros such as "F01". The length test
    // allows only "F" plus one or two digits.
    if (upper.size() >= 2 && upper.size() <= 3 && upper[0] == 'F' && upper[1] != '0') {
        std::uint32_t number = 0;
        for (std::size_t i = 1; i < upper.size(); ++i) {
            if (upper[i] < '0' || upper[i] > '9') return std::nullopt;
            number = number * 10 + static_cast<std::uint32_t>(upper[i] - '0');
        }
        // "F12" gives number 12, which maps to kKeyF1 + 11. "F13" reads as a number but is above
        // kFunctionKeys, so it falls through to nothing.
        if (number >= 1 && number <= kFunctionKeys) return kKeyF1 + number - 1;
    }
    return std::nullopt;
}

std::string KeyNameOf(std::uint32_t key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return std::string(1, static_cast<char>(key));
    // Any other code gives "", which is also how UsableAsHotKey refuses a key.
    if (key < kKeyF1 || key >= kKeyF1 + kFunctionKeys) return "";
    std::string name = std::to_string(key - kKeyF1 + 1);
    name.insert(name.begin(), 'F');
    return name;
}

// Splits on '+'. Empty text gives no parts, and "Ctrl++K" gives an empty middle part that
// ModifierOf refuses.
std::optional<KeyChord> ParseKeyChord(const std::string& text) {
    std::vector<std::string> parts;
    std::istringstream stream(text);
    std::string part;
    while (std::getline(stream, part, '+')) parts.push_back(part);
    // A trailing "+" leaves no key after it.
    if (parts.empty() || text.back() == '+') return std::nullopt;
    KeyChord chord;
    // Every part but the last must be a modifier, in any order. The bit test refuses a repeat such
    // as "Ctrl+ctrl+K".
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const std::optional<std::uint32_t> modifier = ModifierOf(parts[i]);
        if (!modifier || (chord.modifiers & *modifier) != 0) return std::nullopt;
        chord.modifiers |= *modifier;
    }
    // The last part is the key, so a lone "K" parses as a chord with no modifiers.
    const std::optional<std::uint32_t> key = KeyCodeOf(parts.back());
    if (!key) return std::nullopt;
    chord.key = *key;
    return chord;
}

std::string KeyChordText(const KeyChord& chord) {
    std::string text;
    // Modifiers come out in table order whatever order they were parsed in: "shift+ctrl+k" is
    // written as "Ctrl+Shift+K". A key KeyNameOf does not know leaves the text ending in "+".
    for (const auto& [name, flag] : kModifierNames)
        if ((chord.modifiers & flag) != 0) text += std::string(name) + "+";
    return text + KeyNameOf(chord.key);
}

}  // namespace kestrune
