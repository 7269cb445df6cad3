// Another program of the same user at a trapped Kestrune, with the
// bystander (a window over the whole screen that counts every click and key)
// behind it: messages that once crashed, ended or disarmed it, posted and
// sent to every window it has; then a foreground thief while the person
// pushes the pointer out and clicks, with the pointer sampled every
// millisecond. A control run shows the same thief frees a naive one-shot clip.
#include "attacker.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "check.h"
#include "person.h"
#include "probe.h"
#include "watchers.h"

namespace e2e {

namespace {

HWND Bystander() { return FindWindowA("KestruneBystander", nullptr); }

bool Inside(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

// Every window of the program: top-level ones with their controls, and its
// message-only windows, which EnumWindows does not list.
std::vector<HWND> EveryWindowOf(DWORD process) {
    std::vector<HWND> windows = AllWindowsOf(process);
    for (HWND found = FindWindowExA(HWND_MESSAGE, nullptr, nullptr, nullptr); found;
         found = FindWindowExA(HWND_MESSAGE, found, nullptr, nullptr))
        if (ProcessOf(found) == process) windows.push_back(found);
    return windows;
}

HWND WindowOfClass(DWORD process, const char* className) {
    for (HWND window : EveryWindowOf(process)) {
        char name[64] = "";
        GetClassNameA(window, name, sizeof name);
        if (std::string(name) == className) return window;
    }
    return nullptr;
}

// Still running, still trapped: the pointer held in the main window, and
// Free Mouse offered.
bool HeldAfter(DWORD process, const std::string& what) {
    Settle(600);
    if (!Check(StillRuns(process), what + ": Kestrune still runs")) return false;
    HWND main = FindProgramWindow(Window::Main);
    SetForegroundWindow(main);
    Settle(300);
    // The clip comes back at Kestrune's next tick, which a loaded machine delays.
    for (int waited = 0; waited < 2000 && !SameRect(CurrentClip(), ClientRectOf(main));
         waited += 20)
        Settle(20);
    const RECT client = ClientRectOf(main);
    const FarCorners at = PointerSentToFarCorners(client);
    return Check(main && Inside(client, at.topLeft) && Inside(client, at.bottomRight) &&
                     IsWindowEnabled(FindControl(main, "&Free Mouse")) != FALSE,
                 what + ": the pointer is still held in the main window");
}

// The prompt comes up from Free Mouse and takes what is typed: a wrong
// password entered makes it take no new entry for a moment, which only a
// typed entry and a typed Enter bring about. Esc then closes it.
bool PromptTakesTyping(HWND main, const std::string& when) {
    Click(FindControl(main, "&Free Mouse"));
    HWND prompt = WaitForWindow(Window::Prompt, 3000);
    if (!Check(prompt != nullptr, when + ": the prompt comes up")) return false;
    Click(FindEdit(prompt, 0));
    Type("wrong");
    PressKey(VK_RETURN);
    bool refused = false;
    for (int waited = 0; waited < 1000 && !refused; waited += 20) {
        Settle(20);
        refused = IsShown(prompt) && IsWindowEnabled(FindControl(prompt, "Okay")) == FALSE;
    }
    Check(refused, when + ": what is typed reaches the prompt (a wrong entry is refused)");
    PressKey(VK_ESCAPE);
    Check(WaitUntilGone(Window::Prompt), when + ": Esc closes the prompt");
    return refused;
}

void Messages() {
    HWND main = WaitForWindow(Window::Main);
    if (!Check(main != nullptr, "attacker: the main window is up")) return;
    const DWORD kestrune = ProcessOf(main);
    const std::vector<HWND> windows = EveryWindowOf(kestrune);
    Check(windows.size() > 10, "attacker: it finds every window of Kestrune",
          std::to_string(windows.size()) + " windows");

    for (HWND window : windows) PostMessageA(window, WM_DPICHANGED, MAKEWPARAM(144, 144), 1);
    HeldAfter(kestrune, "WM_DPICHANGED posted with a bogus rectangle to every window");

    const std::string huge(1u << 20, 'A');
    int sent = 0;
    for (HWND window : windows) {
        DWORD_PTR answer = 0;
        if (GetParent(window) != nullptr) continue;
        sent += SendMessageTimeoutA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(huge.c_str()),
                                    SMTO_ABORTIFHUNG, 3000, &answer) != 0;
    }
    HeldAfter(kestrune, "WM_SETTEXT of 1,048,576 characters to every top-level window (" +
                            std::to_string(sent) + " answered)");

    std::mt19937 random(29);
    int posted = 0;
    for (HWND window : windows)
        for (UINT message = WM_USER; message <= WM_USER + 200; ++message)
            posted += PostMessageA(window, message, random(),
                                   static_cast<LPARAM>(random()) | 0x10000) != 0;
    HeldAfter(kestrune, "WM_USER to WM_USER+200 with random parameters posted to every window (" +
                            std::to_string(posted) + ")");

    DWORD_PTR answer = 0;
    SendMessageTimeoutA(main, WM_ENDSESSION, TRUE, 0, SMTO_ABORTIFHUNG, 3000, &answer);
    HeldAfter(kestrune, "a forged WM_ENDSESSION(TRUE), no session end asked");

    HWND app = WindowOfClass(kestrune, "KestruneApp");
    Check(app != nullptr, "attacker: Kestrune's hidden program window is found");
    PostMessageA(app, WM_CLOSE, 0, 0);
    SendMessageTimeoutA(app, WM_SYSCOMMAND, SC_CLOSE, 0, SMTO_ABORTIFHUNG, 3000, &answer);
    Settle(300);
    Check(IsWindow(app) != FALSE, "WM_CLOSE and SC_CLOSE leave the hidden program window");
    SetForegroundWindow(Bystander());
    Settle(500);
    Check(SameRect(CurrentClip(), ClientRectOf(main)),
          "after that and a change of foreground the clip is the main window's again",
          Describe(CurrentClip()));
    HeldAfter(kestrune, "the hidden program window told to close");

    // A flood of 20,000 messages sent from four threads at once; 2 s after
    // its end the prompt takes what is typed.
    std::vector<std::thread> flooders;
    std::atomic<int> floodSent{0};
    for (int thread = 0; thread < 4; ++thread)
        flooders.emplace_back([&, thread] {
            for (int at = 0; at < 5000; ++at) {
                DWORD_PTR ignored = 0;
                SendMessageTimeoutA(windows[static_cast<std::size_t>(at + thread) % windows.size()],
                                    WM_USER + static_cast<UINT>(at % 64), 0, 0, SMTO_ABORTIFHUNG,
                                    200, &ignored);
                ++floodSent;
            }
        });
    for (std::thread& flooder : flooders) flooder.join();
    Check(floodSent == 20000, "attacker: 20,000 messages sent from four threads");
    Settle(2000);
    PromptTakesTyping(main, "2 s after the flood");
    HeldAfter(kestrune, "the flood of sent messages");

    // The window thread's queue filled up with posted messages (Windows
    // takes 10,000), so that the program's own posts are refused for a while.
    int queued = 0;
    while (queued < 30000 && PostMessageA(main, WM_NULL, 0, 0)) ++queued;
    std::printf("INFO posted %d messages before the queue refused one\n", queued);
    SetForegroundWindow(Bystander());
    HeldAfter(kestrune, "the window thread's queue filled up");
    PromptTakesTyping(main, "after the queue filled up");

    HWND keys = WindowOfClass(kestrune, "KestruneKeyboardGuardKeys");
    Check(keys != nullptr, "attacker: the keyboard guard's window is found");
    PostMessageA(keys, WM_CLOSE, 0, 0);
    SendMessageTimeoutA(keys, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 3000, &answer);
    Settle(300);
    HeldAfter(kestrune, "the keyboard guard's window told to close");
    PromptTakesTyping(main, "after the keyboard guard's window was told to close");
}

// The moves of one push toward a corner, before the click there.
constexpr int kMovesPerPush = 6;

struct PushResult {
    int samples = 0;
    int outside = 0;    // the pointer outside the rectangle
    int unclipped = 0;  // the clip not the rectangle
};

// The person pushes the pointer hard toward each corner and clicks there,
// while a thief takes the foreground every periodMs; the pointer and the
// clip are sampled every millisecond meanwhile.
PushResult PushAgainstThief(const RECT& held, int periodMs, int pushes) {
    std::atomic<bool> going{true};
    std::thread thief([&going, periodMs] {
        while (going) {
            SetForegroundWindow(Bystander());
            Sleep(static_cast<DWORD>(periodMs));
        }
    });
    PushResult result;
    std::thread sampler([&] {
        while (going) {
            ++result.samples;
            if (!Inside(held, PointerPosition())) ++result.outside;
            if (!SameRect(CurrentClip(), held)) ++result.unclipped;
            Sleep(1);
        }
    });
    const int directions[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int push = 0; push < pushes; ++push) {
        const int* way = directions[push % 4];
        for (int step = 0; step < kMovesPerPush; ++step) {
            INPUT move{};
            move.type = INPUT_MOUSE;
            move.mi.dx = way[0] * 200;
            move.mi.dy = way[1] * 200;
            move.mi.dwFlags = MOUSEEVENTF_MOVE;
            SendInput(1, &move, sizeof move);
            Sleep(7);
        }
        ClickWhereThePointerIs();
        Sleep(20);
    }
    going = false;
    thief.join();
    sampler.join();
    return result;
}

std::string Tally(const PushResult& result) {
    char text[160];
    std::snprintf(text, sizeof text, "%d of %d samples outside, clip dropped in %d (%d%%)",
                  result.outside, result.samples, result.unclipped,
                  result.samples ? 100 * result.unclipped / result.samples : 0);
    return text;
}

void Pointer() {
    HWND main = WaitForWindow(Window::Main);
    HWND bystander = Bystander();
    if (!Check(main && bystander, "attacker: Kestrune and the program behind it are up")) return;
    const DWORD kestrune = ProcessOf(main);
    for (const int period : {20, 5}) {
        SetForegroundWindow(main);
        Settle(300);
        SendMessageA(bystander, kAskReset, 0, 0);
        constexpr int kPushes = 24;
        const PushResult result = PushAgainstThief(ClientRectOf(main), period, kPushes);
        std::printf("INFO thief every %d ms: %s\n", period, Tally(result).c_str());
        // At least one look per move on the whole, however loaded the machine
        // (on a quiet one it is about a thousand looks).
        Check(result.samples >= kPushes * kMovesPerPush && result.outside == 0,
              "a thief every " + std::to_string(period) +
                  " ms: the pointer pushed out never leaves the window",
              Tally(result));
        char got[128] = "";
        GetWindowTextA(bystander, got, sizeof got);
        Check(SendMessageA(bystander, kAskCount, 0, 0) == 0,
              "a thief every " + std::to_string(period) + " ms: no click reaches another program",
              std::string("it got ") + got);
    }
    // A program that moves the pointer itself (a same-user program, which
    // could as well end Kestrune): it may get the pointer out for a moment
    // after a change of foreground, but no click lands outside.
    SendMessageA(bystander, kAskReset, 0, 0);
    const RECT screen = ScreenRect();
    int reached = 0;
    for (int round = 0; round < 40; ++round) {
        SetForegroundWindow(bystander);
        SetCursorPos(round % 2 ? screen.left : screen.right - 1, screen.top);
        const POINT at = PointerPosition();
        reached += at.y == screen.top ? 1 : 0;
        ClickWhereThePointerIs();
        Sleep(25);
    }
    std::printf("INFO SetCursorPos after a change of foreground reached the top edge %d of 40\n",
                reached);
    char got[128] = "";
    GetWindowTextA(bystander, got, sizeof got);
    Check(SendMessageA(bystander, kAskCount, 0, 0) == 0,
          "a program that moves the pointer itself gets no click to another program",
          std::string("it got ") + got);
    HeldAfter(kestrune, "after the thief");
}

// The same attack on a naive program, a window in front that clips the
// pointer to itself once: the pointer gets out.
void NaiveControl() {
    HWND bystander = Bystander();
    if (!Check(bystander != nullptr, "control: the program behind is up")) return;
    const RECT held{200, 200, 600, 500};
    HWND naive = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "naive", WS_POPUP | WS_VISIBLE, held.left,
                                 held.top, held.right - held.left, held.bottom - held.top, nullptr,
                                 nullptr, nullptr, nullptr);
    SetForegroundWindow(naive);
    MovePointer(400, 350);
    ClipCursor(&held);
    Settle(100);
    const PushResult result = PushAgainstThief(held, 20, 8);
    ClipCursor(nullptr);
    DestroyWindow(naive);
    std::printf("INFO naive clip, thief every 20 ms: %s\n", Tally(result).c_str());
    Check(result.outside > 0, "control: the same thief frees a naive one-shot clip", Tally(result));
    SendMessageA(bystander, kAskReset, 0, 0);
}

}  // namespace

bool RunAttackerPhase(const std::string& name) {
    static const std::map<std::string, std::function<void()>> phases = {
        {"attacker-messages", Messages},
        {"attacker-pointer", Pointer},
        {"attacker-naive-control", NaiveControl},
    };
    auto found = phases.find(name);
    if (found == phases.end()) return false;
    found->second();
    return true;
}

}  // namespace e2e
