// Where a window has to be to lie wholly on the screen.
#pragma once

#include "platform/types.h"

namespace kestrune {

// The window moved the least way that puts it wholly on the screen; a window
// larger than the screen gets its top-left corner on the screen's.
Rect PlacedOnScreen(const Rect& window, const Rect& screen);

bool Overlaps(const Rect& a, const Rect& b);

}  // namespace kestrune
