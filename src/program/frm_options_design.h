// The Options dialog as designed.
#pragma once

#include "forms/form.h"

namespace kestrune {

FormDesign FrmOptionsDesign();

}  // namespace kestrune
