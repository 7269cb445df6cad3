// The message Windows would post for a key the keyboard guard hands over.
#include "platform/win32/guarded_key.h"

namespace kestrune {

namespace {

constexpr BYTE kDown = 0x80;
constexpr BYTE kToggled = 0x01;

// A generic Shift, Ctrl or Alt (as injected input may name it) stands for the left key.
DWORD Sided(DWORD virtualKey) {
    switch (virtualKey) {
        case VK_SHIFT:
            return VK_LSHIFT;
        case VK_CONTROL:
            return VK_LCONTROL;
        case VK_MENU:
            return VK_LMENU;
        default:
            return virtualKey & 0xFF;
    }
}

// The key messages name Shift, Ctrl and Alt without their side.
WPARAM Named(DWORD virtualKey) {
    switch (virtualKey) {
        case VK_LSHIFT:
        case VK_RSHIFT:
            return VK_SHIFT;
        case VK_LCONTROL:
        case VK_RCONTROL:
            return VK_CONTROL;
        case VK_LMENU:
        case VK_RMENU:
            return VK_MENU;
        default:
            return virtualKey;
    }
}

bool IsDown(const KeyState& state, DWORD virtualKey) { return (state[virtualKey] & kDown) != 0; }

void JoinSides(KeyState& state) {
    const auto join = [&state](DWORD generic, DWORD left, DWORD right) {
        state[generic] =
            static_cast<BYTE>((state[generic] & ~kDown) | ((state[left] | state[right]) & kDown));
    };
    join(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
    join(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
    join(VK_MENU, VK_LMENU, VK_RMENU);
}

}  // namespace

KeyMessage KeyMessageFor(const GuardedKey& key, KeyState& state) {
    const DWORD virtualKey = Sided(key.virtualKey);
    const bool wasDown = IsDown(state, virtualKey);
    if (key.down) {
        state[virtualKey] |= kDown;
        if (!wasDown) state[virtualKey] ^= kToggled;
        JoinSides(state);
    }
    // A press counts the modifiers with itself, a release with itself still down.
    const bool alt = IsDown(state, VK_MENU);
    const bool system = (alt && !IsDown(state, VK_CONTROL)) || virtualKey == VK_F10;
    if (!key.down) LetGoOf(virtualKey, state);

    KeyMessage message;
    message.message =
        key.down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    message.wParam = Named(virtualKey);
    // VK_PACKET carries a whole character where the scan code goes.
    DWORD flags = 0;
    if (virtualKey != VK_PACKET && (key.flags & LLKHF_EXTENDED) != 0) flags |= KF_EXTENDED;
    if (system && alt) flags |= KF_ALTDOWN;
    if (!key.down || wasDown) flags |= KF_REPEAT;
    if (!key.down) flags |= KF_UP;
    const DWORD scan = key.scanCode & (virtualKey == VK_PACKET ? 0xFFFFu : 0xFFu);
    message.lParam = static_cast<LPARAM>(1u | ((scan | flags) << 16));
    return message;
}

void LetGoOf(DWORD virtualKey, KeyState& state) {
    state[Sided(virtualKey)] &= static_cast<BYTE>(~kDown);
    JoinSides(state);
}

}  // namespace kestrune
