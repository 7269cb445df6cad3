// The keyboard while trapped, seen from outside, and the prompt's wait after
// a wrong password.
#pragma once

#include <windows.h>

namespace e2e {

// From a free program with its password set: traps with real clicks and
// sends the task-switching chords in every window that can hold the pointer,
// with a keyboard hook of the driver's own watching what reaches the system;
// then a wrong password and its wait; the right one frees.
void KeyboardGuardWalk();

}  // namespace e2e
