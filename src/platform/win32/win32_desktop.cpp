// The desktop operations on Windows: windows, the pointer's clip, the
// foreground, monitors, hotkeys and the system keys.
#include "platform/win32/win32_desktop.h"

#include "platform/win32/handles.h"
#include "platform/win32/notify_icon.h"

namespace kestrune {

Rect Win32Desktop::GetWindowRect(WindowHandle window) {
    RECT rect{};
    if (!::GetWindowRect(ToHwnd(window), &rect)) return Rect{};
    return FromRECT(rect);
}

Rect Win32Desktop::ClientRectOnScreen(WindowHandle window) {
    RECT rect{};
    if (!::GetClientRect(ToHwnd(window), &rect)) return Rect{};
    MapWindowPoints(ToHwnd(window), nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return FromRECT(rect);
}

namespace {

BOOL CALLBACK AddMonitor(HMONITOR handle, HDC, LPRECT, LPARAM list) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoA(handle, &info)) return TRUE;
    auto& monitors = *reinterpret_cast<MonitorList*>(list);
    const Monitor monitor{FromRECT(info.rcMonitor), FromRECT(info.rcWork)};
    if (info.dwFlags & MONITORINFOF_PRIMARY)
        monitors.insert(monitors.begin(), monitor);
    else
        monitors.push_back(monitor);
    return TRUE;
}

// The primary monitor alone, for when Windows does not list its monitors.
Monitor PrimaryMonitor() {
    RECT work{};
    const Rect rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return Monitor{rect,
                   SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0) ? FromRECT(work) : rect};
}

}  // namespace

MonitorList Win32Desktop::Monitors() {
    MonitorList monitors;
    if (!EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors)) ||
        monitors.empty())
        monitors.assign(1, PrimaryMonitor());
    clip_.SetScreen(ToRECT(BoundsOf(monitors)));
    return monitors;
}

bool Win32Desktop::IsWindowVisible(WindowHandle window) {
    return ::IsWindowVisible(ToHwnd(window)) != FALSE;
}

void Win32Desktop::ClipCursor(const Rect& rect) {
    const RECT held = ToRECT(rect);
    keyboardGuard_.HoldPointerIn(&held);
    clip_.Keep(held);
}

void Win32Desktop::ReleaseCursorClip() {
    keyboardGuard_.HoldPointerIn(nullptr);
    ::ClipCursor(nullptr);
    clip_.Forget();
}

void Win32Desktop::SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int cx,
                                int cy, std::uint32_t flags) {
    ::SetWindowPos(ToHwnd(window), ToHwnd(insertAfter), x, y, cx, cy, flags);
}

// Windows lets a program in the background take the foreground only on
// conditions (the foreground lock). Sharing the input state of the thread
// that has the foreground for a moment meets them: Windows then takes the
// call as that thread's own. Tried only when the plain call was refused.
void Win32Desktop::SetForegroundWindow(WindowHandle window) {
    HWND target = ToHwnd(window);
    if (::SetForegroundWindow(target)) return;
    HWND foreground = GetForegroundWindow();
    const DWORD theirs = foreground ? GetWindowThreadProcessId(foreground, nullptr) : 0;
    const DWORD ours = GetCurrentThreadId();
    const bool attached = theirs != 0 && theirs != ours && AttachThreadInput(ours, theirs, TRUE);
    BringWindowToTop(target);
    ::SetForegroundWindow(target);
    if (attached) AttachThreadInput(ours, theirs, FALSE);
}

// Two cheap calls, no message to any window.
bool Win32Desktop::ForegroundIsOurs() {
    DWORD process = 0;
    HWND foreground = GetForegroundWindow();
    return foreground && GetWindowThreadProcessId(foreground, &process) != 0 &&
           process == GetCurrentProcessId();
}

void Win32Desktop::SystemParametersInfoA(std::uint32_t action, std::uint32_t uiParam,
                                         std::uint32_t* pvParam, std::uint32_t winIni) {
    ::SystemParametersInfoA(action, uiParam, pvParam, winIni);
}

bool Win32Desktop::SetKeyboardGuard(bool on) {
    // Only the program in the foreground may lock it; while trapped that is
    // this one nearly always, and the guard is set again every few seconds.
    LockSetForegroundWindow(on ? LSFW_LOCK : LSFW_UNLOCK);
    return keyboardGuard_.SetOn(on);
}

void Win32Desktop::Shell_NotifyIconA(std::uint32_t message, const NotifyIconData& data) {
    NOTIFYICONDATAA native = ToNotifyIconDataA(data);
    ::Shell_NotifyIconA(message, &native);
}

// Held down, the chord would trap again and again; once is enough.
bool Win32Desktop::RegisterHotKey(WindowHandle window, int id, std::uint32_t modifiers,
                                  std::uint32_t key) {
    return ::RegisterHotKey(ToHwnd(window), id, modifiers | MOD_NOREPEAT, key) != FALSE;
}

void Win32Desktop::UnregisterHotKey(WindowHandle window, int id) {
    ::UnregisterHotKey(ToHwnd(window), id);
}

// Both counts are in milliseconds since Windows started and wrap together
// after 49.7 days, so the unsigned difference is right across the wrap.
std::uint32_t Win32Desktop::MillisecondsSinceInput() {
    LASTINPUTINFO info{};
    info.cbSize = sizeof(info);
    // Unknown counts as input just now: the trap waits rather than guesses.
    if (!GetLastInputInfo(&info)) return 0;
    return static_cast<std::uint32_t>(GetTickCount()) - info.dwTime;
}

}  // namespace kestrune
