// The guardian on Linux. A trap starts the program's own file again as
//   kestrune --guard <restarts> <fd>
// a child of a short-lived child, so that it is no one's to wait for and
// lives on when the program dies. It holds one end of a socket pair, the
// program the other: a 'D' (the end is meant) stands it down; the end of
// the stream without it means the program is gone, and the guardian then
// goes on as the program, trapped at once, on the same display with the same
// environment: with its file already loaded, that is sooner than a new
// process. Before it runs, every other descriptor is closed: it holds no X
// connection, no lock and no settings, and the password never was in its
// memory.
#pragma once

#include "lock/guardian_rule.h"
#include "lock/start_request.h"
#include "platform/guardian.h"

namespace kestrune::posix {

class ForkGuardian : public Guardian {
public:
    // quickRestarts: as this copy was started with, handed on to its guardian.
    explicit ForkGuardian(int quickRestarts) : quickRestarts_(quickRestarts) {}
    // Lets go of its end without a word: a guardian still armed brings the
    // program back, as the end was not meant.
    ~ForkGuardian() override;
    ForkGuardian(const ForkGuardian&) = delete;
    ForkGuardian& operator=(const ForkGuardian&) = delete;

    // True once the guardian's process runs the program's file.
    bool Arm() override;
    void Disarm() override;

private:
    int quickRestarts_;
    int end_ = -1;  // the program's end of the pair while a guardian waits
};

// Started through /proc/self/exe, the guardian would be listed as "exe":
// it names itself as the program is named.
void NameProcessKestrune();

// The guardian's wait, run by main for --guard before anything else: waits
// on the descriptor, lets go of it, and decides whether this process goes
// on as the program, trapped.
GuardianDecision WaitAsGuardian(const StartOptions& options);

}  // namespace kestrune::posix
