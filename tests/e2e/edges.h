// Phases of the walk at the program's edges.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace e2e {

void AddEdgePhases(std::map<std::string, std::function<void()>>& phases);

}  // namespace e2e
