// The hotkey and idle-minute settings: read, checked and written as text.
#include "lock/quick_trap.h"

namespace kestrune {

bool UsableAsHotKey(const KeyChord& chord) {
    // Shift alone is not enough. A non-empty KeyNameOf means the key is one ParseKeyChord reads
    // back.
    return (chord.modifiers & (kModControl | kModAlt)) != 0 && !KeyNameOf(chord.key).empty();
}

std::optional<KeyChord> HotKeyFromSetting(const StoredValue& stored) {
    // A missing or non-text value means the default.
    if (stored.kind != StoredValue::Kind::Text) return kDefaultTrapHotKey;
    // Compared exactly: "none" is not "None", fails to parse as a chord and so gives the default.
    if (stored.text == kNoHotKeyText) return std::nullopt;
    const std::optional<KeyChord> chord = ParseKeyChord(stored.text);
    // A chord that parses but lacks Ctrl and Alt, such as "Shift+K", also gives the default, not
    // none.
    return chord && UsableAsHotKey(*chord) ? *chord : kDefaultTrapHotKey;
}

std::string HotKeySettingText(const std::optional<KeyChord>& hotKey) {
    return hotKey ? KeyChordText(*hotKey) : kNoHotKeyText;
}

std::optional<int> ParseIdleMinutes(const std::string& text) {
    if (text.empty()) return std::nullopt;
    int minutes = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        minutes = minutes * 10 + (c - '0');
        // Checked after each digit, so long strings stop before int overflow: "1000" fails at its
        // fourth digit.
        if (minutes > kMaxIdleMinutes) return std::nullopt;
    }
    return minutes;
}

int IdleMinutesFromSetting(const StoredValue& stored) {
    return stored.kind == StoredValue::Kind::Text ? ParseIdleMinutes(stored.text).value_or(0) : 0;
}

std::string QuickTrapsLackedText(bool hotKeys, bool idleTime) {
    if (hotKeys && idleTime) return "";
    // Names whichever is missing, or both when neither is given.
    const char* lacked = hotKeys ? "idle time" : idleTime ? "hotkey" : "hotkey or idle time";
    return std::string("No ") + lacked + " on this desktop: kept for X11.";
}

}  // namespace kestrune
