#include "platform/win32/keyboard_guard.h"

#include <vector>

#include "platform/key_rule.h"

namespace kestrune {

namespace {

// Posted to the guard thread: set the hook anew; lParam is an event to set
// once done, wParam a BOOL to fill with the outcome.
constexpr UINT kRenewHook = WM_APP + 1;

// The guard thread's rule; the hook is called on the thread that set it.
thread_local KeyRule tRule;

LRESULT CALLBACK HoldBackKeys(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        const bool down = wParam == WM_KEYDOWN || wParam == WM_SYSKEYDOWN;
        if (tRule.HoldsBack(event->vkCode, down, ForegroundIsOurs())) return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

std::vector<std::uint32_t> KeysDown() {
    std::vector<std::uint32_t> down;
    for (int key = 1; key < 255; ++key)
        if (GetAsyncKeyState(key) & 0x8000) down.push_back(static_cast<std::uint32_t>(key));
    return down;
}

HHOOK SetHook() {
    return SetWindowsHookExA(WH_KEYBOARD_LL, HoldBackKeys, GetModuleHandleA(nullptr), 0);
}

struct GuardStart {
    HANDLE ready = nullptr;
    bool hooked = false;
};

DWORD WINAPI RunGuard(LPVOID parameter) {
    auto* start = static_cast<GuardStart*>(parameter);
    MSG message;
    PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // a queue for the quit message
    tRule = KeyRule(KeysDown());
    HHOOK hook = SetHook();
    start->hooked = hook != nullptr;
    SetEvent(start->ready);  // start is the caller's and gone after this
    if (!hook) return 1;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (message.message != kRenewHook) continue;
        // Nothing is pumped between the two calls, so no key meets both hooks.
        // The rule starts again from the keys the system has down: while a
        // dropped hook was gone it saw nothing.
        HHOOK renewed = SetHook();
        if (renewed) {
            UnhookWindowsHookEx(hook);
            hook = renewed;
            tRule = KeyRule(KeysDown());
        }
        *reinterpret_cast<BOOL*>(message.wParam) = renewed != nullptr;
        SetEvent(reinterpret_cast<HANDLE>(message.lParam));
    }
    UnhookWindowsHookEx(hook);
    return 0;
}

}  // namespace

// Asked of Windows on every key: the hook runs on its own thread, and only
// Windows knows at that moment. Two cheap calls, no message to any window.
bool ForegroundIsOurs() {
    DWORD process = 0;
    HWND foreground = GetForegroundWindow();
    return foreground && GetWindowThreadProcessId(foreground, &process) != 0 &&
           process == GetCurrentProcessId();
}

bool KeyboardGuard::SetOn(bool on) {
    if (on == (thread_ != nullptr)) return on ? Renew() : true;
    if (on) return Start();
    PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
    return true;
}

bool KeyboardGuard::Start() {
    GuardStart start{CreateEventA(nullptr, TRUE, FALSE, nullptr), false};
    if (!start.ready) return false;
    thread_ = CreateThread(nullptr, 0, RunGuard, &start, 0, &threadId_);
    if (thread_) {
        // A hook that waits behind other programs' work keeps every key waiting.
        SetThreadPriority(thread_, THREAD_PRIORITY_HIGHEST);
        WaitForSingleObject(start.ready, INFINITE);  // set on every way out of its start
    }
    CloseHandle(start.ready);
    if (thread_ && !start.hooked) {
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
        thread_ = nullptr;
    }
    return thread_ != nullptr;
}

bool KeyboardGuard::Renew() {
    if (!thread_) return false;
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!done) return false;
    BOOL renewed = FALSE;
    bool answered = false;
    if (PostThreadMessageA(threadId_, kRenewHook, reinterpret_cast<WPARAM>(&renewed),
                           reinterpret_cast<LPARAM>(done))) {
        const HANDLE either[] = {done, thread_};
        answered = WaitForMultipleObjects(2, either, FALSE, INFINITE) == WAIT_OBJECT_0;
    }
    CloseHandle(done);
    return answered && renewed;
}

}  // namespace kestrune
