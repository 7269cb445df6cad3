// The change-password dialog as designed.
#pragma once

#include "forms/form.h"

namespace kestrune {

// Every control of the dialog, in design order, and the one place each name
// is written (forms/control_designs.h tells how the list is read); the
// password boxes stand in one column (PasswordColumnBox). Positions and sizes
// are in twips.
#define KESTRUNE_FRM_CHANGE_PASS_CONTROLS(X)                                                \
    X(imgKey, Picture, 90, 90, 480, 480)                                                    \
    X(lblOld, Label, "Old Password:", 780, 210, 1020, 240)                                  \
    X(txtOld, PasswordColumnBox, 135, 0)                                                    \
    X(lblNew, Label, "New Password:", 675, 585, 1110, 255)                                  \
    X(txtNew, PasswordColumnBox, 525, 1)                                                    \
    X(lblConfirm, Label, "Confirm New Password:", 120, 960, 1680, 165)                      \
    X(txtNewConfirm, PasswordColumnBox, 915, 2)                                             \
    X(lblEnglishOnly, CenteredLabel, "Passwords MUST be in English!", 735, 1275, 2295, 195) \
    X(cmdOkay, DefaultButton, "Okay", 1530, 1560, 1035, 375, 3)                             \
    X(cmdCancel, CancelButton, "Cancel", 2670, 1560, 1035, 375, 4)                          \
    X(tmrOnTop, Timer, 1, false)                                                            \
    /* off until a wrong guess; each wait sets its interval (lock/guess_delay.h) */         \
    X(tmrWait, Timer, 0, false)

FormDesign FrmChangePassDesign();

}  // namespace kestrune
