// Putting a window into the topmost band and taking it out again, and
// giving the system keys back.
#pragma once

#include "platform/desktop.h"

namespace kestrune {

void SetOnTop(Desktop& desktop, WindowHandle window);
void SetNotOnTop(Desktop& desktop, WindowHandle window);
// Tells Windows the screen saver is no longer running: the task-switching keys work again.
void SystemKeysOn(Desktop& desktop);

}  // namespace kestrune
