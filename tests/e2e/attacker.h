// Another program's attacks on a trapped Kestrune (attacker.cpp).
#pragma once

#include <string>

namespace e2e {

// Runs the named attacker phase; false when there is no such phase.
bool RunAttackerPhase(const std::string& name);

}  // namespace e2e
