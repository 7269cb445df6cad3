// Dots per inch. The program is per-monitor DPI aware, so each window is laid out at the
// DPI of the monitor it is on.
#pragma once

#include "platform/win32/windows_api.h"

namespace kestrune {

inline constexpr UINT kDefaultDpi = USER_DEFAULT_SCREEN_DPI;  // 96: 15 twips a pixel

// Asks for per-monitor (v2) DPI awareness where Windows offers it, else
// system awareness. The manifest asks the same; this covers a missing one.
void BecomeDpiAware();

// The DPI of the primary monitor as the process sees it (the system DPI).
UINT SystemDpi();
// The DPI of the monitor the window is on.
UINT WindowDpi(HWND window);

// A system metric (GetSystemMetrics) for a window at this DPI.
int SystemMetricAt(int index, UINT dpi);

}  // namespace kestrune
