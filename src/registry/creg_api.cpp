/*
 * Builds a key path from KeyPrefix, an application name and a section, and deletes either one
 * value or one whole section key below Root through the Desktop registry calls. DeleteSetting
 * opens the containing key first and closes the handle afterwards on both branches.
 */
#include "registry/creg_api.h"

namespace kestrune {

std::string CRegAPI::BuildKeyPath(const std::string& appname, const std::string& section) const {
    if (KeyPrefix.empty() && section.empty()) return appname;
    if (section.empty()) return KeyPrefix + appname;
    // A non-empty prefix brings its own trailing backslash.
    return KeyPrefix + appname + "\\" + section;
}

void CRegAPI::DeleteSetting(const std::string& appname, const std::string& section,
                            const std::string& key) {
    KeyHandle handle = 0;
    if (!key.empty()) {
        desktop_->RegOpenKeyExA(Root, BuildKeyPath(appname, section), 0, kKeyAccess0x3F, &handle);
        desktop_->RegDeleteValueA(handle, key);
    } else {
        desktop_->RegOpenKeyExA(Root, BuildKeyPath(appname, ""), 0, kKeyAccess0x3F, &handle);
        desktop_->RegDeleteKeyA(handle, section);
    }
    desktop_->RegCloseKey(handle);
}

}  // namespace kestrune
