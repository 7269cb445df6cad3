// The seam's opaque handles are the Windows handles themselves, carried as
// pointer-sized numbers; these convert them unchanged in both directions.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "platform/win32/windows_api.h"

namespace kestrune {

inline HWND ToHwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }
inline WindowHandle FromHwnd(HWND window) { return reinterpret_cast<WindowHandle>(window); }
inline HICON ToHicon(IconHandle icon) { return reinterpret_cast<HICON>(icon); }
inline IconHandle FromHicon(HICON icon) { return reinterpret_cast<IconHandle>(icon); }

inline RECT ToRECT(const Rect& rect) { return RECT{rect.left, rect.top, rect.right, rect.bottom}; }
inline Rect FromRECT(const RECT& rect) {
    return Rect{rect.left, rect.top, rect.right, rect.bottom};
}

}  // namespace kestrune
