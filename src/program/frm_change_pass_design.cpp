// The change-password dialog as designed: its labels, three password boxes,
// buttons and timers.
#include "program/frm_change_pass_design.h"

#include "forms/control_designs.h"
#include "lock/guess_delay.h"
#include "protect/settings.h"

namespace kestrune {

namespace {

ControlDesign PasswordBox(const std::string& name, int top, int tabIndex) {
    ControlDesign design = TextBox(name, 1845, top, 1740, 285, kPasswordMaxLength, tabIndex);
    design.passwordChar = '*';
    return design;
}

ControlDesign RowButton(const std::string& name, const std::string& caption, int left,
                        int tabIndex) {
    return Button(name, caption, left, 1560, 1035, 375, tabIndex);
}

}  // namespace

FormDesign FrmChangePassDesign() {
    FormDesign form;
    form.name = "frmChangePass";
    form.clientWidth = 3750;
    form.clientHeight = 1965;
    form.startPosition = StartPosition::CenterOwner;

    ControlDesign warning =
        Label("lblEnglishOnly", "Passwords MUST be in English!", 735, 1275, 2295, 195);
    warning.centered = true;
    ControlDesign okay = RowButton("cmdOkay", "Okay", 1530, 3);
    okay.isDefault = true;
    ControlDesign cancel = RowButton("cmdCancel", "Cancel", 2670, 4);
    cancel.isCancel = true;

    form.controls = {
        ControlDesign{ControlKind::Picture, "imgKey", "", 90, 90, 480, 480},
        Label("lblOld", "Old Password:", 780, 210, 1020, 240),
        PasswordBox("txtOld", 135, 0),
        Label("lblNew", "New Password:", 675, 585, 1110, 255),
        PasswordBox("txtNew", 525, 1),
        Label("lblConfirm", "Confirm New Password:", 120, 960, 1680, 165),
        PasswordBox("txtNewConfirm", 915, 2),
        warning,
        okay,
        cancel,
        Timer("tmrOnTop", 1, false),
        GuessWaitTimerDesign(),
    };
    return form;
}

}  // namespace kestrune
