// A crash must not free the pointer. While the pointer is trapped a second
// process, the guardian, waits on the program. It holds no secret (no
// password, no settings), only the means to see the program end and to be
// told that an end is meant. When the program ends while trapped without
// having said so first (killed, crashed), the guardian starts it again,
// trapped at once; the new copy reads the password from the stored settings
// as every start does, so the owner frees it as before. Ends that are meant
// (the right password, the session's end) are said first and bring nothing
// back. A copy that keeps dying soon after it was brought back is not
// brought back for ever: after a few quick deaths in a row the guardian
// stands down, so a fault that kills every new copy cannot hold the owner's
// pointer for good.
#pragma once

#include "lock/lock_state.h"

namespace kestrune {

// What the program tells its guardian as the lock changes.
enum class GuardianWord { None, Arm, Disarm };
// A trap starts a guardian; freeing with the password, and the end of the
// session, stand it down. The program ending otherwise while trapped says
// nothing: the guardian then brings it back.
GuardianWord GuardianWordOn(LockMode before, LockMode after, bool sessionEnding);

// How the guardian saw its wait end.
enum class GuardianSaw {
    MeantEnd,    // the program said its end is meant
    EndUnsaid,   // the program is gone and said nothing
    CannotTell,  // the wait itself failed: the program may be gone
};

struct GuardianView {
    bool heldProgram = false;  // the guardian could watch the program from its start
    GuardianSaw saw = GuardianSaw::CannotTell;
    long long livedMs = 0;        // from the guardian's start to the end it saw
    int quickRestartsBefore = 0;  // restarts in a row before this copy, each soon dead
};

struct GuardianDecision {
    bool restartTrapped = false;
    int quickRestarts = 0;  // handed on to the new copy, and by it to its guardian
};

// A copy dead within this time of its guardian's start died quickly.
inline constexpr long long kQuickDeathMs = 10000;
// Quick deaths in a row after which nothing is brought back.
inline constexpr int kMaxQuickRestarts = 3;

// A wait that failed counts as an end: if the program still runs, the copy
// started finds it there and ends, so restarting is never worse than not.
// A guardian that could not watch the program from its start (started by
// hand, or with handles that are no program's) has nothing to bring back.
GuardianDecision GuardianDecides(const GuardianView& view);

}  // namespace kestrune
