// The change-password dialog as designed.
#pragma once

#include "platform/form.h"

namespace kestrune {

FormDesign FrmChangePassDesign();

}  // namespace kestrune
