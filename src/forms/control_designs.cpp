// The one-line builders of the design tables.
#include "forms/control_designs.h"

namespace kestrune {

namespace {

// The shared core of every builder whose control can take the focus: it fills kind, name, caption
// and geometry and then sets the tab index, while the other fields keep ControlDesign's defaults.
ControlDesign Focusable(ControlKind kind, const std::string& name, const std::string& caption,
                        int left, int top, int width, int height, int tabIndex) {
    ControlDesign design{kind, name, caption, left, top, width, height};
    design.tabIndex = tabIndex;
    return design;
}

}  // namespace

// Only the plain button takes enabled; DefaultButton and CancelButton call it without that
// argument, so they get its default of true.
ControlDesign Button(const std::string& name, const std::string& caption, int left, int top,
                     int width, int height, int tabIndex, bool enabled) {
    ControlDesign design =
        Focusable(ControlKind::Button, name, caption, left, top, width, height, tabIndex);
    design.enabled = enabled;
    return design;
}

ControlDesign DefaultButton(const std::string& name, const std::string& caption, int left, int top,
                            int width, int height, int tabIndex) {
    // A default button is always an enabled button with isDefault added.
    ControlDesign design = Button(name, caption, left, top, width, height, tabIndex);
    design.isDefault = true;
    return design;
}

ControlDesign CancelButton(const std::string& name, const std::string& caption, int left, int top,
                           int width, int height, int tabIndex) {
    // Likewise, a cancel button is an enabled button with isCancel added.
    ControlDesign design = Button(name, caption, left, top, width, height, tabIndex);
    design.isCancel = true;
    return design;
}

ControlDesign CheckBox(const std::string& name, const std::string& caption, int left, int top,
                       int width, int height, int tabIndex) {
    return Focusable(ControlKind::CheckBox, name, caption, left, top, width, height, tabIndex);
}

ControlDesign OptionButton(const std::string& name, const std::string& caption, int left, int top,
                           int width, int height, int tabIndex) {
    return Focusable(ControlKind::OptionButton, name, caption, left, top, width, height, tabIndex);
}

// Labels are built from the aggregate directly and keep tabIndex -1, so they take no focus.
ControlDesign Label(const std::string& name, const std::string& caption, int left, int top,
                    int width, int height) {
    return ControlDesign{ControlKind::Label, name, caption, left, top, width, height};
}

// The caption is passed empty, so the box starts with no text; Control::SetText later cuts text
// from code to maxLength.
ControlDesign TextBox(const std::string& name, int left, int top, int width, int height,
                      int maxLength, int tabIndex) {
    ControlDesign design =
        Focusable(ControlKind::TextBox, name, "", left, top, width, height, tabIndex);
    design.maxLength = maxLength;
    return design;
}

ControlDesign PasswordBox(const std::string& name, int left, int top, int width, int height,
                          int maxLength, int tabIndex) {
    // The added password character, being non-zero, is what makes the Control keep this box's text
    // as a SecretText.
    ControlDesign design = TextBox(name, left, top, width, height, maxLength, tabIndex);
    design.passwordChar = '*';
    return design;
}

// Frames and pictures, like labels, keep tabIndex -1 and take no focus.
ControlDesign Frame(const std::string& name, int left, int top, int width, int height) {
    return ControlDesign{ControlKind::Frame, name, "", left, top, width, height};
}

ControlDesign Picture(const std::string& name, int left, int top, int width, int height) {
    return ControlDesign{ControlKind::Picture, name, "", left, top, width, height};
}

// Timers have no geometry, so left, top, width and height stay 0; Control::SetInterval later
// refuses an interval below 0.
ControlDesign Timer(const std::string& name, int intervalMs, bool enabled) {
    ControlDesign design{ControlKind::Timer, name, ""};
    design.interval = intervalMs;
    design.enabled = enabled;
    return design;
}

// Menu items carry only a name and a caption, and every other field stays at its default.
ControlDesign MenuItem(const std::string& name, const std::string& caption) {
    return ControlDesign{ControlKind::MenuItem, name, caption};
}

}  // namespace kestrune
