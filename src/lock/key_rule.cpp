// The key rule: which presses and releases the keyboard guard holds back.
#include "lock/key_rule.h"

namespace kestrune {

namespace {

// The generic codes (Alt, Ctrl, Shift) stand for the left key: Windows
// gives a low-level hook the sided ones, and a caller may use either.
std::size_t Slot(std::uint32_t virtualKey) {
    switch (virtualKey) {
        case kVkMenu:
            return kVkLMenu;
        case kVkControl:
            return kVkLControl;
        case kVkShift:
            return kVkLShift;
        default:
            return virtualKey & 0xFF;
    }
}

}  // namespace

KeyRule::KeyRule(const std::vector<std::uint32_t>& keysDown) {
    for (std::uint32_t key : keysDown) pressed_[Slot(key)] = true;
    systemDown_ = pressed_;
}

KeyRoute KeyRule::Route(std::uint32_t virtualKey, bool down) {
    const std::size_t key = Slot(virtualKey);
    if (!down) {
        const KeyRoute route = systemDown_[key] ? KeyRoute::System
                               : oursDown_[key] ? KeyRoute::Ours
                                                : KeyRoute::Nowhere;
        pressed_[key] = false;
        systemDown_[key] = false;
        oursDown_[key] = false;
        return route;
    }
    const KeyRoute route = HoldsBackPress(virtualKey) ? KeyRoute::Nowhere : KeyRoute::Ours;
    pressed_[key] = true;
    if (route == KeyRoute::Ours) oursDown_[key] = true;
    return route;
}

bool KeyRule::SystemHasDown(std::uint32_t virtualKey) const {
    return systemDown_[Slot(virtualKey)];
}

void KeyRule::TakeSystemState(std::uint32_t virtualKey, bool down) {
    const std::size_t key = Slot(virtualKey);
    pressed_[key] = down;
    systemDown_[key] = down;
    if (!down) oursDown_[key] = false;
}

bool KeyRule::HoldsBackPress(std::uint32_t virtualKey) const {
    const bool alt = pressed_[kVkLMenu] || pressed_[kVkRMenu];
    const bool ctrl = pressed_[kVkLControl] || pressed_[kVkRControl];
    const bool win = pressed_[kVkLWin] || pressed_[kVkRWin];
    if (virtualKey == kVkLWin || virtualKey == kVkRWin || virtualKey == kVkApps || win) return true;
    if (virtualKey == kVkTab) return alt;
    if (virtualKey == kVkEscape) return alt || ctrl;
    return false;
}

}  // namespace kestrune
