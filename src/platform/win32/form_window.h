// What the Windows host keeps for each loaded form: its window and the
// native windows of its controls.
#pragma once

#include <map>
#include <vector>

#include "forms/control.h"
#include "forms/form.h"
#include "platform/win32/dpi.h"
#include "platform/win32/windows_api.h"

namespace kestrune {

struct NativeControl {
    Control* control = nullptr;
    HWND hwnd = nullptr;
    int id = 0;  // its WM_COMMAND id: IDOK for the default button, IDCANCEL for the cancel button
};

class Win32Host;

struct FormWindow {
    Win32Host* host = nullptr;
    Form* form = nullptr;
    HWND hwnd = nullptr;
    UINT dpi = kDefaultDpi;
    std::vector<NativeControl> controls;  // in z-order: tab order, frames last
    bool placed = false;                  // the first show has placed it on the screen
    HWND focus = nullptr;                 // the control to give the focus back to on activation
    bool pushingText = false;             // a text the program set, not one the user typed
    std::map<UINT_PTR, UINT> timers;      // the running timers: id -> the period Windows runs it at

    NativeControl* WithId(int id);
    NativeControl* WithHwnd(HWND control);
    NativeControl* For(const Control& control);
};

}  // namespace kestrune
