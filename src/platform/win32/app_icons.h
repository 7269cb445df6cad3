// The program's icon (resource IDI_KESTRUNE) at the sizes its windows need.
#pragma once

#include <map>

#include "platform/win32/windows_api.h"

namespace kestrune {

class AppIcons {
public:
    explicit AppIcons(HINSTANCE instance) : instance_(instance) {}
    ~AppIcons();
    AppIcons(const AppIcons&) = delete;
    AppIcons& operator=(const AppIcons&) = delete;

    // The icon at the system's large icon size: windows' Alt+Tab icon, the tray icon.
    HICON Standard();
    // The icon drawn at a given size in pixels: title bars, pictures on a form.
    HICON Sized(int pixels);

private:
    HINSTANCE instance_;
    HICON standard_ = nullptr;
    std::map<int, HICON> sized_;
};

}  // namespace kestrune
