// Closing windows by sliding them off the screen: each procedure moves the
// window 300 twips a step, letting pending events run after every step,
// until its edge has passed a fixed screen position, then unloads the window.
#pragma once

#include "forms/form.h"
#include "program/program.h"

namespace kestrune {

// Each closes the window it is given: frmChangePass goes down, frmTrap left
// or right, frmPass up.
void ExitDown(Program& program, Form& window);
void ExitLeft(Program& program, Form& window);
void ExitRight(Program& program, Form& window);
void ExitUp(Program& program, Form& window);

// One step's new position: rounded down to whole twips, moved by step, and
// kept as a single-precision number read back from its decimal text.
float NextSlidePosition(float position, int step);

}  // namespace kestrune
