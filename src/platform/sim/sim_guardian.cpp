// The simulated guardian.
#include "platform/sim/sim_guardian.h"

namespace kestrune::sim {

bool SimGuardian::Arm() {
    // Arming while one waits counts no new start, and succeeds even when starts are set to fail.
    if (waiting_) return true;
    if (failStarts_) return false;
    waiting_ = true;
    ++starts_;
    return true;
}

GuardianDecision SimGuardian::ProgramDied(long long livedMs) {
    // With nothing waiting, the default decision comes back.
    if (!waiting_) return {};
    waiting_ = false;
    return GuardianDecides({true, GuardianSaw::EndUnsaid, livedMs, quickRestarts_});
}

}  // namespace kestrune::sim
