// The password prompt as designed.
#pragma once

#include "forms/form.h"

namespace kestrune {

// Every control of the prompt, in design order, and the one place each name
// is written (forms/control_designs.h tells how the list is read). Positions
// and sizes are in twips.
#define KESTRUNE_FRM_PASS_CONTROLS(X)                                               \
    X(lblPrompt, Label, "Enter your password:", 60, 135, 1485, 255)                 \
    X(txtPassword, PasswordBox, 60, 420, 2280, 285, kPasswordMaxLength, 0)          \
    X(cmdOkay, DefaultButton, "Okay", 165, 810, 1005, 360, 1)                       \
    X(cmdCancel, CancelButton, "Cancel", 1245, 810, 1005, 360, 2)                   \
    X(tmrOnTop, Timer, 1, false)                                                    \
    /* off until a wrong guess; each wait sets its interval (lock/guess_delay.h) */ \
    X(tmrWait, Timer, 0, false)

FormDesign FrmPassDesign();

}  // namespace kestrune
