// The Options dialog's design table, made from its list of controls and
// laid out in rows.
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
constexpr int kButtonWidth = 1035;
constexpr int kButtonHeight = 375;
// The chord's check boxes, in line with the key's box beside them.
constexpr int kChordCheckTop = kChordRow + (kTextBoxHeight - kCheckHeight) / 2;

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

}  // namespace

FormDesign FrmOptionsDesign(const std::string& lacked) {
    FormDesign form;
    form.name = "frmOptions";
    form.clientWidth = 5100;
    form.clientHeight = 2055;
    // Opened from the tray, often while the main window is hidden.
    form.startPosition = StartPosition::CenterScreen;
    form.controls = {KESTRUNE_FRM_OPTIONS_CONTROLS(KESTRUNE_CONTROL_DESIGN)};
    return form;
}

}  // namespace kestrune
