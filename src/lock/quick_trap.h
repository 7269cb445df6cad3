// Trapping without the mouse: the hotkey that traps at once, and the
// minutes without input after which the program traps by itself. What the
// stored values and the owner's entries mean.
#pragma once

#include <optional>
#include <string>

#include "lock/key_chord.h"
#include "platform/settings_store.h"

namespace kestrune {

// Ctrl+Alt+Shift+F12: Windows and the common programs leave it alone, and a
// function key is no character on any keyboard layout (Ctrl+Alt+letter is
// AltGr+letter, which types letters such as the Polish Ł).
inline constexpr KeyChord kDefaultTrapHotKey{kModControl | kModAlt | kModShift, 0x7B};
// Stored for "no hotkey".
inline constexpr const char* kNoHotKeyText = "None";
inline constexpr int kMaxIdleMinutes = 999;

// Whether the chord may trap: it needs Ctrl or Alt, or it would take a key
// (or a capital letter) from everyone's typing.
bool UsableAsHotKey(const KeyChord& chord);

// The hotkey a stored TrapHotkey means, none for "None". Anything else that
// is not a usable chord (missing, of another type, misspelt) means the default.
std::optional<KeyChord> HotKeyFromSetting(const StoredValue& stored);
std::string HotKeySettingText(const std::optional<KeyChord>& hotKey);

// The whole minutes in text, 0 to kMaxIdleMinutes, digits only; nothing for
// anything else.
std::optional<int> ParseIdleMinutes(const std::string& text);
// The idle minutes a stored TrapAfterIdle means; 0 (off) when it is not a
// number ParseIdleMinutes takes.
int IdleMinutesFromSetting(const StoredValue& stored);

// What Options says where the desktop gives programs no hotkey, or no idle
// time, or neither; empty where it gives both.
std::string QuickTrapsLackedText(bool hotKeys, bool idleTime);

}  // namespace kestrune
