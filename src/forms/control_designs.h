// The controls of a design table, each made on one line: the builders every
// form's design shares, each taking the control's name first. Positions and sizes are in twips
// within the form's client area; a tab index of -1 takes no focus.
#pragma once

#include <string>

#include "forms/control.h"

namespace kestrune {

ControlDesign Button(const std::string& name, const std::string& caption, int left, int top,
                     int width, int height, int tabIndex, bool enabled = true);
ControlDesign CheckBox(const std::string& name, const std::string& caption, int left, int top,
                       int width, int height, int tabIndex);
ControlDesign OptionButton(const std::string& name, const std::string& caption, int left, int top,
                           int width, int height, int tabIndex);
ControlDesign Label(const std::string& name, const std::string& caption, int left, int top,
                    int width, int height);
// maxLength 0: no limit.
ControlDesign TextBox(const std::string& name, int left, int top, int width, int height,
                      int maxLength, int tabIndex);
ControlDesign Timer(const std::string& name, int intervalMs, bool enabled);
ControlDesign MenuItem(const std::string& name, const std::string& caption);

}  // namespace kestrune
