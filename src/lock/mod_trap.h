// Putting a window into the topmost band and taking it out again.
#pragma once

#include "platform/desktop.h"

namespace kestrune {

void SetOnTop(Desktop& desktop, WindowHandle window);
void SetNotOnTop(Desktop& desktop, WindowHandle window);

}  // namespace kestrune
