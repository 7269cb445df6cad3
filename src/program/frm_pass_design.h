// The password prompt as designed.
#pragma once

#include "forms/form.h"

namespace kestrune {

FormDesign FrmPassDesign();

}  // namespace kestrune
