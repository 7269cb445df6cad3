// The guardian on the simulated desk: whether one waits on the program, and
// what it does when a test ends the program's process, by the same rule the
// real guardians follow.
#pragma once

#include "lock/guardian_rule.h"
#include "platform/guardian.h"

namespace kestrune::sim {

class SimGuardian : public Guardian {
public:
    bool Arm() override;
    void Disarm() override { waiting_ = false; }

    // For tests: a guardian waits on the program.
    bool Waiting() const { return waiting_; }
    // How many guardians the program has started.
    int Starts() const { return starts_; }
    // No guardian can be started, as when the system has no room for a process.
    void FailStarts(bool fail) { failStarts_ = fail; }
    // The program's process ended without a word, livedMs after the guardian
    // started: what the guardian, if one waits, does. Nothing waits after it.
    GuardianDecision ProgramDied(long long livedMs);
    // The restarts in a row that led to this copy, as its command line says.
    void SetQuickRestarts(int count) { quickRestarts_ = count; }

private:
    bool waiting_ = false;
    bool failStarts_ = false;
    int starts_ = 0;
    int quickRestarts_ = 0;
};

}  // namespace kestrune::sim
