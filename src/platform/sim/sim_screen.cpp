// The simulated screen: monitors, windows in their stacking order, the
// pointer and its clip, the foreground and the tray.
#include "platform/sim/sim_screen.h"

#include <algorithm>

namespace kestrune::sim {

namespace {

// Rectangles exclude their right and bottom edges, so the largest value allowed is highExclusive -
// 1; for example, Clamp(1030, 0, 1024) is 1023. When highExclusive <= low, the result is low.
std::int32_t Clamp(std::int32_t value, std::int32_t low, std::int32_t highExclusive) {
    return std::max(low, std::min(value, highExclusive - 1));
}

// The result may be empty or inverted; ClipPointer checks its width and height.
Rect Intersect(const Rect& a, const Rect& b) {
    return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

Point ClampInto(Point point, const Rect& area) {
    return Point{Clamp(point.x, area.left, area.right), Clamp(point.y, area.top, area.bottom)};
}

}  // namespace

// The monitors come out in the same order as monitors_, and DpiAt relies on that order to match an
// entry with its dpi.
MonitorList SimScreen::Monitors() const {
    MonitorList monitors;
    for (const SimMonitor& monitor : monitors_)
        monitors.push_back(Monitor{monitor.rect, monitor.workArea});
    return monitors;
}

MonitorList SimScreen::MeasureMonitors() {
    ++monitorMeasurements_;
    return Monitors();
}

Rect SimScreen::VirtualScreen() const { return BoundsOf(Monitors()); }

// The clip is dropped before the pointer is moved, so the pointer is held only by the new
// monitors. The listener runs last and sees the new state.
void SimScreen::ChangeDisplays(std::vector<SimMonitor> monitors) {
    monitors_ = std::move(monitors);
    clip_.reset();
    MovePointer(pointer_);
    if (displayListener_) displayListener_();
}

int SimScreen::DpiAt(const Rect& rect) const {
    const MonitorList monitors = Monitors();
    const Monitor* found = MonitorOf(rect, monitors);
    // The found monitor's index in the copied list is also its index in monitors_.
    return monitors_[static_cast<size_t>(found - monitors.data())].dpi;
}

// Handles count up by 0x10 from 0x10010. A new window starts hidden and at the front of its band.
WindowHandle SimScreen::AddWindow(const std::string& name, const Rect& rect, Form* form) {
    const WindowHandle handle = nextHandle_;
    nextHandle_ += 0x10;
    windows_[handle] = SimWindow{handle, name, form, rect};
    zOrder_.push_back(handle);
    BringToFront(handle);
    return handle;
}

void SimScreen::RemoveWindow(WindowHandle handle) {
    input.ForgetWindow(handle);
    windows_.erase(handle);
    zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), handle), zOrder_.end());
}

SimWindow* SimScreen::Find(WindowHandle handle) {
    const auto found = windows_.find(handle);
    return found == windows_.end() ? nullptr : &found->second;
}

const SimWindow* SimScreen::Find(WindowHandle handle) const {
    const auto found = windows_.find(handle);
    return found == windows_.end() ? nullptr : &found->second;
}

// windows_ is ordered by handle, so the lowest-handled visible window wins. When none is visible,
// the highest-handled hidden one is returned.
const SimWindow* SimScreen::FindByName(const std::string& name) const {
    const SimWindow* any = nullptr;
    for (const auto& [handle, window] : windows_) {
        if (window.name != name) continue;
        if (window.visible) return &window;
        any = &window;
    }
    return any;
}

void SimScreen::Move(WindowHandle handle, int left, int top) {
    const SimWindow* window = Find(handle);
    if (!window) return;
    Place(handle, Rect{left, top, left + window->rect.Width(), top + window->rect.Height()});
}

void SimScreen::Place(WindowHandle handle, const Rect& rect) {
    SimWindow* window = Find(handle);
    // Listeners hear only real changes: the same rectangle, or the same visibility below, tells no
    // one.
    if (!window || rect == window->rect) return;
    window->rect = rect;
    if (changeListener_) changeListener_(handle);
}

void SimScreen::SetVisible(WindowHandle handle, bool visible) {
    SimWindow* window = Find(handle);
    if (!window || window->visible == visible) return;
    window->visible = visible;
    if (changeListener_) changeListener_(handle);
}

void SimScreen::BringToFront(WindowHandle handle) {
    SimWindow* window = Find(handle);
    if (!window) return;
    // A topmost window goes to the very front. Any other goes just behind the last topmost window:
    // with [T1, A, B], bringing B forward gives [T1, B, A].
    zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), handle), zOrder_.end());
    // A window goes to the front of its own band: topmost windows stay above the rest.
    auto place = zOrder_.begin();
    if (!window->topmost)
        while (place != zOrder_.end() && Find(*place)->topmost) ++place;
    zOrder_.insert(place, handle);
}

void SimScreen::SetTopmost(WindowHandle handle, bool topmost) {
    SimWindow* window = Find(handle);
    if (!window) return;
    window->topmost = topmost;
    // The window is moved into its band even when the flag did not change.
    BringToFront(handle);
}

bool SimScreen::IsAbove(WindowHandle upper, WindowHandle lower) const {
    const auto a = std::find(zOrder_.begin(), zOrder_.end(), upper);
    const auto b = std::find(zOrder_.begin(), zOrder_.end(), lower);
    // False when either window is not in the stacking order.
    return a != zOrder_.end() && b != zOrder_.end() && a < b;
}

WindowHandle SimScreen::WindowAt(Point point) const {
    for (WindowHandle handle : zOrder_) {
        const SimWindow* window = Find(handle);
        if (window->visible && !window->minimized && window->rect.Contains(point.x, point.y))
            return handle;
    }
    return 0;
}

WindowHandle SimScreen::ClickTargetAt(Point point) const {
    for (WindowHandle handle : zOrder_) {
        const SimWindow* window = Find(handle);
        if (!window->visible || window->minimized || !window->rect.Contains(point.x, point.y))
            continue;
        // With a frame of 4 on a window at 0..100, a click at (2, 50) passes through to the window
        // below.
        if (framesTakeNoClicks_ && !window->ClientRect().Contains(point.x, point.y)) continue;
        return handle;
    }
    return 0;
}

std::vector<std::string> SimScreen::InputTo(WindowHandle handle) const {
    const auto found = inputs_.find(handle);
    return found == inputs_.end() ? std::vector<std::string>{} : found->second;
}

bool SimScreen::SetKeyboardHook(bool on) {
    if (!on) {
        hook_.reset();
        return true;
    }
    if (hookRefusals_ > 0) {
        --hookRefusals_;
        return false;
    }
    // A new hook starts from the keys the system already has down, so it knows of keys pressed
    // before it was set. Refusals are used up only by attempts to set the hook.
    hook_ = KeyRule(systemKeysDown_);
    return true;
}

KeyRoute SimScreen::HookRoute(std::uint32_t virtualKey, bool down) {
    return hook_ ? hook_->Route(virtualKey, down) : KeyRoute::System;
}

WindowHandle SimScreen::OurFocus() const {
    const SimWindow* window = Find(ourFocus_);
    return window && window->visible ? ourFocus_ : 0;
}

void SimScreen::SetSystemKeyDown(std::uint32_t virtualKey, bool down) {
    // A key appears at most once, and a key going down again moves to the end.
    std::erase(systemKeysDown_, virtualKey);
    if (down) systemKeysDown_.push_back(virtualKey);
}

void SimScreen::SetForeground(WindowHandle handle) {
    if (handle == foreground_) return;
    foreground_ = handle;
    const SimWindow* window = Find(handle);
    // Only the program's own windows become its focus, so the focus survives the foreground moving
    // to another program or to the desktop (0).
    if (window && window->Ours()) ourFocus_ = handle;
    BringToFront(handle);
    if (!keepClipOnForegroundChange_) clip_.reset();
    if (activateListener_) activateListener_(handle);
}

void SimScreen::GuardPointer(std::optional<Rect> rect) {
    pointerGuard_ = rect;
    MovePointer(pointer_);
}

bool SimScreen::HoldsBackClickAt(Point point) const {
    if (!pointerGuard_) return false;
    const SimWindow* under = Find(ClickTargetAt(point));
    // A click is held back when it is outside the guard, lands on no window, or lands on another
    // program's window.
    return !pointerGuard_->Contains(point.x, point.y) || !under || !under->Ours();
}

void SimScreen::MovePointer(Point to) {
    // The pointer is held first by the clip (else the virtual screen), then by the guard, and last
    // by the monitor nearest the point. That last step matters because the virtual screen's
    // bounding box can cover gaps that no monitor shows.
    Point held = ClampInto(to, clip_.value_or(VirtualScreen()));
    if (pointerGuard_) held = ClampInto(held, *pointerGuard_);
    const Rect spot{held.x, held.y, held.x + 1, held.y + 1};
    const MonitorList monitors = Monitors();
    pointer_ = ClampInto(held, MonitorOf(spot, monitors)->rect);
}

void SimScreen::ClipPointer(const Rect& rect) {
    ++clipCalls_;
    const Rect onScreen = Intersect(rect, VirtualScreen());
    // A rectangle wholly off the screen holds nothing: the whole screen is free, as on Wine.
    if (onScreen.Width() <= 0 || onScreen.Height() <= 0) {
        ++offScreenClips_;
        clip_.reset();
        return;
    }
    clip_ = onScreen;
    MovePointer(pointer_);
}

// Icons are keyed by their owner window: a second add replaces the first, and a delete matches on
// the owner alone.
void SimScreen::AddTrayIcon(const TrayIcon& icon) { trayIcons_[icon.owner] = icon; }

void SimScreen::DeleteTrayIcon(const TrayIcon& icon) { trayIcons_.erase(icon.owner); }

}  // namespace kestrune::sim
