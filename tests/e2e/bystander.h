// Another program behind the trapped Kestrune, which must get nothing
// (bystander.cpp; the program itself is bystander_main.cpp).
#pragma once

#include <string>
#include <vector>

namespace e2e {

// Runs the named bystander phase; false when there is no such phase.
bool RunBystanderPhase(const std::string& name, const std::vector<std::string>& arguments);

}  // namespace e2e
