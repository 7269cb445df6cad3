// Keeping the pointer confined without re-applying the same clip over and
// over: the program asks for it on every 10 ms timer tick while trapped.
#pragma once

#include "platform/win32/windows_api.h"

namespace kestrune {

// The clip Windows keeps for a wanted rectangle: the part of it on the
// (virtual) screen. Empty when the rectangle lies wholly off the screen.
RECT EffectiveClip(const RECT& wanted, const RECT& screen);

class CursorClip {
public:
    // How long an unchanged clip goes without being applied again.
    static constexpr ULONGLONG kRefreshMs = 500;

    // Applies the clip when Windows does not hold exactly it (another program
    // or a change of foreground window released it), and at least every
    // kRefreshMs even when it does: Wine can lose its pointer grab while
    // still reporting the clip, and only a new ClipCursor grabs again.
    void Keep(const RECT& wanted);

    // Whether a clip must be applied now.
    static bool MustApply(bool alreadyHeld, ULONGLONG msSinceApplied);

private:
    ULONGLONG lastApplied_ = 0;
};

}  // namespace kestrune
