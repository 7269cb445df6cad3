// The autostart entry in the registry: a string value under the user's Run
// key, a command line Windows runs when the user logs on.
// The program at start and at exit, and the installer's requests, reach
// the entry through it alone.
#pragma once

#include <string>
#include <utility>

#include "platform/autostart_entry.h"

namespace kestrune {

// The user's Run key, below HKEY_CURRENT_USER, and the program's value there.
inline constexpr const char* kRunKeyPath = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const char* kAutostartValueName = "Kestrune";

class Win32AutostartEntry : public AutostartEntry {
public:
    // runKeyPath below HKEY_CURRENT_USER; the tests name a key of their own.
    explicit Win32AutostartEntry(std::string runKeyPath = kRunKeyPath)
        : runKeyPath_(std::move(runKeyPath)) {}

    // Every profile has a Run key: one that cannot be opened cannot be read.
    Reading Read() override;
    // Writes AutostartCommand(exePath) as a string value.
    bool Set(const std::string& exePath) override;
    // Deletes the value; the Run key and its other values stay.
    bool Remove() override;

private:
    std::string runKeyPath_;
};

}  // namespace kestrune
