// The per-user settings store: text values under
// HKEY_CURRENT_USER\Software\<application>\<section>, one string value per key.
#pragma once

#include <string>

#include "platform/desktop.h"

namespace kestrune {

inline constexpr const char* kSettingsRoot = "Software";

std::string SettingsKeyPath(const std::string& app, const std::string& section);

// What is stored under a key: nothing, a text, or a value of another type.
struct StoredValue {
    enum class Kind { Missing, Text, OtherType };
    Kind kind = Kind::Missing;
    std::string text;
};

StoredValue ReadStoredValue(Desktop& desktop, const std::string& app, const std::string& section,
                            const std::string& key);

// The stored text, or defaultValue when the key, the value or its text is missing.
std::string ReadSetting(Desktop& desktop, const std::string& app, const std::string& section,
                        const std::string& key, const std::string& defaultValue);

// Raises a RuntimeError when the value cannot be written.
void WriteSetting(Desktop& desktop, const std::string& app, const std::string& section,
                  const std::string& key, const std::string& value);

}  // namespace kestrune
