/*
 * Builds the main window's design as plain data: the form's properties, its controls and timers in
 * order, and the popup menu's items.
 */
#include "lock/frm_trap_design.h"

#include "platform/control_designs.h"

namespace kestrune {

namespace {

// Looks every few seconds whether the person has been away long enough:
// a free program stays as cheap as an idle one.
constexpr int kIdleCheckMs = 5000;

}  // namespace

FormDesign FrmTrapDesign() {
    FormDesign form;
    form.name = "frmTrap";
    // Sizes are in twips, so at 96 DPI this 6045 by 1155 client area comes to about 403 by 77
    // pixels.
    form.clientWidth = 6045;
    form.clientHeight = 1155;
    form.showInTaskbar = true;
    form.hasIcon = true;
    form.startPosition = StartPosition::CenterScreen;
    form.popupMenuName = "mnuFile";

    // Command3 alone is created disabled, because the pointer can be freed only after Command2
    // traps it, and Command2_Click is what enables it.
    form.controls = {
        ControlDesign{ControlKind::Frame, "Frame1", "", 30, -60, 5970, 1140},
        Button("Command1", "E&xit", 412, 195, 960, 345, 4),
        Button("Command2", "&Trap Mouse", 1552, 195, 1140, 345, 3),
        Button("Command3", "&Free Mouse", 2857, 195, 1140, 345, 2, false),
        Button("Command4", "Change &Password", 4132, 195, 1500, 345, 1),
        CheckBox("chkLoadWithWin", "Start when Windows Loads", 176, 675, 2250, 195, 5),
        OptionButton("optHide", "Hide on startup", 2509, 675, 1380, 195, 6),
        OptionButton("optTrapOnStart", "Trap Mouse on startup", 3964, 675, 1905, 195, 7),
        Button("cmdHide", "Hide", 5355, 900, 570, 255, 0),
        InProcessTextBox("Text1", 690, 930, 150, 285),  // mirrors the plain password
        Timer("tmrOnTop", 1, false),
        Timer("Timer1", 1, false),
        Timer("Timer2", 1, true),
        Timer("tmrIdle", kIdleCheckMs, false),
        MenuItem("mnuShow", "&Show"),
        MenuItem("mnuHide", "&Hide"),
        MenuItem("mnuSplit", "-"),
        MenuItem("mnuTrap", "&Trap Mouse"),
        MenuItem("mnuOptions", "&Options..."),
        MenuItem("mnuSplit2", "-"),
        MenuItem("mnuExit", "E&xit"),
    };
    // The design is returned by value, and FrmTrap's constructor hands a fresh copy to ProgramForm
    // for each main window.
    return form;
}

}  // namespace kestrune
