// The tray icon as the shell takes it (Shell_NotifyIconA), and its clicks as
// the shell reports them.
#pragma once

#include <optional>

#include "platform/types.h"
#include "platform/win32/windows_api.h"

namespace kestrune {

// The message the shell reports the icon's mouse messages with: one of the
// program's own (WM_APP and above), so that no ordinary message of the
// window can be taken for one of the icon's.
inline constexpr UINT kTrayIconCallbackMessage = WM_APP + 0x20;

// The version-1 record (window, id 1, flags, the callback message, icon,
// 64-byte tip), which every shell reads; its size is what the shell is told.
// The tip is copied byte for byte, cut to 63 bytes and always NUL-terminated.
NOTIFYICONDATAA ToNotifyIconDataA(const TrayIcon& icon);

// What the person did, from the mouse message the shell reports with the
// callback message; none for a move over the icon and the like.
std::optional<TrayClick> TrayClickOf(UINT mouseMessage);

}  // namespace kestrune
