// The DPI the forms are laid out at, on every Linux face.
#pragma once

#include "platform/types.h"

namespace kestrune {

// Below this no DPI is taken, from the desktop or to fit: the smallest
// monitor there is fits every form at it.
inline constexpr int kLowestDpi = 48;

// The DPI the forms are laid out at: the desktop's, or lower where a form
// of widthTwips x heightTwips (its client area) with its frame on each side
// would not fit the monitor; never below 48, where the smallest monitor
// there is fits every form.
int DpiThatFits(int dpi, int widthTwips, int heightTwips, int framePixels, const Rect& monitor);

}  // namespace kestrune
