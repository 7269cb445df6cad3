// The registry calls of Win32Desktop, passed straight to advapi32.
#include "platform/win32/handles.h"
#include "platform/win32/win32_desktop.h"

namespace kestrune {

// On failure *result becomes 0 rather than keeping its old value, so a caller reading the handle
// sees no key; result may be null.
long Win32Desktop::RegOpenKeyExA(KeyHandle root, const std::string& subKey, std::uint32_t options,
                                 std::uint32_t access, KeyHandle* result) {
    HKEY opened = nullptr;
    const LSTATUS status = ::RegOpenKeyExA(ToHkey(root), subKey.c_str(), options, access, &opened);
    if (result) *result = status == ERROR_SUCCESS ? FromHkey(opened) : 0;
    return status;
}

// Opens the key when it exists and creates it when not, as a non-volatile key with no class or
// security given; whether it was created is not reported, and *result follows the same
// 0-on-failure rule.
long Win32Desktop::RegCreateKeyExA(KeyHandle root, const std::string& subKey, std::uint32_t access,
                                   KeyHandle* result) {
    HKEY created = nullptr;
    const LSTATUS status =
        ::RegCreateKeyExA(ToHkey(root), subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                          nullptr, &created, nullptr);
    if (result) *result = status == ERROR_SUCCESS ? FromHkey(created) : 0;
    return status;
}

long Win32Desktop::RegSetValueExA(KeyHandle key, const std::string& valueName,
                                  std::uint32_t reserved, std::uint32_t type,
                                  const std::uint8_t* data, std::uint32_t length) {
    return ::RegSetValueExA(ToHkey(key), valueName.c_str(), reserved, type, data, length);
}

// The first call, with no buffer, asks the size; the second reads into that many bytes. If the
// value grew in between, the read gives ERROR_MORE_DATA and the loop asks again: a size of 10 that
// grew to 14 fails once, then reads 14.
long Win32Desktop::RegQueryValueExA(KeyHandle key, const std::string& valueName,
                                    std::uint32_t* type, std::vector<std::uint8_t>* data) {
    DWORD valueType = 0;
    std::vector<std::uint8_t> bytes;
    LSTATUS status = ERROR_MORE_DATA;
    // Ask the size, then read; the value can grow in between, so ask again then.
    while (status == ERROR_MORE_DATA) {
        DWORD size = 0;
        status =
            ::RegQueryValueExA(ToHkey(key), valueName.c_str(), nullptr, &valueType, nullptr, &size);
        if (status != ERROR_SUCCESS) return status;
        bytes.resize(size);
        status = ::RegQueryValueExA(ToHkey(key), valueName.c_str(), nullptr, &valueType,
                                    bytes.data(), &size);
        // The value may have shrunk since the size was asked, so the bytes are cut to the count
        // actually written.
        if (status == ERROR_SUCCESS) bytes.resize(size);
    }
    if (status != ERROR_SUCCESS) return status;
    // type and data are set only on success; on any failure they keep what the caller had.
    if (type) *type = valueType;
    if (data) *data = std::move(bytes);
    return ERROR_SUCCESS;
}

long Win32Desktop::RegDeleteValueA(KeyHandle key, const std::string& valueName) {
    return ::RegDeleteValueA(ToHkey(key), valueName.c_str());
}

long Win32Desktop::RegCloseKey(KeyHandle key) { return ::RegCloseKey(ToHkey(key)); }

}  // namespace kestrune
