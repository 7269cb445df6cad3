// The controls of a design table, each made on one line: the builders every
// form's design shares, each taking the control's name first. Positions and sizes are in twips
// within the form's client area; a tab index of -1 takes no focus.
//
// A form lists its controls once, in its design header, as
//   #define KESTRUNE_FRM_X_CONTROLS(X) X(name, builder, ...) X(...) ...
// where X(name, builder, ...) stands for builder("name", ...). Its design
// table is made from the list with KESTRUNE_CONTROL_DESIGN and its members
// with KESTRUNE_CONTROL_MEMBER (forms/form.h), so a member cannot name a
// control the design lacks.
#pragma once

#include <string>

#include "forms/control.h"

namespace kestrune {

// One entry of a design list made into its control, in a braced list.
#define KESTRUNE_CONTROL_DESIGN(name, builder, ...) builder(#name, __VA_ARGS__),

ControlDesign Button(const std::string& name, const std::string& caption, int left, int top,
                     int width, int height, int tabIndex, bool enabled = true);
// The button Enter clicks, and the one Esc clicks, wherever the focus is.
ControlDesign DefaultButton(const std::string& name, const std::string& caption, int left, int top,
                            int width, int height, int tabIndex);
ControlDesign CancelButton(const std::string& name, const std::string& caption, int left, int top,
                           int width, int height, int tabIndex);
ControlDesign CheckBox(const std::string& name, const std::string& caption, int left, int top,
                       int width, int height, int tabIndex);
ControlDesign OptionButton(const std::string& name, const std::string& caption, int left, int top,
                           int width, int height, int tabIndex);
ControlDesign Label(const std::string& name, const std::string& caption, int left, int top,
                    int width, int height);
// maxLength 0: no limit.
ControlDesign TextBox(const std::string& name, int left, int top, int width, int height,
                      int maxLength, int tabIndex);
// A text box that shows each character typed as '*'.
ControlDesign PasswordBox(const std::string& name, int left, int top, int width, int height,
                          int maxLength, int tabIndex);
ControlDesign Frame(const std::string& name, int left, int top, int width, int height);
ControlDesign Picture(const std::string& name, int left, int top, int width, int height);
ControlDesign Timer(const std::string& name, int intervalMs, bool enabled);
ControlDesign MenuItem(const std::string& name, const std::string& caption);

}  // namespace kestrune
