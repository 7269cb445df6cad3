// The keyboard guard: a low-level keyboard hook on a thread of its own,
// renewed and healed, and trusting no thread message.
#include "platform/win32/keyboard_guard.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "lock/key_rule.h"

namespace kestrune {

// Made by the window thread, held by it and by the guard thread, and gone
// when both have let go: neither ever points into the other's stack, and a
// guard thread that ends or is left behind takes nothing with it.
struct GuardLink {
    HHOOK (*setHook)(HOOKPROC) = nullptr;
    HANDLE wake = nullptr;      // set by the window thread: look at the counters
    HANDLE answered = nullptr;  // set by the guard thread: started, or a renewal done
    std::atomic<bool> stopAsked{false};
    std::atomic<unsigned> renewalsAsked{0};
    std::atomic<unsigned> renewalsDone{0};  // the count asked when the last one was done
    std::atomic<int> started{0};            // 1 hooked, -1 not, 0 not yet known
    std::atomic<bool> lastRenewed{false};

    GuardLink() = default;
    GuardLink(const GuardLink&) = delete;
    GuardLink& operator=(const GuardLink&) = delete;
    ~GuardLink() {
        if (wake) CloseHandle(wake);
        if (answered) CloseHandle(answered);
    }
};

namespace {

// How long the window thread waits for the guard thread to start, renew or
// end: far more than any of these takes, short enough that a guard thread
// another program has suspended holds up nothing.
constexpr DWORD kAnswerWaitMs = 5000;

// The keys on which the rule's decisions about presses depend.
constexpr std::array<std::uint32_t, 6> kDecidingKeys = {kVkLMenu,    kVkRMenu, kVkLControl,
                                                        kVkRControl, kVkLWin,  kVkRWin};

// The guard thread's rule and what it knows of its keys; the hook is called
// on the thread that set it.
thread_local KeyRule tRule;
thread_local std::array<unsigned, 256> tEventsOfKey{};
struct Doubt {
    bool open = false;
    unsigned eventsThen = 0;
};
thread_local std::array<Doubt, 256> tDoubts{};

LRESULT CALLBACK HoldBackKeys(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        const bool down = wParam == WM_KEYDOWN || wParam == WM_SYSKEYDOWN;
        ++tEventsOfKey[event->vkCode & 0xFF];
        if (tRule.HoldsBack(event->vkCode, down, ForegroundIsOurs())) return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

bool SystemHasDown(std::uint32_t key) {
    return (GetAsyncKeyState(static_cast<int>(key)) & 0x8000) != 0;
}

std::vector<std::uint32_t> KeysDown() {
    std::vector<std::uint32_t> down;
    for (std::uint32_t key = 1; key < 255; ++key)
        if (SystemHasDown(key)) down.push_back(key);
    return down;
}

// At a renewal the rule is kept: it has seen every key since the thread
// started, and reading all 254 keys from the system costs a round trip
// each under Wine. It can only be wrong after events it never saw, while
// a hook Windows had dropped was gone (a hook that answered too slowly, a
// locked session), and only the modifiers decide about a press; so those
// six are compared with the system. The system's state trails the hook by
// the moment a key takes to be delivered, so the rule is never corrected
// toward letting more through on one look: a modifier the system has down
// counts as down at once (at worst Tab or Esc is held back until it is
// pressed again), and one the rule has down that the system has up is let
// go only when the next renewal finds the same with no event of that key
// between: a release the hook never saw.
void CatchUpWithSystem() {
    for (const std::uint32_t key : kDecidingKeys) {
        const bool down = SystemHasDown(key);
        Doubt& doubt = tDoubts[key];
        if (down == tRule.SystemHasDown(key)) {
            doubt.open = false;
        } else if (down || (doubt.open && doubt.eventsThen == tEventsOfKey[key])) {
            tRule.TakeSystemState(key, down);
            doubt.open = false;
        } else {
            doubt = Doubt{true, tEventsOfKey[key]};
        }
    }
}

void Answer(GuardLink& link) {
    // An answer that cannot be given leaves the window thread to its wait,
    // which ends; the guard goes on either way.
    SetEvent(link.answered);
}

// Sets the hook anew before the old one goes; nothing is pumped between the
// two calls, so no key meets both hooks or neither.
void RenewHook(GuardLink& link, HHOOK& hook) {
    HHOOK renewed = link.setHook(HoldBackKeys);
    if (renewed) {
        UnhookWindowsHookEx(hook);  // fails for a hook Windows dropped: it is gone either way
        hook = renewed;
        CatchUpWithSystem();
    }
    link.lastRenewed = renewed != nullptr;
}

DWORD WINAPI RunGuard(LPVOID parameter) {
    // The thread's own reference to the link, handed over by Start.
    auto* handed = static_cast<std::shared_ptr<GuardLink>*>(parameter);
    const std::shared_ptr<GuardLink> link = std::move(*handed);
    delete handed;

    MSG message;
    PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // a queue for the hook's calls
    tRule = KeyRule(KeysDown());
    HHOOK hook = link->setHook(HoldBackKeys);
    link->started = hook ? 1 : -1;
    Answer(*link);
    if (!hook) return 1;
    DWORD exitCode = 0;
    while (!link->stopAsked) {
        const DWORD woke = MsgWaitForMultipleObjects(1, &link->wake, FALSE, INFINITE, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0 + 1) {
            // Calling PeekMessage runs the hook for the keys waiting on it.
            // Whatever was posted here, by this program or another, WM_QUIT
            // included, means nothing and is dropped.
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            }
            continue;
        }
        if (woke != WAIT_OBJECT_0) {
            // The wait itself failed: the thread ends, and the next renewal starts a new one.
            exitCode = 2;
            break;
        }
        const unsigned asked = link->renewalsAsked;
        if (asked != link->renewalsDone && !link->stopAsked) {
            RenewHook(*link, hook);
            link->renewalsDone = asked;
            Answer(*link);
        }
    }
    UnhookWindowsHookEx(hook);
    return exitCode;
}

// Waits for the guard thread to answer: true once done() holds, false when
// the thread ended or did not answer in time.
template <typename Done>
bool WaitForAnswer(const GuardLink& link, HANDLE thread, Done done) {
    const ULONGLONG until = GetTickCount64() + kAnswerWaitMs;
    for (;;) {
        if (done()) return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= until) return false;
        const HANDLE either[] = {link.answered, thread};
        if (WaitForMultipleObjects(2, either, FALSE, static_cast<DWORD>(until - now)) !=
            WAIT_OBJECT_0)
            return done();
    }
}

bool HasEnded(HANDLE thread) { return WaitForSingleObject(thread, 0) != WAIT_TIMEOUT; }

}  // namespace

HHOOK SetLowLevelKeyboardHook(HOOKPROC procedure) {
    return SetWindowsHookExA(WH_KEYBOARD_LL, procedure, GetModuleHandleA(nullptr), 0);
}

// Asked of Windows on every key: the hook runs on its own thread, and only
// Windows knows at that moment. Two cheap calls, no message to any window.
bool ForegroundIsOurs() {
    DWORD process = 0;
    HWND foreground = GetForegroundWindow();
    return foreground && GetWindowThreadProcessId(foreground, &process) != 0 &&
           process == GetCurrentProcessId();
}

KeyboardGuard::KeyboardGuard(HHOOK (*setHook)(HOOKPROC)) : setHook_(setHook) {}

bool KeyboardGuard::SetOn(bool on) {
    if (!on) {
        Stop();
        return true;
    }
    return thread_ ? Renew() : Start();
}

bool KeyboardGuard::Start() {
    auto link = std::make_shared<GuardLink>();
    link->setHook = setHook_;
    link->wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    link->answered = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!link->wake || !link->answered) return false;
    auto* handed = new std::shared_ptr<GuardLink>(link);
    DWORD threadId = 0;
    HANDLE thread = CreateThread(nullptr, 0, RunGuard, handed, CREATE_SUSPENDED, &threadId);
    if (!thread) {
        delete handed;
        return false;
    }
    // A hook that waits behind other programs' work keeps every key waiting.
    // A thread that cannot have it still guards: started all the same.
    SetThreadPriority(thread, THREAD_PRIORITY_HIGHEST);
    thread_ = thread;
    threadId_ = threadId;
    link_ = link;
    if (ResumeThread(thread) == static_cast<DWORD>(-1)) {
        // Never ran, so the handed reference is still ours to drop.
        TerminateThread(thread, 1);
        delete handed;
        CloseHandle(thread);
        thread_ = nullptr;
        link_.reset();
        return false;
    }
    if (WaitForAnswer(*link, thread, [&link] { return link->started != 0; }) && link->started == 1)
        return true;
    Stop();
    return false;
}

bool KeyboardGuard::Renew() {
    if (!thread_) return Start();
    if (HasEnded(thread_)) {
        // Ended by another program, a fault, or a failed wait: the hook went with it.
        Stop();
        return Start();
    }
    GuardLink& link = *link_;
    const unsigned ticket = ++link.renewalsAsked;
    const bool asked = SetEvent(link.wake) != FALSE;
    if (asked && WaitForAnswer(link, thread_, [&link, ticket] {
            return static_cast<int>(link.renewalsDone - ticket) >= 0;
        }))
        return link.lastRenewed;
    // Not answering, or gone meanwhile: a new thread takes over.
    Stop();
    return Start();
}

void KeyboardGuard::Stop() {
    if (!thread_) return;
    link_->stopAsked = true;
    // The event is the way; a thread message only wakes the thread, which
    // then finds the stop asked for.
    if (!SetEvent(link_->wake)) PostThreadMessageA(threadId_, WM_NULL, 0, 0);
    // A thread that does not end in time ends by itself when it next wakes;
    // the link it holds stays valid until then.
    WaitForSingleObject(thread_, kAnswerWaitMs);
    CloseHandle(thread_);
    thread_ = nullptr;
    threadId_ = 0;
    link_.reset();
}

}  // namespace kestrune
