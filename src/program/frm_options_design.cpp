// The Options dialog as designed, laid out in rows.
#include "program/frm_options_design.h"

#include "forms/control_designs.h"

namespace kestrune {

namespace {

// The rows, in twips from the top: the centres of a row's controls line up.
constexpr int kHotKeyRow = 180;
constexpr int kChordRow = 540;
constexpr int kIdleRow = 1035;
constexpr int kButtonRow = 1500;
constexpr int kTextBoxHeight = 285;
constexpr int kCheckHeight = 255;
constexpr int kLabelHeight = 195;

ControlDesign Check(const std::string& name, const std::string& caption, int left, int top,
                    int width, int tabIndex) {
    return CheckBox(name, caption, left, top, width, kCheckHeight, tabIndex);
}

// A label stands just before the box it names, so its mnemonic reaches that box.
ControlDesign RowLabel(const std::string& name, const std::string& caption, int left, int rowTop,
                       int width) {
    return Label(name, caption, left, rowTop + (kTextBoxHeight - kLabelHeight) / 2, width,
                 kLabelHeight);
}

ControlDesign Box(const std::string& name, int left, int rowTop, int width, int maxLength,
                  int tabIndex) {
    return TextBox(name, left, rowTop, width, kTextBoxHeight, maxLength, tabIndex);
}

ControlDesign RowButton(const std::string& name, const std::string& caption, int left,
                        int tabIndex) {
    return Button(name, caption, left, kButtonRow, 1035, 375, tabIndex);
}

}  // namespace

FormDesign FrmOptionsDesign(const std::string& lacked) {
    FormDesign form;
    form.name = "frmOptions";
    form.clientWidth = 5100;
    form.clientHeight = 2055;
    // Opened from the tray, often while the main window is hidden.
    form.startPosition = StartPosition::CenterScreen;

    constexpr int chordTop = kChordRow + (kTextBoxHeight - kCheckHeight) / 2;
    ControlDesign okay = RowButton("cmdOkay", "Okay", 2790, 6);
    okay.isDefault = true;
    ControlDesign cancel = RowButton("cmdCancel", "Cancel", 3930, 7);
    cancel.isCancel = true;

    form.controls = {
        Check("chkHotKey", "Trap Mouse with the &hotkey:", 180, kHotKeyRow, 2700, 0),
        Check("chkCtrl", "&Ctrl", 420, chordTop, 720, 1),
        Check("chkAlt", "A&lt", 1200, chordTop, 660, 2),
        Check("chkShift", "&Shift", 1920, chordTop, 780, 3),
        RowLabel("lblKey", "&Key:", 2820, kChordRow, 540),
        Box("txtKey", 3420, kChordRow, 660, 3, 4),
        RowLabel("lblIdle", "Trap Mouse &after", 180, kIdleRow, 1440),
        Box("txtIdle", 1680, kIdleRow, 540, 3, 5),
        RowLabel("lblMinutes", "minutes without input (0: never)", 2310, kIdleRow, 2640),
        // Wraps, and grows down where the desktop lacks a quick trap.
        Label("lblLacked", lacked, 180, kButtonRow, 2520, 375),
        okay,
        cancel,
    };
    return form;
}

}  // namespace kestrune
