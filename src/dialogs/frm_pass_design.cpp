/*
 * Builds the password prompt's design as data: a label, one masked box limited to
 * kPasswordMaxLength, Okay clicked by Enter and Cancel by Esc in tab order 0 to 2, a disabled 1 ms
 * timer and the shared guess-wait timer. The form centres on its owner, and sizes are in twips.
 */
#include "dialogs/frm_pass_design.h"

#include "lock/guess_delay.h"
#include "protect/settings.h"

namespace kestrune {

FormDesign FrmPassDesign() {
    FormDesign form;
    form.name = "frmPass";
    form.clientWidth = 2385;
    form.clientHeight = 1245;
    form.startPosition = StartPosition::CenterOwner;

    ControlDesign label{ControlKind::Label, "Label1", "Enter your password:", 60, 135, 1485, 255};
    ControlDesign text{ControlKind::TextBox, "Text1", "", 60, 420, 2280, 285};
    text.tabIndex = 0;
    text.passwordChar = '*';
    text.maxLength = kPasswordMaxLength;
    ControlDesign okay{ControlKind::Button, "cmdOkay", "Okay", 165, 810, 1005, 360};
    okay.tabIndex = 1;
    okay.isDefault = true;
    ControlDesign cancel{ControlKind::Button, "Command1", "Cancel", 1245, 810, 1005, 360};
    cancel.tabIndex = 2;
    cancel.isCancel = true;
    ControlDesign timer{ControlKind::Timer, "tmrOnTop", ""};
    timer.interval = 1;
    timer.enabled = false;

    form.controls = {label, text, okay, cancel, timer, GuessWaitTimerDesign()};
    return form;
}

}  // namespace kestrune
