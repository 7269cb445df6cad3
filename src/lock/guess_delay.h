// Guessing the password takes time. After a wrong password the dialog that
// asked for it takes no new entry for a while, longer the more wrong ones
// came in a row, so a device that types guesses gets through a few hundred
// an hour, not a few hundred a second. The prompt and the change-password
// dialog's old password count alike: either one tells a right guess.
#pragma once

#include "forms/control.h"

namespace kestrune {

// How long to wait after the n-th wrong password in a row: a second after
// each of the first three, then twice as long each time, at most 30 s.
int GuessWaitMs(int wrongInARow);

// What the dialogs keep between their showings, in memory only: closing and
// reopening one neither clears the count nor cuts a wait short.
struct GuessTally {
    int wrongInARow = 0;
    bool waiting = false;
};

// Disables okay until waitTimer ends the wait the tally is due.
void StartGuessWait(GuessTally& tally, Control& okay, Control& waitTimer);
void EndGuessWait(GuessTally& tally, Control& okay, Control& waitTimer);

}  // namespace kestrune
