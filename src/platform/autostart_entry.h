// The program's autostart entry: what makes the system start the program
// when the user logs on. The platform layer owns where it lives and its
// stored form; the program reads it, sets it to start itself, or removes it.
#pragma once

#include <string>

namespace kestrune {

class AutostartEntry {
public:
    virtual ~AutostartEntry() = default;

    enum class State { Missing, Present, Unreadable };
    struct Reading {
        State state = State::Missing;
        bool isText = false;  // stored as text, which alone can be a command
        std::string command;  // its text, up to its first NUL
    };
    virtual Reading Read() = 0;
    // Makes the entry start the program at exePath; true when it reads back so.
    virtual bool Set(const std::string& exePath) = 0;
    // Removes the entry; true when it is gone (or was never there).
    virtual bool Remove() = 0;
};

}  // namespace kestrune
