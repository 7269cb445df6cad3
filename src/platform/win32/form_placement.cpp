// Where a form's window is on the screen and whether it is minimized. Screen
// positions are in twips at the system DPI, the scale of TwipsPerPixelX.
#include "platform/win32/dpi.h"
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

POINT CentredIn(const RECT& area, const RECT& window) {
    const LONG width = window.right - window.left;
    const LONG height = window.bottom - window.top;
    return POINT{area.left + (area.right - area.left - width) / 2, area.top + (area.bottom - area.top - height) / 2};
}

}  // namespace

float Win32Host::FormTop(Form& form) {
    FormWindow* window = Find(form);
    return window ? static_cast<float>(PixelsToTwips(OuterRect(window->hwnd).top, SystemDpi())) : 0.0f;
}

float Win32Host::FormLeft(Form& form) {
    FormWindow* window = Find(form);
    return window ? static_cast<float>(PixelsToTwips(OuterRect(window->hwnd).left, SystemDpi())) : 0.0f;
}

void Win32Host::MoveForm(Form& form, float leftTwips, float topTwips) {
    RecordsInUse inUse(*this);
    FormWindow* window = Find(form);
    if (!window) return;
    const UINT dpi = SystemDpi();
    SetWindowPos(window->hwnd, nullptr, TwipsToNearestPixel(leftTwips, dpi), TwipsToNearestPixel(topTwips, dpi), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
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

void Win32Host::PlaceOnFirstShow(FormWindow& window, HWND owner) {
    RECT area = PrimaryWorkArea();
    const bool ownerOnScreen = owner && IsWindowVisible(owner) && !IsIconic(owner);
    if (window.form->Design().startPosition == StartPosition::CenterOwner && ownerOnScreen) area = OuterRect(owner);
    const POINT position = CentredIn(area, OuterRect(window.hwnd));
    SetWindowPos(window.hwnd, nullptr, position.x, position.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    window.placed = true;
}

}  // namespace kestrune
