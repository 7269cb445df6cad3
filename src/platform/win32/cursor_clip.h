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
    // The clip was let go: the next Keep asks Windows again.
    void Forget() { looked_ = false; }
    // The virtual screen as the monitors were last measured, to which
    // Windows cuts every clip.
    void SetScreen(const RECT& screen) {
        screen_ = screen;
        looked_ = false;
    }

    // How long an answer of Windows' about the clip stands for the same rectangle.
    static constexpr LONGLONG kAnswerStandsMicros = 1000;

    // Whether a clip must be applied now.
    static bool MustApply(bool alreadyHeld, ULONGLONG msSinceApplied);
    // Whether to ask Windows again whether it holds the clip. A timer's tick
    // and the check that follows every event both ask for the same rectangle
    // in the same moment, and each asking is a call to Wine's server.
    static bool MustAskAgain(bool sameRect, LONGLONG microsSinceAsked);

private:
    bool Holds(const RECT& wanted) const;

    RECT screen_{};
    ULONGLONG lastApplied_ = 0;
    bool looked_ = false;
    bool heldWhenAsked_ = false;
    RECT askedAbout_{};
    LONGLONG askedAtMicros_ = 0;
};

}  // namespace kestrune
