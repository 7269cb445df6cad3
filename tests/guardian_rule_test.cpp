// What the guardian is told as the lock changes, and what it does when the
// program ends.
#include <gtest/gtest.h>

#include "lock/guardian_rule.h"

namespace kestrune {
namespace {

// GuardianWordOn maps a lock change, plus whether the session is ending, to what the guardian is
// told. Per the table, Free to Trapped arms and Trapped to Free disarms. Trapped to Ended disarms
// only when the session is ending. Every other change, including no change, sends None.
TEST(GuardianWordOn, ATrapArmsAndOnlyAMeantEndStandsDown) {
    // NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding): fields in the order the table reads
    struct Case {
        LockMode before, after;
        bool sessionEnding;
        GuardianWord word;
    };
    const Case cases[] = {
        {LockMode::Free, LockMode::Trapped, false, GuardianWord::Arm},
        {LockMode::Trapped, LockMode::Free, false, GuardianWord::Disarm},
        {LockMode::Trapped, LockMode::Ended, true, GuardianWord::Disarm},
        // The program ends trapped for another reason (its event loop
        // failed): the guardian brings it back.
        {LockMode::Trapped, LockMode::Ended, false, GuardianWord::None},
        {LockMode::Free, LockMode::Ended, false, GuardianWord::None},
        {LockMode::Free, LockMode::Ended, true, GuardianWord::None},
        {LockMode::Trapped, LockMode::Trapped, false, GuardianWord::None},
        {LockMode::Free, LockMode::Free, false, GuardianWord::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GuardianWordOn(c.before, c.after, c.sessionEnding), c.word)
            << static_cast<int>(c.before) << "->" << static_cast<int>(c.after) << " session "
            << c.sessionEnding;
    }
}

// GuardianDecides restarts a trapped copy after an unsaid end or a failed wait, but not after a
// meant end or with nothing to watch. An end sooner than kQuickDeathMs adds one to quickRestarts,
// and a longer one resets it to 0. At a count of 3 a fourth quick end gives up. Exactly
// kQuickDeathMs counts as not quick.
TEST(GuardianDecides, AnUnsaidEndRestartsUntilCopiesKeepDyingQuickly) {
    // NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding): fields in the order the table reads
    struct Case {
        const char* what;
        // In table order: whether there is a copy to watch, what the guardian saw, the time in ms,
        // and the quick restarts so far.
        GuardianView view;
        bool restart;
        int quickRestarts;
    };
    constexpr long long kLong = 60000;
    constexpr long long kQuick = 500;
    const Case cases[] = {
        {"killed after a while", {true, GuardianSaw::EndUnsaid, kLong, 0}, true, 0},
        {"killed after a while, after quick restarts",
         {true, GuardianSaw::EndUnsaid, kLong, 3},
         true,
         0},
        {"killed soon after the trap", {true, GuardianSaw::EndUnsaid, kQuick, 0}, true, 1},
        {"a copy brought back dies quickly again",
         {true, GuardianSaw::EndUnsaid, kQuick, 2},
         true,
         3},
        {"the fourth quick death in a row", {true, GuardianSaw::EndUnsaid, kQuick, 3}, false, 0},
        {"just under the quick time",
         {true, GuardianSaw::EndUnsaid, kQuickDeathMs - 1, 3},
         false,
         0},
        {"just at the quick time", {true, GuardianSaw::EndUnsaid, kQuickDeathMs, 3}, true, 0},
        {"the wait failed", {true, GuardianSaw::CannotTell, kLong, 0}, true, 0},
        {"the end was meant", {true, GuardianSaw::MeantEnd, kLong, 0}, false, 0},
        {"the end was meant, soon", {true, GuardianSaw::MeantEnd, kQuick, 1}, false, 0},
        {"nothing to watch", {false, GuardianSaw::CannotTell, 0, 0}, false, 0},
        {"nothing to watch, an end unsaid", {false, GuardianSaw::EndUnsaid, kLong, 0}, false, 0},
    };
    for (const Case& c : cases) {
        const GuardianDecision decision = GuardianDecides(c.view);
        EXPECT_EQ(decision.restartTrapped, c.restart) << c.what;
        // quickRestarts is compared only when a restart is expected; the table gives 0 otherwise,
        // and that is not checked.
        if (c.restart) {
            EXPECT_EQ(decision.quickRestarts, c.quickRestarts) << c.what;
        }
    }
}

}  // namespace
}  // namespace kestrune
