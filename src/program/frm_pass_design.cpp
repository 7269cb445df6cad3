// The password prompt's design table, made from its list of controls.
#include "program/frm_pass_design.h"

#include "forms/control_designs.h"
#include "protect/settings.h"

namespace kestrune {

FormDesign FrmPassDesign() {
    FormDesign form;
    form.name = "frmPass";
    form.clientWidth = 2385;
    form.clientHeight = 1245;
    form.startPosition = StartPosition::CenterOwner;
    form.controls = {KESTRUNE_FRM_PASS_CONTROLS(KESTRUNE_CONTROL_DESIGN)};
    return form;
}

}  // namespace kestrune
