// A key of the current user's registry, open for the life of the object,
// and the value calls the program's stores make on it. Shared by the
// settings store and the autostart entry, which say which key and value.
#pragma once

#include <string>

#include "platform/win32/windows_api.h"

namespace kestrune {

class RegistryKey {
public:
    enum class How { OpenExisting, CreateMissing };

    // Opens path below HKEY_CURRENT_USER with access; CreateMissing makes
    // the key and any missing parent first.
    RegistryKey(const std::string& path, REGSAM access, How how);
    ~RegistryKey();
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // ERROR_SUCCESS when the key is open, else the system's error code.
    LSTATUS Opened() const { return opened_; }
    // Reads a value's type and raw bytes.
    LSTATUS Query(const std::string& name, DWORD* type, std::string* bytes) const;
    // Writes text as a string value (REG_SZ), with its closing NUL.
    LSTATUS SetText(const std::string& name, const std::string& text) const;
    LSTATUS DeleteValue(const std::string& name) const;

private:
    HKEY key_ = nullptr;
    LSTATUS opened_;
};

// A string value's text: its bytes up to the first NUL, if it has one.
std::string TextUpToNul(const std::string& bytes);

}  // namespace kestrune
