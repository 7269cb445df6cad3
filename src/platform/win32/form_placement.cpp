// Where a form's window is on the screen and whether it is minimized. Screen
// positions are in twips at the system DPI, the scale of TwipsPerPixelX.
#include <optional>

#include "forms/twips.h"
#include "lock/placement.h"
#include "platform/win32/dpi.h"
#include "platform/win32/handles.h"
#include "platform/win32/win32_host.h"

namespace kestrune {

namespace {

RECT OuterRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

RECT PrimaryWorkArea() {
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// The work area of the monitor the window is on (mostly, else the nearest).
RECT WorkAreaOf(HWND window) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info))
        return PrimaryWorkArea();
    return info.rcWork;
}

}  // namespace

float Win32Host::FormTop(Form& form) {
    FormWindow* window = Find(form);
    return window ? static_cast<float>(PixelsToTwips(OuterRect(window->hwnd).top, SystemDpi()))
                  : 0.0f;
}

float Win32Host::FormLeft(Form& form) {
    FormWindow* window = Find(form);
    return window ? static_cast<float>(PixelsToTwips(OuterRect(window->hwnd).left, SystemDpi()))
                  : 0.0f;
}

void Win32Host::MoveForm(Form& form, float leftTwips, float topTwips) {
    RecordsInUse inUse(*this);
    FormWindow* window = Find(form);
    if (!window) return;
    const UINT dpi = SystemDpi();
    SetWindowPos(window->hwnd, nullptr, TwipsToPixels(leftTwips, dpi), TwipsToPixels(topTwips, dpi),
                 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int Win32Host::FormWindowState(Form& form) {
    FormWindow* window = Find(form);
    return window && IsIconic(window->hwnd) ? kWindowStateMinimized : kWindowStateNormal;
}

void Win32Host::SetFormWindowState(Form& form, int state) {
    RecordsInUse inUse(*this);
    FormWindow* window = Find(form);
    // Restoring a window that is not minimized would show a hidden one.
    if (!window || FormWindowState(form) == state) return;
    // WM_SIZE arrives, and with it the resize event, before ShowWindow returns.
    ShowWindow(window->hwnd, state == kWindowStateMinimized ? SW_MINIMIZE : SW_RESTORE);
}

// As FirstShownAt says; a dialog is centred on an owner that is on the screen.
void Win32Host::PlaceOnFirstShow(FormWindow& window, HWND owner) {
    const bool ownerOnScreen = owner && IsWindowVisible(owner) && !IsIconic(owner);
    std::optional<OwnerPlace> on;
    if (window.form->Design().startPosition == StartPosition::CenterOwner && ownerOnScreen)
        on = OwnerPlace{FromRECT(OuterRect(owner)), FromRECT(WorkAreaOf(owner))};
    const Rect placed =
        FirstShownAt(FromRECT(OuterRect(window.hwnd)), FromRECT(PrimaryWorkArea()), on);
    SetWindowPos(window.hwnd, nullptr, placed.left, placed.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    window.placed = true;
}

}  // namespace kestrune
