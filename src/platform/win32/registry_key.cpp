// A registry key of the current user, opened and closed with the object,
// and its values read, written and deleted through advapi32.
#include "platform/win32/registry_key.h"

namespace kestrune {

RegistryKey::RegistryKey(const std::string& path, REGSAM access, How how) {
    opened_ = how == How::CreateMissing
                  ? RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr,
                                    REG_OPTION_NON_VOLATILE, access, nullptr, &key_, nullptr)
                  : RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, access, &key_);
    if (opened_ != ERROR_SUCCESS) key_ = nullptr;
}

RegistryKey::~RegistryKey() {
    if (key_) RegCloseKey(key_);
}

LSTATUS RegistryKey::Query(const std::string& name, DWORD* type, std::string* bytes) const {
    if (opened_ != ERROR_SUCCESS) return opened_;
    DWORD valueType = 0;
    std::string data;
    LSTATUS status = ERROR_MORE_DATA;
    // Ask the size, then read; the value can grow in between, so ask again then.
    while (status == ERROR_MORE_DATA) {
        DWORD size = 0;
        status = RegQueryValueExA(key_, name.c_str(), nullptr, &valueType, nullptr, &size);
        if (status != ERROR_SUCCESS) return status;
        data.resize(size);
        status = RegQueryValueExA(key_, name.c_str(), nullptr, &valueType,
                                  reinterpret_cast<BYTE*>(data.data()), &size);
        if (status == ERROR_SUCCESS) data.resize(size);
    }
    if (status != ERROR_SUCCESS) return status;
    *type = valueType;
    *bytes = std::move(data);
    return ERROR_SUCCESS;
}

LSTATUS RegistryKey::SetText(const std::string& name, const std::string& text) const {
    if (opened_ != ERROR_SUCCESS) return opened_;
    return RegSetValueExA(key_, name.c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1));
}

LSTATUS RegistryKey::DeleteValue(const std::string& name) const {
    if (opened_ != ERROR_SUCCESS) return opened_;
    return RegDeleteValueA(key_, name.c_str());
}

std::string TextUpToNul(const std::string& bytes) { return bytes.substr(0, bytes.find('\0')); }

}  // namespace kestrune
