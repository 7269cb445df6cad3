// The password prompt as designed.
#pragma once

#include "platform/form.h"

namespace kestrune {

FormDesign FrmPassDesign();

}  // namespace kestrune
