#include "platform/win32/win32_desktop.h"

#include "platform/win32/handles.h"
#include "platform/win32/notify_icon.h"
#include "platform/win32/virtual_screen.h"

namespace kestrune {

Rect Win32Desktop::GetWindowRect(WindowHandle window) {
    RECT rect{};
    if (!::GetWindowRect(ToHwnd(window), &rect)) return Rect{};
    return FromRECT(rect);
}

Rect Win32Desktop::VirtualScreenRect() { return FromRECT(CachedVirtualScreen()); }

bool Win32Desktop::IsWindowVisible(WindowHandle window) { return ::IsWindowVisible(ToHwnd(window)) != FALSE; }

void Win32Desktop::ClipCursor(const Rect& rect) { clip_.Keep(ToRECT(rect)); }

void Win32Desktop::ReleaseCursorClip() {
    ::ClipCursor(nullptr);
    clip_.Forget();
}

void Win32Desktop::SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int cx,
                                int cy, std::uint32_t flags) {
    ::SetWindowPos(ToHwnd(window), ToHwnd(insertAfter), x, y, cx, cy, flags);
}

void Win32Desktop::SetForegroundWindow(WindowHandle window) { ::SetForegroundWindow(ToHwnd(window)); }

void Win32Desktop::SystemParametersInfoA(std::uint32_t action, std::uint32_t uiParam,
                                         std::uint32_t* pvParam, std::uint32_t winIni) {
    ::SystemParametersInfoA(action, uiParam, pvParam, winIni);
}

void Win32Desktop::SetKeyboardGuard(bool on) { keyboardGuard_.SetOn(on); }

void Win32Desktop::Shell_NotifyIconA(std::uint32_t message, const NotifyIconData& data) {
    NOTIFYICONDATAA native = ToNotifyIconDataA(data);
    ::Shell_NotifyIconA(message, &native);
}

}  // namespace kestrune
