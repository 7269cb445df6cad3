// Plain values that cross the platform seam: handles, rectangles, monitors
// and the tray record, with the mouse messages the tray icon reports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrune {

// Handles are opaque numbers handed out by the platform and passed back to it
// unchanged. They are pointer-sized so that a 64-bit Windows handle survives.
using WindowHandle = std::uintptr_t;
using IconHandle = std::uintptr_t;

// A rectangle in screen pixels, right and bottom exclusive, as GetWindowRect gives it.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    bool Contains(std::int32_t x, std::int32_t y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
    bool operator==(const Rect&) const = default;
};

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Point&) const = default;
};

// The tray record's flags: which of its fields hold.
inline constexpr std::uint32_t kNifMessage = 1;
inline constexpr std::uint32_t kNifIcon = 2;
inline constexpr std::uint32_t kNifTip = 4;

// Mouse messages, as the tray icon reports them through its callback message.
inline constexpr std::uint32_t kWmMouseMove = 0x200;
inline constexpr std::uint32_t kWmLButtonUp = 0x202;
inline constexpr std::uint32_t kWmLButtonDblClk = 0x203;
inline constexpr std::uint32_t kWmRButtonUp = 0x205;

// The message the notification-area icon reports its mouse messages with:
// one of the program's own (WM_APP and above), so that no ordinary message
// of the window can be taken for one of the icon's.
inline constexpr std::uint32_t kWmApp = 0x8000;
inline constexpr std::uint32_t kTrayIconCallbackMessage = kWmApp + 0x20;

// The size of the notification-area icon record in the platform's layout:
// 88 bytes on 32-bit Windows, 104 on 64-bit, where handles are 8 bytes wide.
inline constexpr std::uint32_t kNotifyIconDataSize = sizeof(void*) == 8 ? 104 : 88;

// The notification-area icon record. The tip is kept as the program fills it
// (text, a NUL, then space fill) and each layer copies it into the platform's
// fixed 64-byte field.
struct NotifyIconData {
    std::uint32_t cbSize = 0;
    WindowHandle hWnd = 0;
    std::uint32_t uID = 0;
    std::uint32_t uFlags = 0;
    std::uint32_t uCallbackMessage = 0;
    IconHandle hIcon = 0;
    std::string szTip;
};

// A monitor in screen pixels: all of it, and its work area, the part that
// the taskbar and other docked bars leave to windows.
struct Monitor {
    Rect rect;
    Rect workArea;
    bool operator==(const Monitor&) const = default;
};

// The desk's monitors, the primary one (at 0,0) first.
using MonitorList = std::vector<Monitor>;

}  // namespace kestrune
