// What the pointer guard does with one mouse event while the pointer is held
// in a rectangle. The clip is the first line, but every change of the
// foreground window drops it until the program applies it again, and a
// program that keeps taking the foreground keeps it dropped more often than
// not. The low-level mouse hook sees every event before any window does,
// whatever is in front: a move that would leave the rectangle is held back
// and the pointer put on the rectangle's edge instead, and a button or wheel
// event reaches a window only inside the rectangle and over this program's
// own window, so no click lands on another program.
#pragma once

#include "platform/win32/windows_api.h"

namespace kestrune {

struct PointerVerdict {
    bool pass = true;    // the event goes on to the system
    bool place = false;  // the pointer is put at `at`
    POINT at{};
};

// event: the hook's wParam (WM_MOUSEMOVE, a button or a wheel message);
// overOurs: whether the window under the point is one of this program's.
PointerVerdict JudgePointerEvent(const RECT& held, POINT point, WPARAM event, bool overOurs);

}  // namespace kestrune
