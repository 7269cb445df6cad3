// How often a short timer ticks, for a face whose calm period is long (the
// Linux one hears every escape as an event) and one whose is short.
#include <gtest/gtest.h>

#include "forms/form_host.h"
#include "forms/timer_cadence.h"

namespace kestrune::testing {
namespace {

TEST(ForegroundClock, TicksAtTheFloorUntilThisProgramsFocusHasSettled) {
    struct Case {
        int intervalMs;
        bool firstTick;
        bool ours;
        long long msSinceMoved;
        Cadence cadence;
        int periodMs;
    };
    constexpr int kFloor = kTimerFloorMs;
    constexpr Cadence kLinux{1000, 10'000};  // settles in a second, then every ten
    constexpr Cadence kWindows{100, 100};
    const Case cases[] = {
        // Another program has the focus: the floor, however long ago it moved.
        {1, false, false, 0, kLinux, kFloor},
        {1, false, false, 1'000'000, kLinux, kFloor},
        // Ours, but it has just moved: the floor until it settles.
        {1, false, true, 0, kLinux, kFloor},
        {1, false, true, 999, kLinux, kFloor},
        {1, false, true, 99, kWindows, kFloor},
        // Ours and settled: the calm period.
        {1, false, true, 1000, kLinux, 10'000},
        {1, false, true, 1'000'000, kLinux, 10'000},
        {1, false, true, 100, kWindows, 100},
        // A first tick is never held back.
        {1, true, true, 1'000'000, kLinux, kFloor},
        // Never faster than asked, never slower than asked or calm.
        {0, false, false, 0, kLinux, kFloor},
        {50, false, false, 0, kLinux, 50},
        {50, false, true, 1'000'000, kLinux, 10'000},
        {50, false, true, 1'000'000, kWindows, 100},
        {30'000, false, true, 1'000'000, kLinux, 30'000},
        {30'000, true, false, 0, kLinux, 30'000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CadencePeriodMs(c.intervalMs, c.firstTick, c.ours, c.msSinceMoved, c.cadence),
                  c.periodMs)
            << "interval " << c.intervalMs << (c.firstTick ? ", first tick" : "")
            << (c.ours ? ", ours" : ", another's") << ", moved " << c.msSinceMoved
            << " ms ago, settling " << c.cadence.settleMs << " ms, calm " << c.cadence.calmMs;
}

}  // namespace
}  // namespace kestrune::testing
