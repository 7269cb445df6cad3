// Holding back keys while the pointer is trapped. Windows acts on Alt+Tab,
// Ctrl+Esc, Ctrl+Shift+Esc and the Windows keys before any window sees them,
// and the screen-saver flag stops none of that since Windows 98; a low-level
// keyboard hook is the one place a program can keep keys from the system,
// and from a window of another program that took the foreground.
#pragma once

#include "platform/win32/windows_api.h"

namespace kestrune {

// Whether the window in the foreground is one of this program's (a form,
// its message box, its popup menu).
bool ForegroundIsOurs();

// The hook runs on a thread of its own that does nothing else, so it answers
// at once even while the window thread is busy (a slide, a hiding window):
// Windows removes a low-level hook that keeps a key waiting too long, and
// says nothing when it does, so a hook that may be gone is set again.
class KeyboardGuard {
public:
    KeyboardGuard() = default;
    ~KeyboardGuard() { SetOn(false); }
    KeyboardGuard(const KeyboardGuard&) = delete;
    KeyboardGuard& operator=(const KeyboardGuard&) = delete;

    // Returns once the hook is in place (on) or gone (off); false when it
    // could not be put in place, twice running.
    bool SetOn(bool on);
    // While on, sets the hook anew before the old one goes, so no key slips
    // between them; false when the new one could not be set (the old one stays).
    bool Renew();

private:
    bool Start();

    HANDLE thread_ = nullptr;
    DWORD threadId_ = 0;
};

}  // namespace kestrune
