// Keeping the pointer clipped, applied again only when Windows lost it.
#include "platform/win32/cursor_clip.h"

#include <algorithm>

namespace kestrune {

namespace {

LONGLONG NowMicros() {
    // The counter's frequency is fixed at boot.
    static const LONGLONG ticksPerMicro = [] {
        LARGE_INTEGER frequency{};
        QueryPerformanceFrequency(&frequency);
        return std::max<LONGLONG>(frequency.QuadPart / 1'000'000, 1);
    }();
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return counter.QuadPart / ticksPerMicro;
}

}  // namespace

RECT EffectiveClip(const RECT& wanted, const RECT& screen) {
    RECT clip{};
    IntersectRect(&clip, &wanted, &screen);
    return clip;
}

bool CursorClip::Holds(const RECT& wanted) const {
    const RECT expected = EffectiveClip(wanted, screen_);
    RECT current{};
    return !IsRectEmpty(&expected) && GetClipCursor(&current) && EqualRect(&current, &expected);
}

bool CursorClip::MustApply(bool alreadyHeld, ULONGLONG msSinceApplied) {
    return !alreadyHeld || msSinceApplied >= kRefreshMs;
}

bool CursorClip::MustAskAgain(bool sameRect, LONGLONG microsSinceAsked) {
    return !sameRect || microsSinceAsked < 0 || microsSinceAsked >= kAnswerStandsMicros;
}

void CursorClip::Keep(const RECT& wanted) {
    // A lookup is far cheaper than a clip: each ClipCursor makes Windows (and
    // Wine's server and X grab) recompute the clip and move the pointer.
    const LONGLONG nowMicros = NowMicros();
    if (!looked_ ||
        MustAskAgain(EqualRect(&wanted, &askedAbout_) != FALSE, nowMicros - askedAtMicros_)) {
        heldWhenAsked_ = Holds(wanted);
        askedAbout_ = wanted;
        askedAtMicros_ = nowMicros;
        looked_ = true;
    }
    const ULONGLONG now = GetTickCount64();
    if (!MustApply(heldWhenAsked_, now - lastApplied_)) return;
    ClipCursor(&wanted);
    lastApplied_ = now;
    heldWhenAsked_ = true;
}

}  // namespace kestrune
