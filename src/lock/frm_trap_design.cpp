#include "lock/frm_trap_design.h"

namespace kestrune {

namespace {

ControlDesign Button(const std::string& name, const std::string& caption, int left, int top, int width,
                     int height, int tabIndex, bool enabled = true) {
    ControlDesign design{ControlKind::Button, name, caption, left, top, width, height};
    design.tabIndex = tabIndex;
    design.enabled = enabled;
    return design;
}

ControlDesign Choice(ControlKind kind, const std::string& name, const std::string& caption, int left,
                     int top, int width, int height, int tabIndex) {
    ControlDesign design{kind, name, caption, left, top, width, height};
    design.tabIndex = tabIndex;
    return design;
}

ControlDesign Timer(const std::string& name, bool enabled) {
    ControlDesign design{ControlKind::Timer, name, ""};
    design.interval = 1;
    design.enabled = enabled;
    return design;
}

// Looks every few seconds whether the person has been away long enough:
// a free program stays as cheap as an idle one.
ControlDesign IdleTimer() {
    ControlDesign design{ControlKind::Timer, "tmrIdle", ""};
    design.interval = 5000;
    design.enabled = false;
    return design;
}

ControlDesign MenuItem(const std::string& name, const std::string& caption) {
    return ControlDesign{ControlKind::MenuItem, name, caption};
}

}  // namespace

FormDesign FrmTrapDesign() {
    FormDesign form;
    form.name = "frmTrap";
    form.clientWidth = 6045;
    form.clientHeight = 1155;
    form.showInTaskbar = true;
    form.hasIcon = true;
    form.startPosition = StartPosition::CenterScreen;
    form.popupMenuName = "mnuFile";

    ControlDesign frame{ControlKind::Frame, "Frame1", "", 30, -60, 5970, 1140};
    ControlDesign text1{ControlKind::TextBox, "Text1", "", 690, 930, 150, 285};
    text1.visible = false;
    text1.inProcessOnly = true;  // mirrors the plain password

    form.controls = {
        frame,
        Button("Command1", "E&xit", 412, 195, 960, 345, 4),
        Button("Command2", "&Trap Mouse", 1552, 195, 1140, 345, 3),
        Button("Command3", "&Free Mouse", 2857, 195, 1140, 345, 2, false),
        Button("Command4", "Change &Password", 4132, 195, 1500, 345, 1),
        Choice(ControlKind::CheckBox, "chkLoadWithWin", "Start when Windows Loads", 176, 675, 2250, 195, 5),
        Choice(ControlKind::OptionButton, "optHide", "Hide on startup", 2509, 675, 1380, 195, 6),
        Choice(ControlKind::OptionButton, "optTrapOnStart", "Trap Mouse on startup", 3964, 675, 1905, 195, 7),
        Button("cmdHide", "Hide", 5355, 900, 570, 255, 0),
        text1,
        Timer("tmrOnTop", false),
        Timer("Timer1", false),
        Timer("Timer2", true),
        IdleTimer(),
        MenuItem("mnuShow", "&Show"),
        MenuItem("mnuHide", "&Hide"),
        MenuItem("mnuSplit", "-"),
        MenuItem("mnuTrap", "&Trap Mouse"),
        MenuItem("mnuOptions", "&Options..."),
        MenuItem("mnuSplit2", "-"),
        MenuItem("mnuExit", "E&xit"),
    };
    return form;
}

}  // namespace kestrune
