// Walk phases for the trap while Kestrune itself has the foreground.
#pragma once

#include <string>

namespace e2e {

void CalmTrap();

}  // namespace e2e
