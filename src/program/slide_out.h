// Closing windows by sliding them off the screen: each procedure moves the
// window 300 twips a step, letting pending events run after every step,
// until its edge has passed a fixed screen position, then unloads the window.
#pragma once

#include "forms/form.h"
#include "program/program.h"

namespace kestrune {

// Each slides the window it is given off the screen and unloads it (unless
// it went away meanwhile; one no one sees is unloaded at once): frmChangePass
// goes down, frmTrap left or right, frmPass up. Events run during the slide.
void SlideDownAndUnload(Program& program, Form& window);
void SlideLeftAndUnload(Program& program, Form& window);
void SlideRightAndUnload(Program& program, Form& window);
void SlideUpAndUnload(Program& program, Form& window);

// One step's new position: rounded down to whole twips, moved by step, and
// kept as a single-precision number read back from its decimal text.
float NextSlidePosition(float position, int step);

}  // namespace kestrune
