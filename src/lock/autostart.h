// The autostart entry: the value "Kestrune" under the user's Run key, a
// command line that starts the program when the user logs on.
#pragma once

#include <string>

namespace kestrune {

inline constexpr const char* kRunKeyPath = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const char* kAutostartValueName = "Kestrune";

// The command that starts the program at exePath, its own file whatever it
// is named. Quoted, so a path with spaces names this program and no other.
std::string AutostartCommand(const std::string& exePath);

// Whether command starts the program at exePath: the program part of the
// command (quoted, or the whole text unquoted) is that path. Windows file
// names are compared without regard to case. An opening quote with no
// closing one quotes the rest, as when Windows starts the command (Wine's
// installer hands over a quoted value that way, without its closing quote).
bool AutostartStarts(const std::string& command, const std::string& exePath);

}  // namespace kestrune
