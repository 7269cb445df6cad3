#include "keyboard_walk.h"

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "check.h"
#include "person.h"
#include "probe.h"

namespace e2e {

namespace {

constexpr const char* kPasswordLower =
    "secret1";  // as the walk set it, in the case the program keeps

// A keyboard hook of another program. Hooks are asked newest first, so one
// installed before Kestrune's sees only the keys Kestrune lets through.
class KeyObserver {
public:
    KeyObserver() {
        HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        active_ = this;
        thread_ = CreateThread(nullptr, 0, Run, ready, 0, &threadId_);
        WaitForSingleObject(ready, 5000);
        CloseHandle(ready);
    }
    ~KeyObserver() {
        PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
        WaitForSingleObject(thread_, 5000);
        CloseHandle(thread_);
        active_ = nullptr;
    }
    KeyObserver(const KeyObserver&) = delete;
    KeyObserver& operator=(const KeyObserver&) = delete;

    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        pressed_.clear();
    }
    bool SawPressed(WORD key) {
        std::lock_guard<std::mutex> lock(mutex_);
        return pressed_.count(key) != 0;
    }

private:
    static LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HC_ACTION && (wParam == WM_KEYDOWN || wParam == WM_SYSKEYDOWN)) {
            const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
            std::lock_guard<std::mutex> lock(active_->mutex_);
            active_->pressed_.insert(static_cast<WORD>(event->vkCode));
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static DWORD WINAPI Run(LPVOID ready) {
        MSG message;
        PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
        HHOOK hook = SetWindowsHookExA(WH_KEYBOARD_LL, Watch, GetModuleHandleA(nullptr), 0);
        SetEvent(static_cast<HANDLE>(ready));
        while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        }
        UnhookWindowsHookEx(hook);
        return 0;
    }

    static KeyObserver* active_;
    HANDLE thread_ = nullptr;
    DWORD threadId_ = 0;
    std::mutex mutex_;
    std::set<WORD> pressed_;
};

KeyObserver* KeyObserver::active_ = nullptr;

struct Chord {
    const char* name;
    std::vector<WORD> keys;      // pressed in order, released in reverse
    std::vector<WORD> heldBack;  // what must not reach the system while trapped
};

const Chord kTaskSwitchingChords[] = {
    {"Alt+Tab", {VK_LMENU, VK_TAB}, {VK_TAB}},
    {"Alt+Shift+Tab", {VK_LMENU, VK_LSHIFT, VK_TAB}, {VK_TAB}},
    {"Alt+Esc", {VK_LMENU, VK_ESCAPE}, {VK_ESCAPE}},
    {"Ctrl+Esc", {VK_LCONTROL, VK_ESCAPE}, {VK_ESCAPE}},
    {"Ctrl+Shift+Esc", {VK_LCONTROL, VK_LSHIFT, VK_ESCAPE}, {VK_ESCAPE}},
    {"the left Windows key", {VK_LWIN}, {VK_LWIN}},
    {"the right Windows key", {VK_RWIN}, {VK_RWIN}},
    {"Win+R", {VK_LWIN, 'R'}, {VK_LWIN, 'R'}},
    {"Win+D", {VK_LWIN, 'D'}, {VK_LWIN, 'D'}},
    {"the Applications key", {VK_APPS}, {VK_APPS}},
};

// Keys that do nothing in Kestrune's main window (no mnemonic, no default button).
const Chord kOrdinaryKeys[] = {
    {"a letter", {'Q'}, {'Q'}},
    {"a digit", {'7'}, {'7'}},
    {"punctuation", {VK_OEM_PERIOD}, {VK_OEM_PERIOD}},
    {"Shift+letter", {VK_LSHIFT, 'Z'}, {VK_LSHIFT, 'Z'}},
    {"Home", {VK_HOME}, {VK_HOME}},
    {"End", {VK_END}, {VK_END}},
    {"Backspace", {VK_BACK}, {VK_BACK}},
};

void SendChord(const std::vector<WORD>& keys) {
    std::vector<INPUT> inputs;
    for (bool up : {false, true})
        for (std::size_t i = 0; i < keys.size(); ++i) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = keys[up ? keys.size() - 1 - i : i];
            input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
            inputs.push_back(input);
        }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

bool SawAny(KeyObserver& observer, const std::vector<WORD>& keys) {
    for (WORD key : keys)
        if (observer.SawPressed(key)) return true;
    return false;
}

// Sends each chord in turn; checks whether its keys reached the system.
void CheckChords(KeyObserver& observer, const std::string& when, bool reachTheSystem) {
    for (const Chord& chord : kTaskSwitchingChords) {
        observer.Clear();
        SendChord(chord.keys);
        Settle(150);
        const bool reached = SawAny(observer, chord.heldBack);
        Check(
            reached == reachTheSystem,
            when + ": " + chord.name + (reachTheSystem ? " reaches the system" : " is held back"));
    }
}

bool InMenuMode(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) &&
           (info.flags & GUI_INMENUMODE);
}

void CheckStillTrapped(HWND holder, const std::string& when) {
    const RECT clip = CurrentClip();
    Check(SameRect(clip, ClientRectOf(holder)), when + ": the pointer is still held in the window",
          "clip " + Describe(clip) + ", window " + Describe(ClientRectOf(holder)));
    Check(GetForegroundWindow() == holder, when + ": the window keeps the foreground");
    // Alt+Tab held back leaves Alt pressed and let go alone, which opens a window's menu.
    Check(!(GetWindowLongPtrA(holder, GWL_STYLE) & WS_SYSMENU) && !GetMenu(holder),
          when + ": the window has no menu a lone Alt could open");
    Check(!InMenuMode(holder), when + ": a lone Alt left behind opens no menu");
}

}  // namespace

void KeyboardGuardWalk() {
    HWND main = WaitForWindow(Window::Main);
    if (!Check(main != nullptr, "keyboard: the main window is up")) return;
    KeyObserver observer;
    CheckChords(observer, "before the trap", true);

    SetForegroundWindow(main);
    Click(FindControl(main, "&Trap Mouse"));
    Settle(200);
    if (!Check(IsWindowEnabled(FindControl(main, "&Free Mouse")), "keyboard: trapped by a click"))
        return;
    CheckChords(observer, "trapped", false);
    // Kestrune takes every key from the system while trapped, ordinary ones
    // too, and hands them to its own window: typing in the prompt below
    // shows they arrive there.
    for (const Chord& keys : kOrdinaryKeys) {
        observer.Clear();
        SendChord(keys.keys);
        Settle(100);
        Check(!SawAny(observer, keys.heldBack),
              std::string("trapped: ") + keys.name + " reaches no other program");
    }
    CheckStillTrapped(main, "trapped, after the chords");

    Click(FindControl(main, "Change &Password"));
    HWND dialog = WaitForWindow(Window::ChangePassword);
    if (Check(dialog != nullptr, "trapped: the change-password dialog opens")) {
        Settle(200);
        CheckChords(observer, "change-password dialog up while trapped", false);
        CheckStillTrapped(dialog, "change-password dialog up while trapped");
        PressKey(VK_ESCAPE);
        Check(WaitUntilGone(Window::ChangePassword), "Esc still closes the change-password dialog");
        Settle(300);
    }

    // Alt with a letter still works in Kestrune's own windows: Alt+F is Free Mouse.
    SetForegroundWindow(main);
    SendChord({VK_LMENU, 'F'});
    HWND prompt = WaitForWindow(Window::Prompt);
    if (!Check(prompt != nullptr, "trapped: Alt+F opens the prompt")) return;
    Settle(200);
    CheckChords(observer, "prompt up while trapped", false);
    CheckStillTrapped(prompt, "prompt up while trapped");

    // A wrong password: Okay is disabled for a while, and Enter does nothing
    // until it is back, not even with the right password in the box.
    HWND okay = FindControl(prompt, "Okay");
    Click(FindEdit(prompt, 0));
    Type("wrong");
    Click(okay);
    Check(!IsWindowEnabled(okay), "a wrong password disables Okay");
    std::vector<WORD> retype{VK_END};
    retype.insert(retype.end(), 10, VK_BACK);
    for (const char* c = kPasswordLower; *c; ++c)
        retype.push_back(static_cast<WORD>(VkKeyScanA(*c) & 0xFF));
    for (WORD key : retype) SendChord({key});
    SendChord({VK_RETURN});
    Settle(300);
    Check(IsWindowEnabled(FindControl(main, "&Free Mouse")) &&
              FindProgramWindow(Window::Prompt) == prompt,
          "Enter while Okay is disabled does nothing, even with the right password");
    Check(WaitUntilEnabled(okay), "Okay is enabled again after the wait");
    PressKey(VK_RETURN);
    Check(WaitUntilGone(Window::Prompt), "after the wait the right password frees");
    Settle(300);
    Check(IsWindowEnabled(FindControl(main, "&Trap Mouse")), "keyboard: freed");
    CheckChords(observer, "freed", true);
}

}  // namespace e2e
