// Putting a window into the topmost band and taking it out again, and
// switching the system keys off and on.
#pragma once

#include "platform/desktop.h"

namespace kestrune {

void SetOnTop(Desktop& desktop, WindowHandle window);
void SetNotOnTop(Desktop& desktop, WindowHandle window);

// Tells the system a screen saver runs, which only Windows 95 and 98 take as
// "no task switching". On any Windows the keyboard guard holds the keys back
// while trapped; the program keeps it (keyboard_keeper.cpp).
void SystemKeysOff(Desktop& desktop);
// Undone, and the keyboard guard goes: every key reaches the system again.
void SystemKeysOn(Desktop& desktop);

}  // namespace kestrune
