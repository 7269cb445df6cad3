#include "platform/win32/cursor_clip.h"

#include "platform/win32/virtual_screen.h"

namespace kestrune {

namespace {

bool Holds(const RECT& wanted) {
    const RECT expected = EffectiveClip(wanted, CachedVirtualScreen());
    RECT current{};
    return !IsRectEmpty(&expected) && GetClipCursor(&current) && EqualRect(&current, &expected);
}

}  // namespace

RECT EffectiveClip(const RECT& wanted, const RECT& screen) {
    RECT clip{};
    IntersectRect(&clip, &wanted, &screen);
    return clip;
}

bool CursorClip::MustApply(bool alreadyHeld, ULONGLONG msSinceApplied) {
    return !alreadyHeld || msSinceApplied >= kRefreshMs;
}

void CursorClip::Keep(const RECT& wanted) {
    // A lookup is far cheaper than a clip: each ClipCursor makes Windows (and
    // Wine's server and X grab) recompute the clip and move the pointer.
    const ULONGLONG now = GetTickCount64();
    if (!MustApply(Holds(wanted), now - lastApplied_)) return;
    ClipCursor(&wanted);
    lastApplied_ = now;
}

}  // namespace kestrune
