#include "forms/timer_cadence.h"

#include <algorithm>

#include "platform/form_host.h"

namespace kestrune {

int CadencePeriodMs(int intervalMs, bool firstTick, bool foregroundIsOurs,
                    long long msSinceForegroundMoved, int calmMs) {
    const int asked = std::max(intervalMs, kTimerFloorMs);
    const bool calm = !firstTick && foregroundIsOurs && msSinceForegroundMoved >= calmMs;
    return calm ? std::max(asked, calmMs) : asked;
}

}  // namespace kestrune
