// Deleting a registry value or key below a root and a key prefix.
#pragma once

#include <string>

#include "forms/settings_store.h"
#include "platform/desktop.h"

namespace kestrune {

class CRegAPI {
public:
    explicit CRegAPI(Desktop& desktop) : desktop_(&desktop) { Class_Initialize(); }

    KeyHandle Root = 0;
    std::string KeyPrefix;

    // Deletes the value key of appname\section, or, when key is empty, the
    // key section below appname. Results are not reported.
    void DeleteSetting(const std::string& appname, const std::string& section,
                       const std::string& key);

    std::string BuildKeyPath(const std::string& appname, const std::string& section) const;

private:
    void Class_Initialize() {
        Root = kHKeyCurrentUser;
        KeyPrefix = std::string(kSettingsRoot) + "\\";
    }

    Desktop* desktop_;
};

}  // namespace kestrune
