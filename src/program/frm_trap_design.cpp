// The main window's design table, made from its list of controls.
#include "program/frm_trap_design.h"

#include "forms/control_designs.h"

namespace kestrune {

FormDesign FrmTrapDesign(const Wording& words) {
    FormDesign form;
    form.name = "frmTrap";
    form.clientWidth = 6045;
    form.clientHeight = 1155;
    form.showInTaskbar = true;
    form.hasIcon = true;
    form.startPosition = StartPosition::CenterScreen;
    form.popupMenuName = "mnuFile";
    // The bottom row, left of Hide, under the check boxes.
    form.noticeLine = {176, 900, 5055, 255};

    form.controls = {KESTRUNE_FRM_TRAP_CONTROLS(KESTRUNE_CONTROL_DESIGN)};
    return form;
}

}  // namespace kestrune
