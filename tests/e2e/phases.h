// The steps of the walk through the real program, each run as its own
// invocation of the driver so the walk script can look from outside between them.
#pragma once

#include <string>
#include <vector>

namespace e2e {

// Runs the named phase; false when there is no such phase.
bool RunPhase(const std::string& name, const std::vector<std::string>& arguments);

}  // namespace e2e
