// What the program's settings are called, and the longest password it takes.
#pragma once

#include <cstddef>

namespace kestrune {

// The longest password the boxes take.
inline constexpr std::size_t kPasswordMaxLength = 20;

inline constexpr const char* kSettingPassword = "Password";
inline constexpr const char* kSettingTrapOnStart = "TrapOnStart";
inline constexpr const char* kSettingHideOnStart = "HideOnStart";
inline constexpr const char* kSettingLoadWithWin = "LoadWithWin";
inline constexpr const char* kSettingTrapHotkey = "TrapHotkey";
inline constexpr const char* kSettingTrapAfterIdle = "TrapAfterIdle";

}  // namespace kestrune
