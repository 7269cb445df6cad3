// Holding back the task-switching keys. Windows acts on Alt+Tab, Ctrl+Esc,
// Ctrl+Shift+Esc and the Windows keys before any window sees them, and the
// screen-saver flag stops none of that since Windows 98; a low-level keyboard
// hook is the one place a program can keep those keys from the system.
#pragma once

#include <bitset>

#include "platform/win32/windows_api.h"

namespace kestrune {

// Which key events the guard holds back, one event at a time. Windows keys,
// the Applications key and every key pressed while a Windows key is down;
// Tab with Alt; Esc with Alt or Ctrl. A key's release goes where its press
// went, so nothing the system saw pressed is left stuck down. Alt is tracked
// here because Wine never marks a hook's key event as pressed with Alt.
class ChordRule {
public:
    // The modifiers already held when the guard comes on.
    ChordRule(bool altDown, bool ctrlDown, bool winDown);
    ChordRule() : ChordRule(false, false, false) {}

    // True when this press or release must not reach the system.
    bool HoldsBack(DWORD virtualKey, bool down);

private:
    bool HoldsBackPress(DWORD virtualKey) const;

    // Left and right kept apart: letting go of one leaves the other held.
    bool leftAlt_ = false;
    bool rightAlt_ = false;
    bool leftCtrl_ = false;
    bool rightCtrl_ = false;
    bool leftWin_ = false;
    bool rightWin_ = false;
    std::bitset<256> heldBack_;
};

// The hook runs on a thread of its own that does nothing else, so it answers
// at once even while the window thread is busy (a slide, a hiding window):
// Windows removes a low-level hook that keeps a key waiting too long.
class KeyboardGuard {
public:
    KeyboardGuard() = default;
    ~KeyboardGuard() { SetOn(false); }
    KeyboardGuard(const KeyboardGuard&) = delete;
    KeyboardGuard& operator=(const KeyboardGuard&) = delete;

    // Returns once the hook is in place (on) or gone (off).
    void SetOn(bool on);

private:
    HANDLE thread_ = nullptr;
    DWORD threadId_ = 0;
};

}  // namespace kestrune
