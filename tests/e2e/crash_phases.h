// Kestrune killed while trapped, as a fault or another program would end
// it: the copy the guardian brings back holds the pointer again, and the
// owner's password frees it.
#pragma once

#include <string>

namespace e2e {

// Runs the named phase; false when there is no such phase.
bool RunCrashPhase(const std::string& name);

}  // namespace e2e
