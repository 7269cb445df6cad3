// The Options dialog as designed.
#pragma once

#include <string>

#include "forms/form.h"

namespace kestrune {

// lacked: what Options says the desktop lacks (QuickTrapsLackedText), laid
// out with the rest; empty on a desktop that has both quick traps.
FormDesign FrmOptionsDesign(const std::string& lacked = "");

}  // namespace kestrune
