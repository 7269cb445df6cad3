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

bool KeyRule::HoldsBack(std::uint32_t virtualKey, bool down, bool foregroundIsOurs) {
    const std::size_t key = Slot(virtualKey);
    if (!down) {
        // Held back only when every press of it was: a key pressed before
        // the rule came on goes up for the system as it went down.
        const bool heldBack = pressed_[key] && !systemDown_[key];
        pressed_[key] = false;
        systemDown_[key] = false;
        return heldBack;
    }
    const bool holdBack = !foregroundIsOurs || HoldsBackPress(virtualKey);
    pressed_[key] = true;
    if (!holdBack) systemDown_[key] = true;
    return holdBack;
}

bool KeyRule::SystemHasDown(std::uint32_t virtualKey) const {
    return systemDown_[Slot(virtualKey)];
}

void KeyRule::TakeSystemState(std::uint32_t virtualKey, bool down) {
    const std::size_t key = Slot(virtualKey);
    pressed_[key] = down;
    systemDown_[key] = down;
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
