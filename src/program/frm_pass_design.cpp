// The password prompt as designed.
#include "program/frm_pass_design.h"

#include "forms/control_designs.h"
#include "lock/guess_delay.h"
#include "protect/settings.h"

namespace kestrune {

FormDesign FrmPassDesign() {
    FormDesign form;
    form.name = "frmPass";
    form.clientWidth = 2385;
    form.clientHeight = 1245;
    form.startPosition = StartPosition::CenterOwner;

    ControlDesign text = TextBox("txtPassword", 60, 420, 2280, 285, kPasswordMaxLength, 0);
    text.passwordChar = '*';
    ControlDesign okay = Button("cmdOkay", "Okay", 165, 810, 1005, 360, 1);
    okay.isDefault = true;
    ControlDesign cancel = Button("cmdCancel", "Cancel", 1245, 810, 1005, 360, 2);
    cancel.isCancel = true;

    form.controls = {
        Label("lblPrompt", "Enter your password:", 60, 135, 1485, 255),
        text,
        okay,
        cancel,
        Timer("tmrOnTop", 1, false),
        GuessWaitTimerDesign(),
    };
    return form;
}

}  // namespace kestrune
