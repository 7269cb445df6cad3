// The program's settings as string values under its registry key.
#include "platform/win32/win32_settings.h"

#include "platform/win32/registry_key.h"

namespace kestrune {

StoredValue Win32Settings::Read(const std::string& name) {
    // The key is only opened, never created, so a missing key fails the query like a missing value
    // and gives the default StoredValue.
    const RegistryKey key(keyPath_, KEY_QUERY_VALUE, RegistryKey::How::OpenExisting);
    DWORD type = 0;
    std::string bytes;
    if (key.Query(name, &type, &bytes) != ERROR_SUCCESS) return {};
    // A value of another type gives empty text, not its bytes.
    if (type != REG_SZ) return {StoredValue::Kind::OtherType, ""};
    return {StoredValue::Kind::Text, TextUpToNul(bytes)};
}

bool Win32Settings::Write(const std::string& name, const std::string& text) {
    // Only the status of SetText decides the result.
    const RegistryKey key(keyPath_, KEY_ALL_ACCESS, RegistryKey::How::CreateMissing);
    return key.SetText(name, text) == ERROR_SUCCESS;
}

}  // namespace kestrune
