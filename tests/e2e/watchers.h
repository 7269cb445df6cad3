// What another program of the same user sees of Kestrune's keyboard, shared by
// the end-to-end driver and the Windows layer's tests: the bystander's two
// questions, and a low-level keyboard hook of that other program.
#pragma once

#include <windows.h>

#include <array>
#include <atomic>
#include <thread>

namespace e2e {

// The bystander (tests/e2e/bystander_main.cpp) answers kAskCount with the
// number of clicks and keys it got, and clears it on kAskReset.
constexpr UINT kAskCount = WM_APP + 1;
constexpr UINT kAskReset = WM_APP + 2;

// Another program's keyboard hook, set before Kestrune's (or its guard's)
// next one: hooks are asked newest first, so it sees only the keys Kestrune
// lets through. It counts each key's presses and releases.
class KeyObserver {
public:
    KeyObserver() {
        HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        active_ = this;
        thread_ = std::thread([this, ready] {
            MSG message;
            PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
            threadId_ = GetCurrentThreadId();
            HHOOK hook = SetWindowsHookExA(WH_KEYBOARD_LL, Watch, GetModuleHandleA(nullptr), 0);
            hooked_ = hook != nullptr;
            SetEvent(ready);
            while (GetMessageA(&message, nullptr, 0, 0) > 0) {
            }
            if (hook) UnhookWindowsHookEx(hook);
        });
        WaitForSingleObject(ready, 10000);
        CloseHandle(ready);
    }
    ~KeyObserver() {
        PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
        thread_.join();
        active_ = nullptr;
    }
    KeyObserver(const KeyObserver&) = delete;
    KeyObserver& operator=(const KeyObserver&) = delete;

    bool Hooked() const { return hooked_; }
    void Clear() {
        for (auto& count : presses_) count = 0;
        for (auto& count : releases_) count = 0;
    }
    int Presses(WORD key) const { return presses_[key & 0xFF]; }
    int Releases(WORD key) const { return releases_[key & 0xFF]; }
    int AllPresses() const {
        int all = 0;
        for (const auto& count : presses_) all += count;
        return all;
    }

private:
    static LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam) {
        KeyObserver* observer = active_;
        if (code == HC_ACTION && observer) {
            const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
            const bool down = wParam == WM_KEYDOWN || wParam == WM_SYSKEYDOWN;
            ++(down ? observer->presses_ : observer->releases_)[event->vkCode & 0xFF];
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline std::atomic<KeyObserver*> active_{nullptr};
    std::thread thread_;
    std::atomic<DWORD> threadId_{0};
    std::atomic<bool> hooked_{false};
    std::array<std::atomic<int>, 256> presses_{};
    std::array<std::atomic<int>, 256> releases_{};
};

}  // namespace e2e
