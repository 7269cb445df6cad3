// The program's settings in the registry: one string value per setting
// under the user's key of the program.
#pragma once

#include <string>
#include <utility>

#include "platform/settings_store.h"

namespace kestrune {

// The program's key, below HKEY_CURRENT_USER.
inline constexpr const char* kSettingsKeyPath = "Software\\Olvenmark\\Kestrune";

class Win32Settings : public SettingsStore {
public:
    // keyPath below HKEY_CURRENT_USER; the tests name a key of their own.
    explicit Win32Settings(std::string keyPath = kSettingsKeyPath) : keyPath_(std::move(keyPath)) {}

    // A key or value that cannot be read reads as Missing; a value that is
    // not a string value (REG_SZ) is of another type.
    StoredValue Read(const std::string& name) override;
    // Writes a string value, making the key first when it is missing.
    bool Write(const std::string& name, const std::string& text) override;

private:
    std::string keyPath_;
};

}  // namespace kestrune
