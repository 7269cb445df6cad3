// The tray icon for Shell_NotifyIconA, and its clicks.
#include "platform/win32/notify_icon.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/handles.h"

namespace kestrune {

namespace {

// The tip field of the version-1 layout; the full structure's field is longer.
constexpr size_t kTipBytes = 64;

}  // namespace

NOTIFYICONDATAA ToNotifyIconDataA(const TrayIcon& icon) {
    NOTIFYICONDATAA native{};
    native.cbSize = NOTIFYICONDATAA_V1_SIZE;
    native.hWnd = ToHwnd(icon.owner);
    native.uID = 1;
    native.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    native.uCallbackMessage = kTrayIconCallbackMessage;
    native.hIcon = ToHicon(icon.icon);
    const size_t tipBytes = std::min(icon.tip.size(), kTipBytes - 1);
    std::memcpy(native.szTip, icon.tip.data(), tipBytes);
    native.szTip[tipBytes] = '\0';
    return native;
}

std::optional<TrayClick> TrayClickOf(UINT mouseMessage) {
    switch (mouseMessage) {
        case WM_LBUTTONUP:
            return TrayClick::Click;
        case WM_LBUTTONDBLCLK:
            return TrayClick::DoubleClick;
        case WM_RBUTTONUP:
            return TrayClick::ContextMenu;
        default:
            return std::nullopt;
    }
}

}  // namespace kestrune
