// The main window as designed: its frame, buttons, options, hidden text box,
// timers and the notification-area popup menu.
#pragma once

#include "platform/form.h"

namespace kestrune {

FormDesign FrmTrapDesign();

}  // namespace kestrune
