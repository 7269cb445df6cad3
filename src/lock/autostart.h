// The autostart command: what the entry holds to start the program at a
// path, and whether a command found there starts it. These are Windows'
// rules for a command line, kept apart from where the entry is stored: the
// platform's autostart entry writes and checks by them, and the installer's
// requests compare by them.
#pragma once

#include <string>

namespace kestrune {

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
