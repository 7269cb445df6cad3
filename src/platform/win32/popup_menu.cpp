// The tray's popup menu, built from the form's visible menu items.
#include "platform/win32/popup_menu.h"

#include "platform/win32/win32_host.h"

namespace kestrune {

namespace {

// Command ids are the entries' places plus one: TrackPopupMenu returns 0 for none.
UINT CommandOf(std::size_t entry) { return static_cast<UINT>(entry + 1); }

void AppendEntry(HMENU menu, const MenuEntry& entry, UINT command) {
    if (entry.caption == "-") {
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        return;
    }
    const auto flags = static_cast<UINT>(MF_STRING | (entry.enabled ? MF_ENABLED : MF_GRAYED));
    AppendMenuA(menu, flags, command, entry.caption.c_str());
}

}  // namespace

std::vector<MenuEntry> VisibleMenuItems(const Form& form, const std::string& menuName) {
    std::vector<MenuEntry> entries;
    for (const auto& control : form.Controls())
        if (control->Kind() == ControlKind::MenuItem && control->Name() != menuName &&
            control->Visible())
            entries.push_back({control->Name(), std::string(control->Text()), control->Enabled()});
    return entries;
}

std::string ShowPopupMenu(HWND owner, const std::vector<MenuEntry>& entries,
                          const std::string& defaultItem) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return {};
    for (std::size_t entry = 0; entry < entries.size(); ++entry) {
        AppendEntry(menu, entries[entry], CommandOf(entry));
        if (entries[entry].name == defaultItem) SetMenuDefaultItem(menu, CommandOf(entry), FALSE);
    }
    POINT pointer{};
    GetCursorPos(&pointer);
    const UINT command = static_cast<UINT>(::TrackPopupMenu(
        menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, pointer.x, pointer.y, 0, owner, nullptr));
    // Without a message after it, a menu shown from the tray may not close
    // when the user clicks elsewhere, nor open on the next try.
    PostMessageA(owner, WM_NULL, 0, 0);
    DestroyMenu(menu);
    return command >= 1 && command <= entries.size() ? entries[command - 1].name : std::string();
}

std::string Win32Host::TrackPopupMenu(Form& form, const std::string& menuName,
                                      const std::string& defaultItem) {
    FormWindow* window = Find(form);
    if (!window) return {};
    // The entries are copied: timers keep ticking while the menu is open.
    return ShowPopupMenu(window->hwnd, VisibleMenuItems(form, menuName), defaultItem);
}

}  // namespace kestrune
