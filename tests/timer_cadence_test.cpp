// How often a short timer ticks, for a face whose calm period is long (the
// Linux one hears every escape as an event) and one whose is short.
#include <gtest/gtest.h>

#include "forms/timer_cadence.h"
#include "platform/form_host.h"

namespace kestrune::testing {
namespace {

TEST(TimerCadence, TicksAtTheFloorUntilThisProgramHasHadTheFocusForACalmPeriod) {
    struct Case {
        int intervalMs;
        bool firstTick;
        bool ours;
        long long msSinceMoved;
        int calmMs;
        int periodMs;
    };
    constexpr int kFloor = kTimerFloorMs;
    const Case cases[] = {
        // Another program has the focus: the floor, however long ago it moved.
        {1, false, false, 0, 1000, kFloor},
        {1, false, false, 1'000'000, 1000, kFloor},
        // Ours, but it has just moved.
        {1, false, true, 0, 1000, kFloor},
        {1, false, true, 999, 1000, kFloor},
        // Ours and calm for a calm period: the calm period.
        {1, false, true, 1000, 1000, 1000},
        {1, false, true, 1000, 100, 100},
        {1, false, true, 99, 100, kFloor},
        // A first tick is never held back.
        {1, true, true, 1'000'000, 1000, kFloor},
        // Never faster than asked, never slower than asked or calm.
        {0, false, false, 0, 1000, kFloor},
        {50, false, false, 0, 1000, 50},
        {50, false, true, 1'000'000, 1000, 1000},
        {5000, false, true, 1'000'000, 1000, 5000},
        {5000, true, false, 0, 1000, 5000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CadencePeriodMs(c.intervalMs, c.firstTick, c.ours, c.msSinceMoved, c.calmMs),
                  c.periodMs)
            << "interval " << c.intervalMs << (c.firstTick ? ", first tick" : "")
            << (c.ours ? ", ours" : ", another's") << ", moved " << c.msSinceMoved
            << " ms ago, calm " << c.calmMs;
}

}  // namespace
}  // namespace kestrune::testing
