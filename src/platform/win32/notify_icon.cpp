// The notification-area icon record, converted for Shell_NotifyIconA.
#include "platform/win32/notify_icon.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/handles.h"

namespace kestrune {

namespace {

// The tip field of the version-1 layout; the full structure's field is longer.
constexpr size_t kTipBytes = 64;

}  // namespace

NOTIFYICONDATAA ToNotifyIconDataA(const NotifyIconData& data) {
    NOTIFYICONDATAA native{};
    native.cbSize = NOTIFYICONDATAA_V1_SIZE;
    native.hWnd = ToHwnd(data.hWnd);
    native.uID = data.uID;
    native.uFlags = data.uFlags;
    native.uCallbackMessage = data.uCallbackMessage;
    native.hIcon = ToHicon(data.hIcon);
    const size_t tipBytes = std::min(data.szTip.size(), kTipBytes - 1);
    std::memcpy(native.szTip, data.szTip.data(), tipBytes);
    native.szTip[tipBytes] = '\0';
    return native;
}

}  // namespace kestrune
