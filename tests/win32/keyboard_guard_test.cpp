// The keyboard guard on the real (Wine) desktop, watched as another program
// watches it: a low-level hook set before the guard's sees only the keys the
// guard lets through to the system, a program of another process in the
// foreground counts every key it gets, and this program's own window
// writes down what it gets. Keys are real input (SendInput); other programs
// post to the guard thread and end it, as any program of the same user can.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// The Windows headers as the layer takes them, before any other includes
// <windows.h> with its MessageBox macro.
#include "platform/sim/sim_guardian.h"
#include "platform/win32/windows_api.h"

#include "../e2e/watchers.h"
#include "forms/runtime.h"
#include "platform/win32/handles.h"
#include "platform/win32/keyboard_guard.h"
#include "platform/win32/one_copy.h"
#include "platform/win32/win32_autostart.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/win32_host.h"
#include "platform/win32/win32_settings.h"

namespace kestrune {
namespace {

using e2e::kAskCount;
using e2e::kAskReset;
using e2e::KeyObserver;

std::string ThisFolder() {
    char path[MAX_PATH] = "";
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of("\\/"));
}

class Bystander {
public:
    Bystander() {
        // Appended piece by piece: GCC 12 at -O3 warns wrongly on "..." + std::string.
        std::string command(1, '"');
        command.append(ThisFolder());
        command.append("\\kestrune-bystander.exe\"");
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &process_))
            return;
        CloseHandle(process_.hThread);
        for (int tries = 0; tries < 200 && !window_; ++tries) {
            window_ = FindWindowA("KestruneBystander", nullptr);
            if (!window_) Sleep(50);
        }
    }
    ~Bystander() {
        if (!process_.hProcess) return;
        if (window_) PostMessageA(window_, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process_.hProcess, 5000) != WAIT_OBJECT_0)
            TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hProcess);
    }
    Bystander(const Bystander&) = delete;
    Bystander& operator=(const Bystander&) = delete;

    HWND Window() const { return window_; }
    LRESULT KeysAndClicksGot() const { return SendMessageA(window_, kAskCount, 0, 0); }
    void Reset() const { SendMessageA(window_, kAskReset, 0, 0); }

private:
    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
};

// Runs this thread's messages for a while: the guard hands keys to the
// window thread, which this one is here, and its window takes them here.
void Pump(DWORD ms) {
    const ULONGLONG until = GetTickCount64() + ms;
    for (ULONGLONG now = GetTickCount64(); now < until; now = GetTickCount64()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(until - now), QS_ALLINPUT);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}

// What this program's window got.
struct Got {
    std::vector<WORD> presses;
    std::array<int, 256> releases{};
    std::string characters;
    std::string systemCharacters;
};

// A window of this process on the test's own thread, standing in for
// Kestrune's: it writes down the keys it gets and the characters they make.
class OwnWindow {
public:
    OwnWindow() {
        WNDCLASSA type{};
        type.lpfnWndProc = Procedure;
        type.hInstance = GetModuleHandleA(nullptr);
        type.lpszClassName = "KestruneGuardTestWindow";
        RegisterClassA(&type);
        window_ = CreateWindowExA(WS_EX_TOPMOST, type.lpszClassName, "ours", WS_POPUP | WS_VISIBLE,
                                  100, 100, 300, 200, nullptr, nullptr, type.hInstance, nullptr);
    }
    ~OwnWindow() { DestroyWindow(window_); }
    OwnWindow(const OwnWindow&) = delete;
    OwnWindow& operator=(const OwnWindow&) = delete;

    HWND Window() const { return window_; }
    void Clear() { got_ = Got{}; }
    // Every key that went down, by the name its message gives it, in order.
    const std::vector<WORD>& Presses() const { return got_.presses; }
    int Releases(WORD key) const { return got_.releases[key & 0xFF]; }
    const std::string& Characters() const { return got_.characters; }
    const std::string& SystemCharacters() const { return got_.systemCharacters; }

private:
    // Alt alone would open the window menu; this window has none to open.
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        const bool repeat = (lParam & (KF_REPEAT << 16)) != 0;
        switch (message) {
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:
                if (!repeat) got_.presses.push_back(static_cast<WORD>(wParam));
                return 0;
            case WM_KEYUP:
            case WM_SYSKEYUP:
                ++got_.releases[wParam & 0xFF];
                return 0;
            case WM_CHAR:
                got_.characters += static_cast<char>(wParam);
                return 0;
            case WM_SYSCHAR:
                got_.systemCharacters += static_cast<char>(wParam);
                return 0;
            case WM_SYSCOMMAND:
                if ((wParam & 0xFFF0) == SC_KEYMENU) return 0;
                break;
            default:
                break;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    static inline Got got_;
    HWND window_ = nullptr;
};

using KeyEvent = std::pair<WORD, bool>;  // the key, and whether it goes down

void Send(const std::vector<KeyEvent>& events) {
    std::vector<INPUT> inputs;
    for (const auto& [key, down] : events) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Pressed in order, released in reverse.
std::vector<KeyEvent> Chord(const std::vector<WORD>& keys) {
    std::vector<KeyEvent> events;
    for (WORD key : keys) events.emplace_back(key, true);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) events.emplace_back(*key, false);
    return events;
}

// Keys reach the hooks a moment after SendInput returns, and this thread's
// window when its messages are run.
void LetKeysArrive() { Pump(300); }

bool Down(WORD key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

// The system's view of a key, which Wine may give a moment late.
bool BecomesDown(WORD key) {
    for (int tries = 0; tries < 100 && !Down(key); ++tries) Pump(20);
    return Down(key);
}

// Puts a modifier down for the system. Wine lines its Shift, Ctrl and Alt
// up with the X server's keys whenever one of its windows gets the X focus
// (KeymapNotify), and X never saw a key SendInput put down: one that comes
// just after the press lets it up again. So it is pressed again until it
// stays down.
bool PutDown(WORD modifier) {
    for (int tries = 0; tries < 3; ++tries) {
        Send({{modifier, true}});
        LetKeysArrive();
        if (BecomesDown(modifier)) return true;
    }
    return false;
}

bool BringToFront(HWND window) {
    for (int tries = 0; tries < 100; ++tries) {
        if (GetForegroundWindow() == window) return true;
        SetForegroundWindow(window);
        Pump(20);
    }
    return GetForegroundWindow() == window;
}

bool ThreadRuns(DWORD threadId) {
    HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, threadId);
    if (!thread) return false;
    const bool runs = WaitForSingleObject(thread, 0) == WAIT_TIMEOUT;
    CloseHandle(thread);
    return runs;
}

// Ends the guard thread as another program can; true once it has ended.
bool EndThread(DWORD threadId) {
    HANDLE thread = OpenThread(THREAD_TERMINATE | SYNCHRONIZE, FALSE, threadId);
    if (!thread) return false;
    const bool ended =
        TerminateThread(thread, 3) && WaitForSingleObject(thread, 5000) == WAIT_OBJECT_0;
    CloseHandle(thread);
    return ended;
}

class GuardOnWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(observer.Hooked()) << "the observer's hook could not be set";
        ASSERT_NE(bystander.Window(), nullptr) << "the bystander did not start";
        ASSERT_NE(own.Window(), nullptr);
        // The guard comes on with this program's window in front, as it does when trapping.
        ASSERT_TRUE(BringToFront(own.Window()));
    }
    // A test that stopped half-way may have left a key down: the next starts with none.
    void TearDown() override {
        guard.SetOn(false);
        Send({{VK_LSHIFT, false}, {VK_RSHIFT, false}, {VK_LCONTROL, false}, {VK_LMENU, false}});
        LetKeysArrive();
    }

    // With the bystander in front: true when neither the observer nor the
    // bystander got any of the keys.
    ::testing::AssertionResult TypedToBystanderReachesNoOne(const std::vector<KeyEvent>& keys) {
        if (!BringToFront(bystander.Window()))
            return ::testing::AssertionFailure() << "the bystander did not come to the front";
        bystander.Reset();
        observer.Clear();
        Send(keys);
        LetKeysArrive();
        const int seen = observer.AllPresses();
        const LRESULT got = bystander.KeysAndClicksGot();
        if (seen == 0 && got == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "another hook saw " << seen << " presses, the bystander got " << got;
    }

    KeyObserver observer;  // before the guard's hook
    Bystander bystander;
    OwnWindow own;
    KeyboardGuard guard;
};

const std::vector<KeyEvent> kTyped = Chord({'T', 'A', 'S', 'K'});

// --- What the guard holds back ----------------------------------------------------

struct HoldCase {
    const char* what;
    std::vector<KeyEvent> keys;
    std::vector<WORD> ownGets;  // the presses this program's window gets, in order
    const char* characters;     // and the characters they make there
    const char* systemCharacters;
};

const HoldCase kHoldCases[] = {
    {"typing", Chord({'Q', '7', VK_RETURN}), {'Q', '7', VK_RETURN}, "q7\r", ""},
    {"Shift+letter", Chord({VK_LSHIFT, 'A'}), {VK_SHIFT, 'A'}, "A", ""},
    {"right Shift+digit", Chord({VK_RSHIFT, '1'}), {VK_SHIFT, '1'}, "!", ""},
    {"Ctrl+letter", Chord({VK_LCONTROL, 'A'}), {VK_CONTROL, 'A'}, "\x01", ""},
    {"Alt+letter, a mnemonic", Chord({VK_LMENU, 'F'}), {VK_MENU, 'F'}, "", "f"},
    {"Alt+Tab", Chord({VK_LMENU, VK_TAB}), {VK_MENU}, "", ""},
    {"Ctrl+Esc", Chord({VK_LCONTROL, VK_ESCAPE}), {VK_CONTROL}, "", ""},
    {"the Windows key", Chord({VK_LWIN}), {}, "", ""},
    {"Win+R", Chord({VK_RWIN, 'R'}), {}, "", ""},
};

// Whichever program is in front, no key reaches the system, and this
// program's window gets every key the rule leaves it, meaning what it
// means: the person's typing is not lost in the moment another program
// has taken the foreground.
TEST_F(GuardOnWindows, HandsThisProgramWhatTheRuleLeavesItAndTheSystemNothing) {
    ASSERT_TRUE(guard.SetOn(true));
    for (const bool oursInFront : {true, false}) {
        for (const HoldCase& hold : kHoldCases) {
            SCOPED_TRACE(std::string(hold.what) + (oursInFront ? ", ours in front" : ", theirs"));
            ASSERT_TRUE(BringToFront(oursInFront ? own.Window() : bystander.Window()));
            bystander.Reset();
            observer.Clear();
            own.Clear();
            Send(hold.keys);
            LetKeysArrive();
            EXPECT_EQ(observer.AllPresses(), 0);
            EXPECT_EQ(bystander.KeysAndClicksGot(), 0);
            EXPECT_EQ(own.Presses(), hold.ownGets);
            for (WORD key : hold.ownGets) EXPECT_EQ(own.Releases(key), 1) << "key " << key;
            EXPECT_EQ(own.Characters(), hold.characters);
            EXPECT_EQ(own.SystemCharacters(), hold.systemCharacters);
            for (const auto& [key, down] : hold.keys) EXPECT_FALSE(Down(key)) << "key " << key;
        }
    }
    guard.SetOn(false);
    EXPECT_FALSE(TypedToBystanderReachesNoOne(kTyped)) << "the guard did not let go";
    // Nothing this program got from the guard is left down for it either.
    ASSERT_TRUE(BringToFront(own.Window()));
    for (const WORD key : {WORD{VK_SHIFT}, WORD{VK_CONTROL}, WORD{VK_MENU}, WORD{'A'}})
        EXPECT_EQ(GetKeyState(key) & 0x8000, 0) << "key " << key;
}

// A key the system had down before the guard came on goes up for the
// system, wherever the foreground is by then; and this program's window,
// which saw it go down, no longer counts it as held.
TEST_F(GuardOnWindows, AKeyDownBeforeTheGuardGoesUpForTheSystemAndForThisProgram) {
    ASSERT_TRUE(PutDown(VK_LSHIFT));
    ASSERT_TRUE(guard.SetOn(true));
    observer.Clear();
    ASSERT_TRUE(BringToFront(bystander.Window()));
    Send({{VK_LSHIFT, false}});
    LetKeysArrive();
    EXPECT_EQ(observer.Releases(VK_LSHIFT), 1);
    EXPECT_FALSE(Down(VK_LSHIFT));
    ASSERT_TRUE(BringToFront(own.Window()));
    own.Clear();
    Send(Chord({'A'}));
    LetKeysArrive();
    EXPECT_EQ(own.Characters(), "a");
    guard.SetOn(false);
}

// --- Other programs at the guard thread -------------------------------------------

struct JunkCase {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

const JunkCase kJunk[] = {
    {"WM_QUIT", WM_QUIT, 0, 0},
    {"WM_APP+1 with 1", WM_APP + 1, 1, 0},
    {"WM_APP+1 with 1 and 1", WM_APP + 1, 1, 1},
    {"WM_APP+1 with all bits", WM_APP + 1, ~WPARAM{0}, ~LPARAM{0}},
    {"WM_APP+1 with a stack address", WM_APP + 1, 0x22fe00, 0x22fe08},
    {"WM_APP+2", WM_APP + 2, 7, 7},
    {"WM_TIMER with a procedure", WM_TIMER, 1, 0x401000},
    {"WM_USER", WM_USER, 0, 0},
    {"WM_NULL", WM_NULL, 0, 0},
};

TEST_F(GuardOnWindows, AMessagePostedToTheGuardThreadChangesNothing) {
    ASSERT_TRUE(guard.SetOn(true));
    const DWORD guardThread = guard.ThreadId();
    ASSERT_NE(guardThread, 0u);
    for (const JunkCase& junk : kJunk) {
        SCOPED_TRACE(junk.what);
        for (int times = 0; times < 3; ++times)
            ASSERT_TRUE(PostThreadMessageA(guardThread, junk.message, junk.wParam, junk.lParam));
        Sleep(100);
        EXPECT_TRUE(ThreadRuns(guardThread));
        EXPECT_TRUE(TypedToBystanderReachesNoOne(kTyped)) << "before any renewal";
        EXPECT_TRUE(guard.Renew());
        EXPECT_EQ(guard.ThreadId(), guardThread);
        EXPECT_TRUE(TypedToBystanderReachesNoOne(kTyped)) << "after a renewal";
    }
}

TEST_F(GuardOnWindows, AGuardThreadThatWasEndedIsBackAtTheNextRenewal) {
    ASSERT_TRUE(guard.SetOn(true));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const DWORD ended = guard.ThreadId();
        ASSERT_TRUE(EndThread(ended));
        // The hook went with its thread: this is what the renewal must mend.
        ASSERT_FALSE(TypedToBystanderReachesNoOne(kTyped));
        EXPECT_TRUE(guard.Renew());
        EXPECT_NE(guard.ThreadId(), ended);
        EXPECT_TRUE(ThreadRuns(guard.ThreadId()));
        EXPECT_TRUE(TypedToBystanderReachesNoOne(kTyped));
        EXPECT_TRUE(TypedToBystanderReachesNoOne(Chord({VK_LMENU, VK_TAB})));
    }
    // Ended and then switched off: nothing is left to wait for.
    ASSERT_TRUE(EndThread(guard.ThreadId()));
    EXPECT_TRUE(guard.SetOn(false));
    EXPECT_EQ(guard.ThreadId(), 0u);
}

// --- A hook Windows refuses ---------------------------------------------------------

std::atomic<int> gRefusals{0};

HHOOK RefusedWhileAsked(HOOKPROC procedure) {
    if (gRefusals > 0) {
        --gRefusals;
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return SetLowLevelKeyboardHook(procedure);
}

TEST_F(GuardOnWindows, ARefusedHookIsReportedAndTheOldOneStays) {
    KeyboardGuard refused(RefusedWhileAsked);
    gRefusals = 1;
    EXPECT_FALSE(refused.SetOn(true)) << "a refused start is reported";
    EXPECT_EQ(refused.ThreadId(), 0u) << "no thread is left behind";
    EXPECT_FALSE(TypedToBystanderReachesNoOne(kTyped));
    EXPECT_TRUE(refused.SetOn(true)) << "the next try starts it";
    EXPECT_TRUE(TypedToBystanderReachesNoOne(kTyped));
    gRefusals = 1;
    EXPECT_FALSE(refused.Renew()) << "a refused renewal is reported";
    EXPECT_TRUE(TypedToBystanderReachesNoOne(kTyped)) << "the old hook stays";
    EXPECT_TRUE(refused.Renew());
    EXPECT_TRUE(TypedToBystanderReachesNoOne(kTyped));
    refused.SetOn(false);
    gRefusals = 0;
}

// --- Keys across renewals ---------------------------------------------------------------

// A chord held down across a renewal is judged as one chord: the rule keeps
// what it has seen.
TEST_F(GuardOnWindows, AChordHeldAcrossARenewalIsStillHeldBack) {
    ASSERT_TRUE(guard.SetOn(true));
    ASSERT_TRUE(BringToFront(own.Window()));
    const struct {
        const char* what;
        WORD modifier;
        WORD key;
    } chords[] = {{"Alt, then Tab", VK_LMENU, VK_TAB},
                  {"Ctrl, then Esc", VK_LCONTROL, VK_ESCAPE},
                  {"Win, then R", VK_LWIN, 'R'}};
    for (const auto& chord : chords) {
        SCOPED_TRACE(chord.what);
        observer.Clear();
        Send({{chord.modifier, true}});
        LetKeysArrive();
        ASSERT_TRUE(guard.Renew());
        Send({{chord.key, true}, {chord.key, false}, {chord.modifier, false}});
        LetKeysArrive();
        EXPECT_EQ(observer.Presses(chord.key), 0);
        EXPECT_EQ(std::count(own.Presses().begin(), own.Presses().end(), chord.key), 0);
        EXPECT_FALSE(Down(chord.key));
        EXPECT_FALSE(Down(chord.modifier));
    }
}

// A person types while the guard is renewed over and over and other
// programs post to its thread, and the foreground is another program's
// at random moments: nothing typed reaches the system, and this program's
// window gets every character, in order, none lost or doubled, capitals
// where Shift was held. One seeded walk.
TEST_F(GuardOnWindows, TypingAcrossRenewalsLosesNothingAndLeavesNothingDown) {
    ASSERT_TRUE(guard.SetOn(true));
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const WORD letters[] = {'A', 'B', 'C', 'D', 'E'};
    for (int step = 0; step < 12; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const bool theirs = random() % 3 == 0;
        ASSERT_TRUE(BringToFront(theirs ? bystander.Window() : own.Window()));
        bystander.Reset();
        observer.Clear();
        own.Clear();
        // The typing: letters, some with Shift held around them.
        std::vector<KeyEvent> typed;
        std::string expected;
        const int count = 20 + static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) {
            const WORD letter = letters[random() % 5];
            const bool shifted = random() % 4 == 0;
            if (shifted) typed.emplace_back(VK_LSHIFT, true);
            typed.emplace_back(letter, true);
            typed.emplace_back(letter, false);
            if (shifted) typed.emplace_back(VK_LSHIFT, false);
            expected += static_cast<char>(shifted ? letter : letter - 'A' + 'a');
        }
        std::atomic<bool> typing{true};
        std::mt19937 pace(static_cast<unsigned>(random()));
        std::thread person([&typed, &typing, &pace] {
            for (std::size_t at = 0; at < typed.size(); at += 2) {
                Send({typed.begin() + static_cast<std::ptrdiff_t>(at),
                      typed.begin() + static_cast<std::ptrdiff_t>(std::min(at + 2, typed.size()))});
                Sleep(pace() % 2);
            }
            typing = false;
        });
        int renewals = 0;
        while (typing) {
            if (random() % 4 == 0)
                PostThreadMessageA(guard.ThreadId(), random() % 2 ? WM_QUIT : WM_APP + 1, 1, 0);
            EXPECT_TRUE(guard.Renew());
            ++renewals;
        }
        person.join();
        for (int waited = 0; waited < 100 && own.Characters().size() < expected.size(); ++waited)
            Pump(50);
        LetKeysArrive();
        EXPECT_GT(renewals, 0);
        EXPECT_EQ(own.Characters(), expected);
        EXPECT_EQ(observer.AllPresses(), 0);
        for (WORD key : letters) EXPECT_FALSE(Down(key)) << "key " << key;
        EXPECT_FALSE(Down(VK_LSHIFT));
        EXPECT_EQ(bystander.KeysAndClicksGot(), 0);
    }
}

// --- The desktop calls around the guard ------------------------------------------------

// The plain call is what succeeds under Wine, which has no foreground lock;
// the shared input state is the way on Windows when that call is refused.
TEST_F(GuardOnWindows, TheForegroundComesBackFromAnotherProgram) {
    Win32Desktop desktop;
    ASSERT_TRUE(desktop.GuardKeyboard(true));
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(BringToFront(bystander.Window()));
        desktop.BringToFront(FromHwnd(own.Window()));
        // The window's own thread takes the foreground when it next looks at its queue.
        for (int tries = 0; tries < 100 && GetForegroundWindow() != own.Window(); ++tries) Pump(20);
        EXPECT_EQ(GetForegroundWindow(), own.Window());
        EXPECT_TRUE(desktop.ForegroundIsOurs());
    }
    desktop.GuardKeyboard(false);
}

// --- The session and the power coming back -------------------------------------------

// A session lock or a sleep can leave the hook dead: the program sets it
// anew when Windows says the session or the power is back.
struct ResumeCase {
    const char* what;
    UINT message;
    WPARAM wParam;
    bool resumes;
};

const ResumeCase kResumeCases[] = {
    {"session unlocked", WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, true},
    {"console connected", WM_WTSSESSION_CHANGE, WTS_CONSOLE_CONNECT, true},
    {"remote connected", WM_WTSSESSION_CHANGE, WTS_REMOTE_CONNECT, true},
    {"session locked", WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, false},
    {"console disconnected", WM_WTSSESSION_CHANGE, WTS_CONSOLE_DISCONNECT, false},
    {"resumed by itself", WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, true},
    {"resumed by the person", WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, true},
    {"going to sleep", WM_POWERBROADCAST, PBT_APMSUSPEND, false},
    {"power status", WM_POWERBROADCAST, PBT_APMPOWERSTATUSCHANGE, false},
};

// Hears only the session coming back, and sets the guard again as the
// program does, through the desktop.
class SessionComebacks : public SystemEvents {
public:
    explicit SessionComebacks(KeyboardGuard& guard) : guard_(&guard) {}

    void ShellRestarted() override {}
    void DisplaysChanged() override {}
    void AnotherCopyStarted() override {}
    void SessionResumed() override {
        ++count;
        guard_->SetOn(true);
    }
    bool EndRequested() override { return false; }

    int count = 0;

private:
    KeyboardGuard* guard_;
};

TEST_F(GuardOnWindows, TheSessionOrPowerComingBackSetsADeadGuardAgain) {
    Win32Desktop desktop;
    Win32Settings settings;
    Win32AutostartEntry autostart;
    Win32Host host{GetModuleHandleA(nullptr)};
    sim::SimGuardian guardian;  // nothing here traps: no guardian is started
    Runtime runtime{host, desktop, settings, autostart, guardian};
    SessionComebacks comebacks{guard};
    host.Attach(comebacks);
    int& resumed = comebacks.count;
    HWND app = FindWindowA(kAppWindowClassName, nullptr);
    ASSERT_NE(app, nullptr);
    for (const ResumeCase& resume : kResumeCases) {
        SCOPED_TRACE(resume.what);
        ASSERT_TRUE(guard.SetOn(true));
        // Whatever left the hook dead, its thread ending leaves it as dead.
        ASSERT_TRUE(EndThread(guard.ThreadId()));
        resumed = 0;
        SendMessageA(app, resume.message, resume.wParam, 0);
        EXPECT_EQ(resumed, resume.resumes ? 1 : 0);
        EXPECT_EQ(TypedToBystanderReachesNoOne(kTyped), resume.resumes);
    }
    guard.SetOn(false);
}

}  // namespace
}  // namespace kestrune
