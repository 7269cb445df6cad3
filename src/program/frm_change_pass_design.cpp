// The change-password dialog's design table, made from its list of controls.
#include "program/frm_change_pass_design.h"

#include "forms/control_designs.h"
#include "protect/settings.h"

namespace kestrune {

namespace {

// Every password box gets the same left edge (1845), width (1740), height (285) and
// kPasswordMaxLength, so the three boxes line up in one column; only their top and tab order
// differ, e.g. 135, 525 and 915.
ControlDesign PasswordColumnBox(const std::string& name, int top, int tabIndex) {
    return PasswordBox(name, 1845, top, 1740, 285, kPasswordMaxLength, tabIndex);
}

// A plain Label with centered set.
ControlDesign CenteredLabel(const std::string& name, const std::string& caption, int left, int top,
                            int width, int height) {
    ControlDesign design = Label(name, caption, left, top, width, height);
    design.centered = true;
    return design;
}

}  // namespace

FormDesign FrmChangePassDesign() {
    FormDesign form;
    form.name = "frmChangePass";
    form.clientWidth = 3750;
    form.clientHeight = 1965;
    form.startPosition = StartPosition::CenterOwner;
    // Expanding the list with KESTRUNE_CONTROL_DESIGN makes the design order the list's order.
    form.controls = {KESTRUNE_FRM_CHANGE_PASS_CONTROLS(KESTRUNE_CONTROL_DESIGN)};
    return form;
}

}  // namespace kestrune
