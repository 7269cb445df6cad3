/*
 * Picks a short timer's next period: the asked interval raised to the floor, then stretched to
 * calmMs once our window has held the foreground long enough.
 */
#include "forms/timer_cadence.h"

#include <algorithm>

#include "forms/form_host.h"

namespace kestrune {

int CadencePeriodMs(int intervalMs, bool firstTick, bool foregroundIsOurs,
                    long long msSinceForegroundMoved, Cadence cadence) {
    const int asked = std::max(intervalMs, kTimerFloorMs);
    const bool calm = !firstTick && foregroundIsOurs && msSinceForegroundMoved >= cadence.settleMs;
    return calm ? std::max(asked, cadence.calmMs) : asked;
}

}  // namespace kestrune
