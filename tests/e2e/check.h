// One line per check: "PASS name" or "FAIL name: detail". The walk script
// counts them.
#pragma once

#include <string>

namespace e2e {

bool Check(bool passed, const std::string& name, const std::string& detail = "");
int FailureCount();

}  // namespace e2e
