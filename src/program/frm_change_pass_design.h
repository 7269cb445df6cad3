// The change-password dialog as designed.
#pragma once

#include "forms/form.h"

namespace kestrune {

FormDesign FrmChangePassDesign();

}  // namespace kestrune
