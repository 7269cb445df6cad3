#include "platform/win32/keyboard_guard.h"

namespace kestrune {

namespace {

bool IsWindowsKey(DWORD key) { return key == VK_LWIN || key == VK_RWIN; }

// The guard thread's rule; the hook is called on the thread that set it.
thread_local ChordRule tRule;

bool Held(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

LRESULT CALLBACK HoldBackChords(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        const bool down = wParam == WM_KEYDOWN || wParam == WM_SYSKEYDOWN;
        if (tRule.HoldsBack(event->vkCode, down)) return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

DWORD WINAPI RunGuard(LPVOID ready) {
    MSG message;
    PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // a queue for the quit message
    tRule = ChordRule(Held(VK_MENU), Held(VK_CONTROL), Held(VK_LWIN) || Held(VK_RWIN));
    HHOOK hook = SetWindowsHookExA(WH_KEYBOARD_LL, HoldBackChords, GetModuleHandleA(nullptr), 0);
    SetEvent(static_cast<HANDLE>(ready));
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    }
    if (hook) UnhookWindowsHookEx(hook);
    return 0;
}

}  // namespace

ChordRule::ChordRule(bool altDown, bool ctrlDown, bool winDown)
    : leftAlt_(altDown), leftCtrl_(ctrlDown), leftWin_(winDown) {}

bool ChordRule::HoldsBack(DWORD virtualKey, bool down) {
    switch (virtualKey) {
        case VK_MENU: case VK_LMENU: leftAlt_ = down; break;
        case VK_RMENU: rightAlt_ = down; break;
        case VK_CONTROL: case VK_LCONTROL: leftCtrl_ = down; break;
        case VK_RCONTROL: rightCtrl_ = down; break;
        case VK_LWIN: leftWin_ = down; break;
        case VK_RWIN: rightWin_ = down; break;
        default: break;
    }
    const std::size_t key = virtualKey & 0xFF;
    if (!down) {
        const bool wasHeldBack = heldBack_[key];
        heldBack_[key] = false;
        return wasHeldBack;
    }
    heldBack_[key] = HoldsBackPress(virtualKey);
    return heldBack_[key];
}

bool ChordRule::HoldsBackPress(DWORD virtualKey) const {
    const bool alt = leftAlt_ || rightAlt_;
    const bool ctrl = leftCtrl_ || rightCtrl_;
    if (IsWindowsKey(virtualKey) || virtualKey == VK_APPS || leftWin_ || rightWin_) return true;
    if (virtualKey == VK_TAB) return alt;
    if (virtualKey == VK_ESCAPE) return alt || ctrl;
    return false;
}

void KeyboardGuard::SetOn(bool on) {
    if (on == (thread_ != nullptr)) return;
    if (on) {
        HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        thread_ = CreateThread(nullptr, 0, RunGuard, ready, 0, &threadId_);
        if (thread_) {
            // A hook that waits behind other programs' work keeps every key waiting.
            SetThreadPriority(thread_, THREAD_PRIORITY_HIGHEST);
            const HANDLE either[] = {ready, thread_};
            WaitForMultipleObjects(2, either, FALSE, INFINITE);
        }
        CloseHandle(ready);
        return;
    }
    PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
}

}  // namespace kestrune
