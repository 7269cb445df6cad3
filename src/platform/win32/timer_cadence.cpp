// How often the forms' short timers really tick.
#include "platform/win32/timer_cadence.h"

#include "forms/timer_cadence.h"

namespace kestrune {

UINT TimerCadence::PeriodMs(int intervalMs, bool firstTick, bool foregroundIsOurs,
                            ULONGLONG msSinceForegroundMoved) {
    // Both cadence values are kCalmTickMs, and the unsigned tick count since the foreground moved
    // is turned into the signed type CadencePeriodMs takes.
    return static_cast<UINT>(CadencePeriodMs(
        intervalMs, firstTick, foregroundIsOurs, static_cast<long long>(msSinceForegroundMoved),
        Cadence{static_cast<int>(kCalmTickMs), static_cast<int>(kCalmTickMs)}));
}

void TimerCadence::ForegroundMoved(bool ours, ULONGLONG now) {
    // Remembers whether the foreground went to this program, and the tick count when it moved.
    ours_ = ours;
    movedAt_ = now;
}

}  // namespace kestrune
