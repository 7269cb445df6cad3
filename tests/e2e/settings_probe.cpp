#include "settings_probe.h"

#include <windows.h>

namespace e2e {

namespace {

std::optional<std::string> ReadText(const char* keyPath, const std::string& name) {
    char data[1024] = {};
    DWORD size = sizeof data;
    if (RegGetValueA(HKEY_CURRENT_USER, keyPath, name.c_str(), RRF_RT_REG_SZ, nullptr, data,
                     &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::string(data);
}

}  // namespace

std::optional<std::string> ReadSetting(const std::string& name) {
    return ReadText("Software\\Olvenmark\\Kestrune", name);
}

std::optional<std::string> ReadAutostart() {
    return ReadText("Software\\Microsoft\\Windows\\CurrentVersion\\Run", "Kestrune");
}

}  // namespace e2e
