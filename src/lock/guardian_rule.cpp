// What the guardian is told, and what it does when the program ends.
#include "lock/guardian_rule.h"

namespace kestrune {

GuardianWord GuardianWordOn(LockMode before, LockMode after, bool sessionEnding) {
    if (before == after) return GuardianWord::None;
    if (after == LockMode::Trapped) return GuardianWord::Arm;
    if (before != LockMode::Trapped) return GuardianWord::None;
    if (after == LockMode::Free) return GuardianWord::Disarm;
    return sessionEnding ? GuardianWord::Disarm : GuardianWord::None;
}

GuardianDecision GuardianDecides(const GuardianView& view) {
    if (!view.heldProgram || view.saw == GuardianSaw::MeantEnd) return {};
    const int quick = view.livedMs < kQuickDeathMs ? view.quickRestartsBefore + 1 : 0;
    if (quick > kMaxQuickRestarts) return {};
    return {true, quick};
}

}  // namespace kestrune
