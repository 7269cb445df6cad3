// The trapped program on a desk of several monitors, looked at from outside.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace e2e {

void AddMonitorPhases(std::map<std::string, std::function<void()>>& phases,
                      const std::vector<std::string>& arguments);

}  // namespace e2e
