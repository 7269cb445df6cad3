// The short timers' period on Windows, from when the foreground last moved.
#include "platform/win32/foreground_clock.h"

#include "forms/timer_cadence.h"

namespace kestrune {

UINT ForegroundClock::PeriodMs(int intervalMs, bool firstTick, bool foregroundIsOurs,
                               ULONGLONG msSinceForegroundMoved) {
    return static_cast<UINT>(CadencePeriodMs(
        intervalMs, firstTick, foregroundIsOurs, static_cast<long long>(msSinceForegroundMoved),
        Cadence{static_cast<int>(kCalmTickMs), static_cast<int>(kCalmTickMs)}));
}

void ForegroundClock::ForegroundMoved(bool ours, ULONGLONG now) {
    ours_ = ours;
    movedAt_ = now;
}

}  // namespace kestrune
