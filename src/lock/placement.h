// Where a window has to be for the owner to see it whole. A desk may have
// monitors of different sizes, with gaps between them that no monitor shows
// and left or top of the primary one at negative coordinates; the rectangle
// around them all is no guide to what is seen.
#pragma once

#include <optional>

#include "platform/types.h"

namespace kestrune {

bool Overlaps(const Rect& a, const Rect& b);

// The window moved the least way that puts it wholly inside area; a window
// larger than area gets its top-left corner on area's.
Rect PlacedWithin(const Rect& window, const Rect& area);

// The monitor a window belongs to, as Windows picks one: the monitor it
// mostly lies on, else the nearest one; of equals the first. Null when the
// list is empty.
const Monitor* MonitorOf(const Rect& window, const MonitorList& monitors);

// The window moved the least way that puts it wholly in the work area of
// its monitor (MonitorOf): where the owner sees all of it, above no taskbar.
// Unmoved when there is no monitor.
Rect PlacedOnMonitor(const Rect& window, const MonitorList& monitors);

// The window, its size kept, centred in area; an odd pixel falls right and down.
Rect CentredIn(const Rect& area, const Rect& window);

// The owner a dialog is centred on: its window and its monitor's work area.
struct OwnerPlace {
    Rect window;
    Rect workArea;
};

// Where a form's window first shows: centred in the primary monitor's work
// area; a dialog centred on its shown owner is centred on it, then moved
// wholly onto the owner's monitor (a dialog taller than its owner would
// otherwise stick out of a monitor the owner sits at the edge of).
Rect FirstShownAt(const Rect& window, const Rect& primaryWorkArea,
                  const std::optional<OwnerPlace>& owner);

// Whether any part of the window is on some monitor.
bool OnSomeMonitor(const Rect& window, const MonitorList& monitors);

// The rectangle around all monitors (Windows' virtual screen).
Rect BoundsOf(const MonitorList& monitors);

}  // namespace kestrune
