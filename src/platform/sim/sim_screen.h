// The simulated screen: windows with outer rectangles in pixels, a stacking
// order with a topmost band, the foreground window, a pointer that the clip
// rectangle really holds, the system-keys flag, the keyboard hook and the
// notification area.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lock/key_rule.h"
#include "lock/placement.h"
#include "platform/sim/sim_input.h"
#include "platform/types.h"

namespace kestrune {
class Form;
}

namespace kestrune::sim {

// A monitor of the simulated desk, with the dots per inch it shows windows
// at (0: the system's, as on Wine, which has one scale for all monitors).
struct SimMonitor {
    Rect rect;
    Rect workArea;
    int dpi = 0;
};

struct SimWindow {
    WindowHandle handle = 0;
    std::string name;
    Form* form = nullptr;  // null for another program's window
    Rect rect;
    bool visible = false;
    bool enabled = true;
    bool topmost = false;
    bool minimized = false;
    int frame = 0;  // the width of the frame around the client area
    int dpi = 0;    // the scale the window is laid out at; 0: the system's

    bool Ours() const { return form != nullptr; }
    Rect ClientRect() const {
        return Rect{rect.left + frame, rect.top + frame, rect.right - frame, rect.bottom - frame};
    }
};

class SimScreen {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;
    static constexpr Rect kBounds{0, 0, kWidth, kHeight};  // the one monitor a desk starts with
    // Where Windows keeps a minimized window that has no taskbar to go to.
    static constexpr int kMinimizedPosition = -32000;
    // Where the program's icon sits in the notification area.
    static constexpr Point kTrayIconSpot{1000, 755};

    WindowHandle AddWindow(const std::string& name, const Rect& rect, Form* form);
    void RemoveWindow(WindowHandle handle);
    SimWindow* Find(WindowHandle handle);
    const SimWindow* Find(WindowHandle handle) const;
    // The visible window of that name, or any window of that name when none is visible.
    const SimWindow* FindByName(const std::string& name) const;
    void Move(WindowHandle handle, int left, int top);
    // Moves and sizes the window at once.
    void Place(WindowHandle handle, const Rect& rect);
    void SetVisible(WindowHandle handle, bool visible);

    // Stacking, front first.
    const std::vector<WindowHandle>& ZOrder() const { return zOrder_; }
    void BringToFront(WindowHandle handle);
    void SetTopmost(WindowHandle handle, bool topmost);
    bool IsAbove(WindowHandle upper, WindowHandle lower) const;
    // The front-most visible window under the point, or 0.
    WindowHandle WindowAt(Point point) const;
    // The window a click at the point lands on: the one under it, or, where
    // frames take no clicks, the one under it that does not have the point on its frame.
    WindowHandle ClickTargetAt(Point point) const;
    // Under Wine without a window manager a window's X window is its client
    // area only: a click on the frame lands on whatever is below.
    void SetFramesTakeNoClicks(bool passThrough) { framesTakeNoClicks_ = passThrough; }

    // What each window was given by the person: clicks and key events, in order.
    void RecordInput(WindowHandle handle, const std::string& what) {
        inputs_[handle].push_back(what);
    }
    std::vector<std::string> InputTo(WindowHandle handle) const;

    // The foreground window; a change drops any pointer clip, as Windows
    // does, unless told to keep it, as Wine does.
    WindowHandle Foreground() const { return foreground_; }
    void KeepClipOnForegroundChange(bool keep) { keepClipOnForegroundChange_ = keep; }
    void SetForeground(WindowHandle handle);
    // Told of every change of the foreground window (0: the desktop).
    void OnActivate(std::function<void(WindowHandle)> listener) {
        activateListener_ = std::move(listener);
    }
    // Told of every move, show and hide of a window, whoever made it.
    void OnWindowChanged(std::function<void(WindowHandle)> listener) {
        changeListener_ = std::move(listener);
    }

    // The monitors, the primary one (at 0,0) first.
    const std::vector<SimMonitor>& Displays() const { return monitors_; }
    MonitorList Monitors() const;
    // The monitors as the program's own measurement gets them: each call counts.
    MonitorList MeasureMonitors();
    int MonitorMeasurements() const { return monitorMeasurements_; }
    // The rectangle around all monitors (the virtual screen).
    Rect VirtualScreen() const;
    // Monitors plugged in or out, or a resolution changed, while running.
    // Windows stay where they were, even where no monitor shows them any
    // more; the clip is dropped, and a pointer no monitor shows goes to the
    // nearest one. Then every top-level window is told (WM_DISPLAYCHANGE).
    void ChangeDisplays(std::vector<SimMonitor> monitors);
    void OnDisplayChange(std::function<void()> listener) { displayListener_ = std::move(listener); }
    // The dots per inch of the monitor a rectangle mostly lies on, else of the nearest.
    int DpiAt(const Rect& rect) const;

    // The pointer goes where it is moved unless the clip rectangle holds it,
    // and never where no monitor shows it.
    Point Pointer() const { return pointer_; }
    void MovePointer(Point to);
    const std::optional<Rect>& Clip() const { return clip_; }
    void ClipPointer(const Rect& rect);
    void ReleaseClip() { clip_.reset(); }
    // A low-level mouse hook that holds the pointer in a rectangle: no change
    // of the foreground drops it, no move leaves it, and a click reaches only
    // a window of the program inside it. Empty: no hook.
    void GuardPointer(std::optional<Rect> rect);
    // Whether the hook holds back a click at the point.
    bool HoldsBackClickAt(Point point) const;
    int ClipCallCount() const { return clipCalls_; }
    // Clips asked for wholly off the screen, each of which freed the pointer.
    int OffScreenClipCount() const { return offScreenClips_; }

    bool SystemKeysOff() const { return systemKeysOff_; }
    void SetSystemKeysOff(bool off) { systemKeysOff_ = off; }
    // The low-level keyboard hook that holds keys back: on sets it (anew,
    // when it is set already), off removes it. Returns whether it is in place.
    bool SetKeyboardHook(bool on);
    bool KeyboardGuarded() const { return hook_.has_value(); }
    // The next times setting the hook fails, as when the system is out of resources.
    void RefuseKeyboardHook(int times) { hookRefusals_ = times; }
    // The system removes the hook without a word, as Windows does with one
    // that answered too slowly.
    void DropKeyboardHook() { hook_.reset(); }
    // Where the hook, if set, sends this key event; without one, to the system.
    KeyRoute HookRoute(std::uint32_t virtualKey, bool down);
    // The program's window with the keyboard focus: the last of its windows
    // to have had the foreground, while it is still up; 0 when none is.
    WindowHandle OurFocus() const;
    // Runs between the system taking a key event and delivering it: the
    // window in the foreground at delivery gets it, and another program may
    // take the foreground in that moment, as it can on Windows.
    void OnKeyInFlight(std::function<void()> listener) { keyInFlight_ = std::move(listener); }
    void KeyInFlight() const {
        if (keyInFlight_) keyInFlight_();
    }
    // The keys the system has down, which a new hook starts from.
    void SetSystemKeyDown(std::uint32_t virtualKey, bool down);
    const std::vector<std::uint32_t>& SystemKeysDown() const { return systemKeysDown_; }

    // One icon a window, as the program adds it.
    void AddTrayIcon(const TrayIcon& icon);
    void DeleteTrayIcon(const TrayIcon& icon);
    const std::map<WindowHandle, TrayIcon>& TrayIcons() const { return trayIcons_; }

    // Hotkeys and the time of the person's last input.
    SimInput input;

private:
    std::map<WindowHandle, SimWindow> windows_;
    std::vector<WindowHandle> zOrder_;
    WindowHandle nextHandle_ = 0x10010;
    WindowHandle foreground_ = 0;
    WindowHandle ourFocus_ = 0;
    std::function<void()> keyInFlight_;
    std::function<void(WindowHandle)> activateListener_;
    std::function<void(WindowHandle)> changeListener_;
    std::function<void()> displayListener_;
    std::vector<SimMonitor> monitors_{SimMonitor{kBounds, kBounds, 0}};
    int monitorMeasurements_ = 0;
    Point pointer_{kWidth / 2, kHeight / 2};
    std::optional<Rect> clip_;
    std::optional<Rect> pointerGuard_;
    bool keepClipOnForegroundChange_ = false;
    int clipCalls_ = 0;
    int offScreenClips_ = 0;
    bool systemKeysOff_ = false;
    std::optional<KeyRule> hook_;
    int hookRefusals_ = 0;
    std::vector<std::uint32_t> systemKeysDown_;
    bool framesTakeNoClicks_ = false;
    std::map<WindowHandle, std::vector<std::string>> inputs_;
    std::map<WindowHandle, TrayIcon> trayIcons_;
};

}  // namespace kestrune::sim
