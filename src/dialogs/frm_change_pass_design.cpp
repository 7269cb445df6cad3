/*
 * Builds the change-password dialog's design as data: a masked box and a label for each of the
 * old, new and confirmed password, a centred warning label, Okay and Cancel, a hidden in-process
 * box, a disabled 1 ms timer and the shared guess-wait timer. Local builders fix what the three
 * boxes and the two buttons share, so only names, rows and tab order differ. Sizes are in twips,
 * and the form centres on its owner. The tab order runs old, new, confirm, Okay, Cancel, from 0 to
 * 4.
 */
#include "dialogs/frm_change_pass_design.h"

#include "lock/guess_delay.h"
#include "protect/settings.h"

namespace kestrune {

namespace {

ControlDesign Label(const std::string& name, const std::string& caption, int left, int top, int width, int height) {
    return ControlDesign{ControlKind::Label, name, caption, left, top, width, height};
}

ControlDesign PasswordBox(const std::string& name, int top, int tabIndex) {
    // Every password box sits at left 1845, 1740 twips wide, and is cut to kPasswordMaxLength.
    ControlDesign design{ControlKind::TextBox, name, "", 1845, top, 1740, 285};
    design.passwordChar = '*';
    design.maxLength = kPasswordMaxLength;
    design.tabIndex = tabIndex;
    return design;
}

ControlDesign Button(const std::string& name, const std::string& caption, int left, int tabIndex) {
    // Both buttons share the row at top 1560 and a size of 1035 by 375; only left and tab index
    // differ.
    ControlDesign design{ControlKind::Button, name, caption, left, 1560, 1035, 375};
    design.tabIndex = tabIndex;
    return design;
}

}  // namespace

FormDesign FrmChangePassDesign() {
    FormDesign form;
    form.name = "frmChangePass";
    form.clientWidth = 3750;
    form.clientHeight = 1965;
    form.startPosition = StartPosition::CenterOwner;

    ControlDesign warning = Label("Label4", "Passwords MUST be in English!", 735, 1275, 2295, 195);
    warning.centered = true;
    ControlDesign okay = Button("Command1", "Okay", 1530, 3);
    okay.isDefault = true;
    ControlDesign cancel = Button("Command2", "Cancel", 2670, 4);
    cancel.isCancel = true;
    ControlDesign text1{ControlKind::TextBox, "Text1", "", 165, 1605, 1215, 285};
    text1.visible = false;
    text1.inProcessOnly = true;  // holds the new password while it is enciphered
    ControlDesign timer{ControlKind::Timer, "tmrOnTop", ""};
    // The timer is designed off, so its 1 ms interval matters only once the dialog's code enables
    // it.
    timer.interval = 1;
    timer.enabled = false;

    form.controls = {
        ControlDesign{ControlKind::Picture, "Image1", "", 90, 90, 480, 480},
        Label("Label1", "Old Password:", 780, 210, 1020, 240),
        PasswordBox("txtOld", 135, 0),
        Label("Label2", "New Password:", 675, 585, 1110, 255),
        PasswordBox("txtNew", 525, 1),
        Label("Label3", "Confirm New Password:", 120, 960, 1680, 165),
        PasswordBox("txtNewConfirm", 915, 2),
        warning,
        okay,
        cancel,
        text1,
        timer,
        GuessWaitTimerDesign(),
    };
    return form;
}

}  // namespace kestrune
