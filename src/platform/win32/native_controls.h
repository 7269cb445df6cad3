// The native windows of a form's controls: creating them from their
// designs, laying them out at a DPI, and passing on property changes.
#pragma once

#include "platform/win32/form_window.h"

namespace kestrune {

// Creates the controls of window.form inside window.hwnd, each with its
// current text, value, visibility and enabled state. Throws when Windows
// cannot create one.
void CreateNativeControls(FormWindow& window, HINSTANCE instance);

// Places and sizes each control from its design at window.dpi and gives it
// the font; pictures get the icon. Then grows the controls whose text needs
// more room than the design gives (forms/grown_layout.h) and returns the
// client area that holds them all, in pixels.
SIZE LayoutNativeControls(FormWindow& window, HFONT font, HICON pictureIcon);

// Shows a property the program changed on the control's native window.
void PushControlProperty(FormWindow& window, NativeControl& native, ControlProperty property);

// Whether the user could put the focus on this control now.
bool CanTakeFocus(HWND form, HWND control);

}  // namespace kestrune
