// How often the forms' short timers really tick.
#include "platform/win32/timer_cadence.h"

#include <algorithm>

#include "platform/form_host.h"

namespace kestrune {

UINT TimerCadence::PeriodMs(int intervalMs, bool firstTick, bool foregroundIsOurs,
                            ULONGLONG msSinceForegroundMoved) {
    const UINT asked = static_cast<UINT>(std::max(intervalMs, kTimerFloorMs));
    const bool calm = !firstTick && foregroundIsOurs && msSinceForegroundMoved >= kCalmTickMs;
    return calm ? std::max(asked, kCalmTickMs) : asked;
}

void TimerCadence::ForegroundMoved(bool ours, ULONGLONG now) {
    ours_ = ours;
    movedAt_ = now;
}

}  // namespace kestrune
