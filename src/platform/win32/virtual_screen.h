// The virtual screen (the rectangle around all monitors), asked of Windows
// once and again only after the displays changed: under Wine each of the
// four GetSystemMetrics calls that measure it costs more than a timer tick.
#pragma once

#include "platform/win32/windows_api.h"

namespace kestrune {

// The virtual screen in screen pixels, as last measured.
RECT CachedVirtualScreen();

// To be called on WM_DISPLAYCHANGE, WM_SETTINGCHANGE and WM_DPICHANGED: the
// next CachedVirtualScreen measures again.
void ForgetVirtualScreen();

}  // namespace kestrune
