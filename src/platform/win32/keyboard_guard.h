// Holding back keys while the pointer is trapped. Windows acts on Alt+Tab,
// Ctrl+Esc, Ctrl+Shift+Esc and the Windows keys before any window sees them,
// and the screen-saver flag stops none of that since Windows 98; a low-level
// keyboard hook is the one place a program can keep keys from the system,
// and from a window of another program that took the foreground.
#pragma once

#include <memory>

#include "platform/win32/windows_api.h"

namespace kestrune {

// Whether the window in the foreground is one of this program's (a form,
// its message box, its popup menu).
bool ForegroundIsOurs();

// Sets the low-level keyboard hook with this procedure on the calling thread.
HHOOK SetLowLevelKeyboardHook(HOOKPROC procedure);

// What the window thread and the guard thread share; kept in keyboard_guard.cpp.
struct GuardLink;

// The hook runs on a thread of its own that does nothing else, so it answers
// at once even while the window thread is busy (a slide, a hiding window):
// Windows removes a low-level hook that keeps a key waiting too long, and
// says nothing when it does, so a hook that may be gone is set again.
//
// Any program of the same user can post to that thread, or end it. So no
// message to it means anything (requests go by an event and counters), and
// a renewal that finds the thread gone starts a new one.
class KeyboardGuard {
public:
    // setHook: a stand-in lets a test refuse the hook.
    explicit KeyboardGuard(HHOOK (*setHook)(HOOKPROC) = SetLowLevelKeyboardHook);
    ~KeyboardGuard() { SetOn(false); }
    KeyboardGuard(const KeyboardGuard&) = delete;
    KeyboardGuard& operator=(const KeyboardGuard&) = delete;

    // Returns once the hook is in place (on) or gone (off); false when it
    // could not be put in place.
    bool SetOn(bool on);
    // While on, sets the hook anew before the old one goes, so no key slips
    // between them; false when the new one could not be set (the old one
    // stays). A guard thread that has ended is started anew.
    bool Renew();
    // The guard thread while on, 0 while off.
    DWORD ThreadId() const { return thread_ ? threadId_ : 0; }

private:
    bool Start();
    // Lets go of the guard thread: asked to end, waited for a while, and
    // left to end by itself if it does not.
    void Stop();

    HHOOK (*setHook_)(HOOKPROC);
    HANDLE thread_ = nullptr;
    DWORD threadId_ = 0;
    std::shared_ptr<GuardLink> link_;
};

}  // namespace kestrune
