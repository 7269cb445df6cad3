// The keyboard guard: a low-level keyboard hook on a thread of its own,
// renewed and healed, and trusting no thread message.
#include "platform/win32/keyboard_guard.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "lock/key_rule.h"
#include "platform/win32/pointer_hold.h"

namespace kestrune {

// Made by the window thread, held by it and by the guard thread, and gone
// when both have let go: neither ever points into the other's stack, and a
// guard thread that ends or is left behind takes nothing with it.
struct GuardLink {
    HHOOK (*setHook)(HOOKPROC) = nullptr;
    HHOOK (*setMouseHook)(HOOKPROC) = nullptr;
    HANDLE wake = nullptr;      // set by the window thread: look at the counters
    HANDLE answered = nullptr;  // set by the guard thread: started, or a renewal done
    std::atomic<bool> stopAsked{false};
    std::atomic<unsigned> renewalsAsked{0};
    std::atomic<unsigned> renewalsDone{0};  // the count asked when the last one was done
    std::atomic<int> started{0};            // 1 hooked, -1 not, 0 not yet known
    std::atomic<bool> lastRenewed{false};
    HWND keysTo = nullptr;  // the window thread's window told when keys wait; set before the start

    std::mutex keysLock;
    std::deque<GuardedKey> keys;  // handed over, for the window thread, oldest first
    bool told = false;            // the window thread is told, or at work on them

    std::mutex pointerLock;
    bool holdingPointer = false;  // the pointer is held in heldIn
    RECT heldIn{};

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

// A window thread that takes no keys for this long has lost them: the ones
// after this many wait nowhere.
constexpr std::size_t kMostKeysWaiting = 512;

// Sent to the window thread's keys window: keys wait for it.
constexpr UINT kKeysWaiting = WM_APP;

constexpr const char* kKeysWindowClass = "KestruneKeyboardGuardKeys";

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
thread_local GuardLink* tLink = nullptr;

// Tells the window thread only when it is not told yet, or at work: it
// takes one key a turn and tells itself again while more wait.
void HandOver(GuardLink& link, const GuardedKey& key) {
    const std::lock_guard<std::mutex> hold(link.keysLock);
    if (link.keys.size() >= kMostKeysWaiting) return;
    link.keys.push_back(key);
    if (!link.told) link.told = PostMessageA(link.keysTo, kKeysWaiting, 0, 0) != FALSE;
}

LRESULT CALLBACK HoldBackKeys(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        const bool down = wParam == WM_KEYDOWN || wParam == WM_SYSKEYDOWN;
        ++tEventsOfKey[event->vkCode & 0xFF];
        switch (tRule.Route(event->vkCode, down)) {
            case KeyRoute::System:
                if (!down) HandOver(*tLink, GuardedKey{event->vkCode, 0, 0, false, true});
                break;
            case KeyRoute::Ours:
                HandOver(*tLink, GuardedKey{event->vkCode, event->scanCode, event->flags, down});
                return 1;
            case KeyRoute::Nowhere:
                return 1;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

bool OverOurWindow(POINT point) {
    HWND under = WindowFromPoint(point);
    DWORD process = 0;
    return under && GetWindowThreadProcessId(GetAncestor(under, GA_ROOT), &process) != 0 &&
           process == GetCurrentProcessId();
}

LRESULT CALLBACK HoldPointer(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        RECT held{};
        bool holding = false;
        {
            const std::lock_guard<std::mutex> hold(tLink->pointerLock);
            holding = tLink->holdingPointer;
            held = tLink->heldIn;
        }
        if (holding) {
            const auto* event = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
            // Only a click or a turn of the wheel asks what is under the point.
            const bool overOurs = wParam != WM_MOUSEMOVE && OverOurWindow(event->pt);
            const PointerVerdict verdict = JudgePointerEvent(held, event->pt, wParam, overOurs);
            if (verdict.place) SetCursorPos(verdict.at.x, verdict.at.y);
            if (!verdict.pass) return 1;
        }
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

// Sets each hook anew before the old one goes; nothing is pumped between
// the calls, so no event meets both hooks or neither.
void RenewHooks(GuardLink& link, HHOOK& keyboardHook, HHOOK& mouseHook) {
    HHOOK keyboard = link.setHook(HoldBackKeys);
    if (keyboard) {
        UnhookWindowsHookEx(keyboardHook);  // fails for a hook Windows dropped: gone either way
        keyboardHook = keyboard;
        CatchUpWithSystem();
    }
    HHOOK mouse = link.setMouseHook(HoldPointer);
    if (mouse) {
        UnhookWindowsHookEx(mouseHook);
        mouseHook = mouse;
    }
    link.lastRenewed = keyboard != nullptr && mouse != nullptr;
}

DWORD WINAPI RunGuard(LPVOID parameter) {
    // The thread's own reference to the link, handed over by Start.
    auto* handed = static_cast<std::shared_ptr<GuardLink>*>(parameter);
    const std::shared_ptr<GuardLink> link = std::move(*handed);
    delete handed;
    tLink = link.get();

    MSG message;
    PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // a queue for the hook's calls
    tRule = KeyRule(KeysDown());
    HHOOK hook = link->setHook(HoldBackKeys);
    HHOOK mouseHook = hook ? link->setMouseHook(HoldPointer) : nullptr;
    link->started = mouseHook ? 1 : -1;
    Answer(*link);
    if (!mouseHook) {
        if (hook) UnhookWindowsHookEx(hook);
        return 1;
    }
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
            RenewHooks(*link, hook, mouseHook);
            link->renewalsDone = asked;
            Answer(*link);
        }
    }
    UnhookWindowsHookEx(hook);
    UnhookWindowsHookEx(mouseHook);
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

HHOOK SetLowLevelMouseHook(HOOKPROC procedure) {
    return SetWindowsHookExA(WH_MOUSE_LL, procedure, GetModuleHandleA(nullptr), 0);
}

KeyboardGuard::KeyboardGuard(HHOOK (*setHook)(HOOKPROC), HHOOK (*setMouseHook)(HOOKPROC))
    : setHook_(setHook), setMouseHook_(setMouseHook) {}

KeyboardGuard::~KeyboardGuard() {
    SetOn(false);
    if (keysWindow_) DestroyWindow(keysWindow_);
}

LRESULT CALLBACK KeyboardGuard::KeysWindowProcedure(HWND window, UINT message, WPARAM wParam,
                                                    LPARAM lParam) {
    // Closed from outside, the window would take every key with it: no program closes it.
    if (message == WM_CLOSE || (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE))
        return 0;
    if (message != kKeysWaiting) return DefWindowProcA(window, message, wParam, lParam);
    // Another program may post this too: it only makes the next key come sooner.
    if (auto* guard = reinterpret_cast<KeyboardGuard*>(GetWindowLongPtrA(window, GWLP_USERDATA)))
        guard->DeliverNextKey();
    return 0;
}

bool KeyboardGuard::SetOn(bool on) {
    if (!on) {
        Stop();
        return true;
    }
    return thread_ ? Renew() : Start();
}

void KeyboardGuard::HoldPointerIn(const RECT* rect) {
    holdingPointer_ = rect != nullptr;
    if (rect) heldIn_ = *rect;
    if (link_) TellPointerHold(*link_);
}

void KeyboardGuard::TellPointerHold(GuardLink& link) const {
    const std::lock_guard<std::mutex> hold(link.pointerLock);
    link.holdingPointer = holdingPointer_;
    link.heldIn = heldIn_;
}

bool KeyboardGuard::Start() {
    // Gone all the same (the program's own mistake, or a thread end): made
    // again, and the guard thread started anew to hand keys to it.
    if (keysWindow_ && !IsWindow(keysWindow_)) keysWindow_ = nullptr;
    if (!keysWindow_) {
        WNDCLASSA type{};
        type.lpfnWndProc = KeysWindowProcedure;
        type.hInstance = GetModuleHandleA(nullptr);
        type.lpszClassName = kKeysWindowClass;
        RegisterClassA(&type);  // fails once it is registered, which is as good
        keysWindow_ = CreateWindowExA(0, kKeysWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      type.hInstance, nullptr);
        // A guard that could hand no key over would keep the password out too.
        if (!keysWindow_) return false;
        SetWindowLongPtrA(keysWindow_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    if (HWND focus = GetFocus()) lastFocus_ = focus;
    auto link = std::make_shared<GuardLink>();
    link->setHook = setHook_;
    link->setMouseHook = setMouseHook_;
    TellPointerHold(*link);
    link->keysTo = keysWindow_;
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
    if (HWND focus = GetFocus()) lastFocus_ = focus;
    if (!thread_) return Start();
    if (HasEnded(thread_) || !IsWindow(keysWindow_)) {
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

void KeyboardGuard::DeliverNextKey() {
    if (!link_) return;
    GuardLink& link = *link_;
    std::optional<GuardedKey> key;
    {
        const std::lock_guard<std::mutex> hold(link.keysLock);
        if (link.keys.empty()) {
            link.told = false;
            return;
        }
        key = link.keys.front();
        link.keys.pop_front();
    }
    Deliver(*key);
    // Told again only after the key's message is posted, so the key is taken
    // with the state set for it before the next key changes the state.
    const std::lock_guard<std::mutex> hold(link.keysLock);
    link.told = !link.keys.empty() && PostMessageA(keysWindow_, kKeysWaiting, 0, 0) != FALSE;
}

// A call here that fails costs this program the key (or its Shift), never
// hands it to another program.
void KeyboardGuard::Deliver(GuardedKey key) {
    if (key.scanCode == 0) key.scanCode = MapVirtualKeyA(key.virtualKey, MAPVK_VK_TO_VSC);
    // Without the thread's state to start from, the key still goes, with the
    // state left as it is rather than overwritten with a guess.
    KeyState state{};
    const bool known = GetKeyboardState(state.data()) != FALSE;
    if (key.systemGotIt) {
        LetGoOf(key.virtualKey, state);
        if (known) SetKeyboardState(state.data());
        return;
    }
    const KeyMessage message = KeyMessageFor(key, state);
    if (known) SetKeyboardState(state.data());
    deliveredDown_[key.virtualKey & 0xFF] = key.down;
    HWND to = GetFocus();
    if (!to) to = GetActiveWindow();
    if (to) {
        lastFocus_ = to;
    } else if (lastFocus_ && IsWindow(lastFocus_) &&
               GetWindowThreadProcessId(lastFocus_, nullptr) == GetCurrentThreadId()) {
        to = lastFocus_;
    }
    if (to) PostMessageA(to, message.message, message.wParam, message.lParam);
}

void KeyboardGuard::Stop() {
    if (deliveredDown_.any()) {
        // Their releases now go to the system, and may not come here.
        KeyState state{};
        if (GetKeyboardState(state.data())) {
            for (DWORD key = 0; key < deliveredDown_.size(); ++key)
                if (deliveredDown_[key]) LetGoOf(key, state);
            SetKeyboardState(state.data());
        }
        deliveredDown_.reset();
    }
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
