// Where the program runs from.
#pragma once

#include <string>

namespace kestrune {

// The full path of the running executable, whatever its file is named;
// empty when Windows cannot tell.
std::string ExecutablePath();

}  // namespace kestrune
