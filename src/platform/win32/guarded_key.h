// A key the keyboard guard hands to this program's own window. Windows
// chooses the window a key goes to only when it delivers the key, so while
// trapped the guard takes every key from the system and posts it to the
// window with the focus itself, as the message Windows would have posted;
// the thread's keyboard state, which Windows no longer keeps up for these
// keys, is kept here, so that Shift, Ctrl and Alt mean what they do.
#pragma once

#include <array>

#include "platform/win32/windows_api.h"

namespace kestrune {

struct GuardedKey {
    DWORD virtualKey = 0;
    DWORD scanCode = 0;
    DWORD flags = 0;  // LLKHF_EXTENDED and the like, as the hook got them
    bool down = false;
    // A release the system got, of a key it had down before the guard came
    // on: no message, only the state lets go of it, wherever the system sent it.
    bool systemGotIt = false;
};

struct KeyMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

using KeyState = std::array<BYTE, 256>;

// The message for key, given the thread's keyboard state before it; the
// state is brought up to date as Windows would: the key (by its side, and
// Shift, Ctrl and Alt together) down or up, and its toggle flipped on a
// fresh press. With Alt held (and no Ctrl), and for F10, it is a system key.
KeyMessage KeyMessageFor(const GuardedKey& key, KeyState& state);

// Lets go of a key in the state, the generic Shift, Ctrl and Alt with it.
void LetGoOf(DWORD virtualKey, KeyState& state);

}  // namespace kestrune
