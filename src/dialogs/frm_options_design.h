// The Options dialog as designed.
#pragma once

#include "platform/form.h"

namespace kestrune {

FormDesign FrmOptionsDesign();

}  // namespace kestrune
