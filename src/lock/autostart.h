// The autostart entry: the value "Kestrune" under the user's Run key, a
// command line that starts the program when the user logs on. This is the
// one place that reads, writes and compares it: the program at start and at
// exit, and the installer's requests, all ask it.
#pragma once

#include <string>

#include "platform/desktop.h"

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

class AutostartEntry {
public:
    explicit AutostartEntry(Desktop& desktop) : desktop_(&desktop) {}

    enum class State { Missing, Present, Unreadable };
    struct Reading {
        State state = State::Missing;
        bool isText = false;  // a string value, which alone can be a command
        std::string command;  // its text, up to its first NUL
    };
    Reading Read();
    // Makes the entry start the program at exePath; true when it reads back so.
    bool Set(const std::string& exePath);
    // Removes the entry; true when it is gone (or was never there). The Run key stays.
    bool Remove();

private:
    Desktop* desktop_;
};

}  // namespace kestrune
