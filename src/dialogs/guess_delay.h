// Guessing the password takes time. After a wrong password the prompt takes
// no new entry for a while, longer the more wrong ones came in a row, so a
// device that types guesses gets through a few hundred an hour, not a
// few hundred a second.
#pragma once

namespace kestrune {

// How long the prompt waits after the n-th wrong password in a row: a second
// after each of the first three, then twice as long each time, at most 30 s.
int GuessWaitMs(int wrongInARow);

// What the prompt keeps between its showings, in memory only: closing and
// reopening it neither clears the count nor cuts a wait short.
struct GuessTally {
    int wrongInARow = 0;
    bool waiting = false;
};

}  // namespace kestrune
