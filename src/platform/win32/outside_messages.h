// Which messages another program may bring to this program's windows. Any
// program of the same desktop can post any message to any window, and send
// one from its own thread; a message whose parameters are pointers is safe
// only where the system itself made it and copied what it points at. So a
// posted message reaches a window only when it is one that the system, the
// program or a person's input posts and carries no pointer. The controls'
// own messages are dropped with the rest; sent ones are the controls'
// business (native_controls.cpp).
#pragma once

#include "platform/win32/windows_api.h"

namespace kestrune {

// Whether a message taken from the thread's queue is let through to its
// window: input, timers without a callback, hotkeys, painting, a close or
// the taskbar's minimize and restore, and the program's own and registered
// messages. Dropped are every other system
// message (some carry pointers the system never checks when posted, such
// as WM_DPICHANGED) and the controls' own messages.
bool TakesPosted(UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace kestrune
