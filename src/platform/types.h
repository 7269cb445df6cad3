// Plain values that cross the platform seam: handles, rectangles, monitors
// and the tray icon.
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

// The notification-area icon: the window its clicks go to, its picture and
// its tip.
struct TrayIcon {
    WindowHandle owner = 0;
    IconHandle icon = 0;
    std::string tip;
    bool operator==(const TrayIcon&) const = default;
};

// What the person did with the notification-area icon.
enum class TrayClick { Click, DoubleClick, ContextMenu };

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
