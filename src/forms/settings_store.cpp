// The per-user settings store over the platform's registry calls.
#include "forms/settings_store.h"

#include <cstdint>
#include <vector>

#include "forms/runtime_error.h"

namespace kestrune {

namespace {

// A read opens the key with query access only, and a write with all access, since it may create
// the key and set values in it.
constexpr std::uint32_t kKeyQueryValue = 0x0001;
constexpr std::uint32_t kKeyAllAccess = 0xF003F;

// A string value's text ends at its first NUL, if it has one.
std::string TextOf(const std::vector<std::uint8_t>& data) {
    // The bytes are copied whole and cut at the first NUL, so stored bytes "ab\0cd" read as "ab",
    // and a value with no NUL keeps every byte.
    std::string text(data.begin(), data.end());
    const auto nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    return text;
}

}  // namespace

// For app "App" and section "Main" this gives Software\App\Main, which the callers open under the
// current user's hive.
std::string SettingsKeyPath(const std::string& app, const std::string& section) {
    return std::string(kSettingsRoot) + "\\" + app + "\\" + section;
}

StoredValue ReadStoredValue(Desktop& desktop, const std::string& app, const std::string& section,
                            const std::string& key) {
    KeyHandle handle = 0;
    // A key that cannot be opened reads as Missing; no error is raised.
    if (desktop.RegOpenKeyExA(kHKeyCurrentUser, SettingsKeyPath(app, section), 0, kKeyQueryValue,
                              &handle) != kErrorSuccess)
        return {};
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
    const long result = desktop.RegQueryValueExA(handle, key, &type, &data);
    // The handle is closed before the result is checked, so every path after a successful open
    // closes it.
    desktop.RegCloseKey(handle);
    if (result != kErrorSuccess) return {};
    // A value that exists but is not a string reports OtherType with empty text, which callers can
    // tell apart from Missing.
    if (type != kRegSz) return {StoredValue::Kind::OtherType, ""};
    return {StoredValue::Kind::Text, TextOf(data)};
}

std::string ReadSetting(Desktop& desktop, const std::string& app, const std::string& section,
                        const std::string& key, const std::string& defaultValue) {
    const StoredValue stored = ReadStoredValue(desktop, app, section, key);
    // Missing and OtherType both fall back to defaultValue, but an empty stored text comes back
    // empty.
    return stored.kind == StoredValue::Kind::Text ? stored.text : defaultValue;
}

void WriteSetting(Desktop& desktop, const std::string& app, const std::string& section,
                  const std::string& key, const std::string& value) {
    KeyHandle handle = 0;
    if (desktop.RegCreateKeyExA(kHKeyCurrentUser, SettingsKeyPath(app, section), kKeyAllAccess,
                                &handle) != kErrorSuccess)
        throw RuntimeError(kErrInvalidProcedureCall, "The setting " + key + " could not be saved");
    std::vector<std::uint8_t> data(value.begin(), value.end());
    // The terminating NUL is stored and counted in the size, so "abc" is written as 4 bytes.
    data.push_back(0);
    const long result = desktop.RegSetValueExA(handle, key, 0, kRegSz, data.data(),
                                               static_cast<std::uint32_t>(data.size()));
    // The handle is closed before any throw, so a failed write still closes it.
    desktop.RegCloseKey(handle);
    if (result != kErrorSuccess)
        throw RuntimeError(kErrInvalidProcedureCall, "The setting " + key + " could not be saved");
}

}  // namespace kestrune
