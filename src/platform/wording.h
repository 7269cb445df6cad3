// The words for what the owner's system names itself: each desktop's own,
// so that the program speaks of starting with the session and of the
// system's keys as its owner's system does.
#pragma once

namespace kestrune {

struct Wording {
    const char* startWithSession;          // the autostart check box
    const char* whetherStartsWithSession;  // what could not be read when its entry cannot be
    const char* taskSwitchingKeys;         // the keys a keyboard guard holds back
};

inline constexpr Wording kWindowsWording{
    "Start when Windows Loads", "whether it starts with Windows", "Alt+Tab, the Windows key"};
// The autostart entry runs as the owner logs in to the desktop; the key with
// the Windows logo is the Super key there.
inline constexpr Wording kLinuxWording{"Start when I log in", "whether it starts when you log in",
                                       "Alt+Tab, the Super key"};

}  // namespace kestrune
