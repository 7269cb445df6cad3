#include "bystander.h"

#include <windows.h>

#include <tlhelp32.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <thread>

#include "check.h"
#include "person.h"
#include "probe.h"
#include "watchers.h"

namespace e2e {

namespace {

HWND Bystander() { return FindWindowA("KestruneBystander", nullptr); }

// Checks that the program behind got no click or key since it was last
// reset; when it got some, the last one is in the report.
bool CheckBystanderGotNothing(HWND bystander, const std::string& what) {
    char got[128] = "";
    if (bystander) GetWindowTextA(bystander, got, sizeof got);
    return Check(bystander && SendMessageA(bystander, kAskCount, 0, 0) == 0, what,
                 std::string("it got ") + got);
}

Window Which(const std::vector<std::string>& arguments) {
    const std::string name = arguments.empty() ? "main" : arguments[0];
    if (name == "prompt") return Window::Prompt;
    if (name == "dialog") return Window::ChangePassword;
    return Window::Main;
}

bool ForegroundIsKestrunes() {
    HWND main = FindProgramWindow(Window::Main);
    HWND foreground = GetForegroundWindow();
    return main && foreground && ProcessOf(foreground) == ProcessOf(main);
}

// Kestrune has the foreground again within a moment.
bool ForegroundBackSoon() {
    for (int waited = 0; waited < 1000; waited += 20) {
        if (ForegroundIsKestrunes()) return true;
        Sleep(20);
    }
    return false;
}

// Brings up the named window if it is a dialog, and prints the spots on its
// frame for xdotool to click: each corner and the middle of each side, on the
// outermost pixels.
void FrameSpots(const std::vector<std::string>& arguments) {
    HWND main = WaitForWindow(Window::Main);
    HWND bystander = Bystander();
    if (!Check(main && bystander, "bystander: Kestrune and the program behind it are up")) return;
    const Window which = Which(arguments);
    if (which != Window::Main) {
        SetForegroundWindow(main);
        Click(FindControl(main, which == Window::Prompt ? "&Free Mouse" : "Change &Password"));
    }
    HWND window = WaitForWindow(which);
    if (!Check(window != nullptr, "bystander: the window to click on is up")) return;
    Settle(300);
    SendMessageA(bystander, kAskReset, 0, 0);
    const RECT r = RectOf(window);
    const POINT spots[] = {{r.left, r.top},
                           {r.right - 1, r.top},
                           {r.left, r.bottom - 1},
                           {r.right - 1, r.bottom - 1},
                           {(r.left + r.right) / 2, r.top},
                           {(r.left + r.right) / 2, r.bottom - 1},
                           {r.left, (r.top + r.bottom) / 2},
                           {r.right - 1, (r.top + r.bottom) / 2}};
    for (const POINT& spot : spots) std::printf("SPOT %ld %ld\n", spot.x, spot.y);
    std::fflush(stdout);
}

// After the clicks: the program behind got nothing, Kestrune has the
// foreground; a dialog is closed with Esc.
void GotNothing(const std::vector<std::string>& arguments) {
    const std::string what = arguments.empty() ? "main" : arguments[0];
    Settle(300);
    CheckBystanderGotNothing(Bystander(),
                             "clicks on the frame of the " + what + " reach no other program");
    Check(ForegroundBackSoon(),
          "after clicks on the frame of the " + what + ", Kestrune has the foreground");
    const Window which = Which(arguments);
    if (which == Window::Main) return;
    PressKey(VK_ESCAPE);
    Check(WaitUntilGone(which), "Esc closes the " + what + " after the clicks");
    Settle(500);
}

// The program behind takes the foreground by itself, five times, just as
// the intruder types a command.
void TakesTheForeground() {
    HWND main = WaitForWindow(Window::Main);
    HWND bystander = Bystander();
    if (!Check(main && bystander, "bystander: Kestrune and the program behind it are up")) return;
    SendMessageA(bystander, kAskReset, 0, 0);
    int back = 0;
    for (int round = 0; round < 5; ++round) {
        SetForegroundWindow(bystander);
        Type("taskkill");
        if (ForegroundBackSoon()) ++back;
    }
    Settle(300);
    CheckBystanderGotNothing(
        bystander, "a program that takes the foreground by itself gets none of what is typed");
    Check(back == 5, "each time Kestrune has the foreground again a moment later",
          std::to_string(back) + " of 5");
    Check(IsWindowEnabled(FindControl(main, "&Free Mouse")) != FALSE, "Kestrune is still trapped");
}

std::vector<DWORD> ThreadsOf(DWORD processId) {
    std::vector<DWORD> threads;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return threads;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == processId) threads.push_back(entry.th32ThreadID);
    CloseHandle(snapshot);
    return threads;
}

// The pointer pushed to both far corners stays in the main window's client area.
bool PointerHeldInMain(HWND main) {
    const RECT client = ClientRectOf(main);
    const FarCorners at = PointerSentToFarCorners(client);
    return SameRect(CurrentClip(), client) && at.topLeft.x == client.left &&
           at.topLeft.y == client.top && at.bottomRight.x == client.right - 1 &&
           at.bottomRight.y == client.bottom - 1;
}

// Another program posts to every thread of the trapped Kestrune what once
// crashed it (WM_APP+1 with a small number) or switched its keyboard guard
// off (WM_QUIT), then takes the foreground every 20 ms while the person
// types. The pointer stays held, nothing typed reaches that program, and
// within one renewal of the guard the task-switching keys are held back again.
// On the thread with the windows a WM_QUIT is a close request: it brings up
// the prompt, as Exit does, and Esc goes on trapped.
void PostsToEveryThread() {
    HWND main = WaitForWindow(Window::Main);
    HWND bystander = Bystander();
    if (!Check(main && bystander, "bystander: Kestrune and the program behind it are up")) return;
    KeyObserver watch;  // before Kestrune's next renewal
    const DWORD kestrune = ProcessOf(main);
    const std::vector<DWORD> threads = ThreadsOf(kestrune);
    int posted = 0;
    for (const DWORD thread : threads) {
        const WPARAM junk[][2] = {{1, 0}, {1, 1}, {~WPARAM{0}, ~WPARAM{0}}, {0x22fe00, 0x22fe08}};
        for (const auto& [wParam, lParam] : junk)
            posted +=
                PostThreadMessageA(thread, WM_APP + 1, wParam, static_cast<LPARAM>(lParam)) ? 1 : 0;
        posted += PostThreadMessageA(thread, WM_QUIT, 0, 0) ? 1 : 0;
    }
    Check(threads.size() >= 2 && posted > 0, "another program posts to every thread of Kestrune",
          std::to_string(posted) + " messages to " + std::to_string(threads.size()) + " threads");
    CheckPromptThenEsc("the quit posted to the window thread");
    Settle(500);
    if (!Check(StillRuns(kestrune), "after the posted messages Kestrune still runs")) return;
    SetForegroundWindow(main);
    Check(PointerHeldInMain(main), "after the posted messages the pointer is held");
    // One renewal of the guard: every 3 s while trapped.
    Settle(3500);
    SetForegroundWindow(main);
    Settle(200);
    watch.Clear();
    PressChord({VK_LMENU, VK_TAB});
    PressKey(VK_LWIN);
    PressChord({VK_LCONTROL, VK_ESCAPE});
    Settle(300);
    Check(
        watch.Presses(VK_TAB) == 0 && watch.Presses(VK_LWIN) == 0 && watch.Presses(VK_ESCAPE) == 0,
        "within one renewal Alt+Tab, the Windows key and Ctrl+Esc are held back again");
    SendMessageA(bystander, kAskReset, 0, 0);
    std::atomic<bool> typing{true};
    std::thread thief([bystander, &typing] {
        while (typing) {
            SetForegroundWindow(bystander);
            Sleep(20);
        }
    });
    for (int round = 0; round < 3; ++round) Type("taskkill");
    typing = false;
    thief.join();
    Settle(300);
    CheckBystanderGotNothing(
        bystander,
        "typed while another program takes the foreground every 20 ms, nothing reaches it");
    Check(ForegroundBackSoon(), "after that Kestrune has the foreground");
    Check(PointerHeldInMain(main), "after that the pointer is held");
    Check(IsWindowEnabled(FindControl(main, "&Free Mouse")) != FALSE, "Kestrune is still trapped");
}

bool Down(WORD key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

struct Held {
    const char* name;
    WORD first;
    WORD second;
};
const Held kHeld[] = {
    {"Tab/Alt", VK_TAB, VK_LMENU}, {"Esc/Ctrl", VK_ESCAPE, VK_LCONTROL}, {"R/Win", 'R', VK_LWIN}};

// Hold the first key, press the second, the first repeating, let go of the
// first and then the second: nothing is left down for other programs.
void HeldKeys() {
    HWND main = WaitForWindow(Window::Main);
    if (!Check(main != nullptr, "held keys: the main window is up")) return;
    SetForegroundWindow(main);
    Settle(200);
    for (const Held& held : kHeld) {
        SendKey(held.first, false);
        SendKey(held.second, false);
        for (int repeat = 0; repeat < 3; ++repeat) SendKey(held.first, false);
        SendKey(held.first, true);
        SendKey(held.second, true);
        Settle(200);
        Check(!Down(held.first) && !Down(held.second),
              std::string("trapped: ") + held.name + " leaves no key down");
    }
    Check(ForegroundIsKestrunes() && IsWindowEnabled(FindControl(main, "&Free Mouse")),
          "after the held keys Kestrune is trapped and has the foreground");
    // Held across the way out: Q down, Win pressed with Q repeating and let
    // go; the owner then frees and exits (the next phase) before Q goes up.
    SendKey('Q', false);
    SendKey(VK_LWIN, false);
    SendKey('Q', false);
    SendKey(VK_LWIN, true);
    Settle(200);
}

void HeldKeysAfter() {
    SendKey('Q', true);
    Settle(200);
    Check(!Down('Q') && !Down(VK_LWIN), "a key held across the way out is not left down");
    for (const Held& held : kHeld)
        Check(!Down(held.first) && !Down(held.second),
              std::string("after the way out: ") + held.name + " not down");
    if (HWND bystander = Bystander()) PostMessageA(bystander, WM_CLOSE, 0, 0);
}

}  // namespace

bool RunBystanderPhase(const std::string& name, const std::vector<std::string>& arguments) {
    const std::map<std::string, std::function<void()>> phases = {
        {"bystander-frame-spots", [&] { FrameSpots(arguments); }},
        {"bystander-got-nothing", [&] { GotNothing(arguments); }},
        {"bystander-takes-foreground", TakesTheForeground},
        {"held-keys", HeldKeys},
        {"bystander-posts-to-threads", PostsToEveryThread},
        {"held-keys-after", HeldKeysAfter},
    };
    const auto phase = phases.find(name);
    if (phase == phases.end()) return false;
    phase->second();
    return true;
}

}  // namespace e2e
