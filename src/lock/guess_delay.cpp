// How long the password prompt waits after each wrong guess.
#include "lock/guess_delay.h"

#include <algorithm>

namespace kestrune {

int GuessWaitMs(int wrongInARow) {
    constexpr int kFirstMs = 1000;
    constexpr int kLongestMs = 30000;
    constexpr int kAtFirst = 3;  // wrong entries in a row that wait kFirstMs each
    if (wrongInARow <= 0) return 0;
    const int doublings =
        std::min(std::max(wrongInARow - kAtFirst, 0), 5);  // 2^5 s already passes the cap
    return std::min(kFirstMs << doublings, kLongestMs);
}

void StartGuessWait(GuessTally& tally, Control& okay, Control& waitTimer) {
    tally.waiting = true;
    okay.SetEnabled(false);
    waitTimer.SetInterval(GuessWaitMs(tally.wrongInARow));
    waitTimer.SetEnabled(true);
}

void EndGuessWait(GuessTally& tally, Control& okay, Control& waitTimer) {
    waitTimer.SetEnabled(false);
    tally.waiting = false;
    okay.SetEnabled(true);
}

}  // namespace kestrune
