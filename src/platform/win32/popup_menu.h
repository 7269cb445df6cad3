// The popup menu a form shows at the pointer (the tray icon's menu), built
// from its menu items each time it is shown.
#pragma once

#include <string>
#include <vector>

#include "forms/form.h"
#include "platform/win32/windows_api.h"

namespace kestrune {

struct MenuEntry {
    std::string name;
    std::string caption;  // "-" is a separator
    bool enabled = true;
};

// The form's visible menu items in design order, the menu itself left out.
std::vector<MenuEntry> VisibleMenuItems(const Form& form, const std::string& menuName);

// Shows the entries at the pointer, defaultItem drawn bold, and waits for the
// user. Returns the chosen entry's name, or "" when the menu was dismissed.
std::string ShowPopupMenu(HWND owner, const std::vector<MenuEntry>& entries,
                          const std::string& defaultItem);

}  // namespace kestrune
