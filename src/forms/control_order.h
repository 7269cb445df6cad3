// Which designed controls become native windows, and in which order they
// are created. Creation order is the windows' z-order, and the z-order is
// the order Tab visits them.
#pragma once

#include <cstddef>
#include <vector>

#include "forms/control.h"

namespace kestrune {

// Timers and menu items have no window of their own, and a control held
// only inside the process must never have one: another program could read
// its text.
bool HasNativeWindow(const ControlDesign& design);

// Kinds the user can give the focus to.
bool TakesFocus(ControlKind kind);

// The indices of the controls that get native windows, in creation order:
// by tab index; a control without one goes just before the next control in
// design order that has one, so a label's mnemonic leads to the box after
// it; frames come last, so they lie beneath the controls drawn on them.
std::vector<std::size_t> NativeCreationOrder(const std::vector<const ControlDesign*>& designs);

}  // namespace kestrune
