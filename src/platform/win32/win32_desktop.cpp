// The desktop operations on Windows: windows, the pointer's clip, the
// foreground, monitors, hotkeys and the system keys.
#include "platform/win32/win32_desktop.h"

#include "lock/placement.h"
#include "platform/win32/handles.h"
#include "platform/win32/notify_icon.h"

namespace kestrune {

Rect Win32Desktop::WindowRect(WindowHandle window) {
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

bool Win32Desktop::IsShown(WindowHandle window) {
    return ::IsWindowVisible(ToHwnd(window)) != FALSE;
}

void Win32Desktop::HoldPointer(WindowHandle, const Rect& rect) {
    const RECT held = ToRECT(rect);
    keyboardGuard_.HoldPointerIn(&held);
    clip_.Keep(held);
}

void Win32Desktop::FreePointer() {
    keyboardGuard_.HoldPointerIn(nullptr);
    ::ClipCursor(nullptr);
    clip_.Forget();
}

void Win32Desktop::KeepAbove(WindowHandle window, bool above) {
    ::SetWindowPos(ToHwnd(window), above ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Windows lets a program in the background take the foreground only on
// conditions (the foreground lock). Sharing the input state of the thread
// that has the foreground for a moment meets them: Windows then takes the
// call as that thread's own. Tried only when the plain call was refused.
void Win32Desktop::BringToFront(WindowHandle window) {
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

void Win32Desktop::AllowTaskSwitching(bool allowed) {
    UINT unused = 0;
    ::SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, allowed ? 0 : 1, &unused, 0);
}

bool Win32Desktop::GuardKeyboard(bool on) {
    // Only the program in the foreground may lock it; while trapped that is
    // this one nearly always, and the guard is set again every few seconds.
    LockSetForegroundWindow(on ? LSFW_LOCK : LSFW_UNLOCK);
    return keyboardGuard_.SetOn(on);
}

void Win32Desktop::ShowTrayIcon(const TrayIcon& icon) {
    NOTIFYICONDATAA native = ToNotifyIconDataA(icon);
    ::Shell_NotifyIconA(NIM_ADD, &native);
}

void Win32Desktop::RemoveTrayIcon(const TrayIcon& icon) {
    NOTIFYICONDATAA native = ToNotifyIconDataA(icon);
    ::Shell_NotifyIconA(NIM_DELETE, &native);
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
