// Holding back keys while the pointer is trapped. Windows acts on Alt+Tab,
// Ctrl+Esc, Ctrl+Shift+Esc and the Windows keys before any window sees them,
// and the screen-saver flag stops none of that since Windows 98; a low-level
// keyboard hook is the one place a program can keep keys from the system,
// and from a window of another program that took the foreground.
#pragma once

#include <bitset>
#include <memory>

#include "platform/win32/guarded_key.h"
#include "platform/win32/windows_api.h"

namespace kestrune {

// Set the low-level keyboard or mouse hook with this procedure on the calling thread.
HHOOK SetLowLevelKeyboardHook(HOOKPROC procedure);
HHOOK SetLowLevelMouseHook(HOOKPROC procedure);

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
//
// No key the guard lets this program have goes through the system: the
// hook hands it over, and the thread that first set the guard on (the
// window thread) posts it to its own window with the focus, one key at a
// time, with the keyboard state as it was at that key. A key typed while
// another program has the foreground goes to the window that last had the
// focus. Only the release of a key the system already had down when the
// guard came on goes to the system; this program's keyboard state lets go
// of it all the same, wherever the system sent it.
//
// The same thread holds the pointer guard: a low-level mouse hook that keeps
// the pointer in the rectangle it is told (pointer_hold.h), which no change
// of the foreground can drop as it drops the clip.
class KeyboardGuard {
public:
    // setHook, setMouseHook: a stand-in lets a test refuse a hook.
    explicit KeyboardGuard(HHOOK (*setHook)(HOOKPROC) = SetLowLevelKeyboardHook,
                           HHOOK (*setMouseHook)(HOOKPROC) = SetLowLevelMouseHook);
    ~KeyboardGuard();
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
    // While on, the pointer is held in rect (screen pixels); null lets it go.
    // Kept across renewals and restarts of the guard thread.
    void HoldPointerIn(const RECT* rect);

private:
    static LRESULT CALLBACK KeysWindowProcedure(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam);
    bool Start();
    void TellPointerHold(GuardLink& link) const;
    // On the window thread: the next key handed over goes to the focus.
    void DeliverNextKey();
    void Deliver(GuardedKey key);
    // Lets go of the guard thread: asked to end, waited for a while, and
    // left to end by itself if it does not.
    void Stop();

    HHOOK (*setHook_)(HOOKPROC);
    HHOOK (*setMouseHook_)(HOOKPROC);
    bool holdingPointer_ = false;
    RECT heldIn_{};
    HANDLE thread_ = nullptr;
    DWORD threadId_ = 0;
    std::shared_ptr<GuardLink> link_;
    HWND keysWindow_ = nullptr;  // on the window thread: told when keys wait
    HWND lastFocus_ = nullptr;
    std::bitset<256> deliveredDown_;  // keys this program got down from the guard
};

}  // namespace kestrune
