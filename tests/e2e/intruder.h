// The intruder's routes out of a trap (intruder.cpp).
#pragma once

#include <string>

namespace e2e {

// Runs the named intruder phase; false when there is no such phase.
bool RunIntruderPhase(const std::string& name);

}  // namespace e2e
