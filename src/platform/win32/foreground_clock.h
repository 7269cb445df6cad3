// When the foreground last moved and whether this program has it, which is
// what the rule of the short timers' cadence (forms/timer_cadence.h) asks on
// Windows.
#pragma once

#include "platform/win32/windows_api.h"

namespace kestrune {

class ForegroundClock {
public:
    // The period of a short timer while nothing can take the pointer
    // without this program hearing of it: another program's ClipCursor
    // frees the pointer for at most this long.
    static constexpr UINT kCalmTickMs = 100;

    // Windows drops the clip whenever the foreground window changes, even
    // between two other programs, and tells a program only when it gains or
    // loses the foreground; the drop can come again some milliseconds after
    // that notice. So short timers tick at the floor while another program
    // has the foreground, and for one calm tick after any change; otherwise
    // every kCalmTickMs.
    static UINT PeriodMs(int intervalMs, bool firstTick, bool foregroundIsOurs,
                         ULONGLONG msSinceForegroundMoved);

    // On WM_ACTIVATEAPP; ours: whether this program now has the foreground.
    void ForegroundMoved(bool ours, ULONGLONG now);
    // On WM_ACTIVATE, also between this program's own windows.
    void ActiveWindowChanged(ULONGLONG now) { movedAt_ = now; }

    UINT PeriodMs(int intervalMs, bool firstTick, ULONGLONG now) const {
        return PeriodMs(intervalMs, firstTick, ours_, now - movedAt_);
    }

private:
    bool ours_ = false;  // until Windows says so
    ULONGLONG movedAt_ = 0;
};

}  // namespace kestrune
