// The program at its edges: bad stored settings, text other programs put
// into its password boxes, a second copy started, the session ending.
#include "edges.h"

#include <windows.h>

#include "check.h"
#include "person.h"
#include "probe.h"
#include "settings_probe.h"

namespace e2e {

namespace {

// The whole text the message box must show; compared exactly in DismissMessage.
constexpr const char* kUnreadable =
    "The stored password cannot be read. Please set a new password with Change Password.";
// Put into the change dialog from outside; PromptFromOutside then expects "OUTSIDE1", differing
// only in letter case, to free the pointer, and QuitFromOutside types this value as is.
constexpr const char* kOutsidePassword = "Outside1";

// nullptr when the main window does not come within WaitForWindow's default wait.
HWND Main() { return WaitForWindow(Window::Main); }

// A message box of the program: a dialog titled Kestrune.
HWND WaitForMessageBox(int timeoutMs = 5000) {
    // Looks every 50 ms, so the default 5000 ms is at most 100 looks; any visible dialog titled
    // Kestrune is taken, whichever process owns it.
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        HWND box = FindWindowA("#32770", "Kestrune");
        if (box && IsWindowVisible(box)) return box;
        Sleep(50);
    }
    return nullptr;
}

std::string MessageOf(HWND box) {
    // Walks the box's direct children and returns the first Static with text, the message line; ""
    // when there is none. A longer class name is cut to 31 characters, which still leaves "Static"
    // whole.
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[32] = {};
        GetClassNameA(child, name, sizeof name);
        const std::string text = TextOf(child);
        if (std::string(name) == "Static" && !text.empty()) return text;
    }
    return "";
}

// Free means pushes reach both the screen's top-left (0,0) and its last pixel, e.g. (1919,1079) on
// a 1920x1080 screen.
bool PointerFree() {
    const RECT screen = ScreenRect();
    const FarCorners at = PointerSentToFarCorners(screen);
    return at.topLeft.x == 0 && at.topLeft.y == 0 && at.bottomRight.x == screen.right - 1 &&
           at.bottomRight.y == screen.bottom - 1;
}

// The 200 ms wait gives the program time to put its clip back. Held means the clip is the client
// area and a push to the screen's corner stops at the client's top-left.
bool TrappedIn(HWND window) {
    Settle(200);
    const RECT rect = ClientRectOf(window);
    const RECT screen = ScreenRect();
    const POINT at = PointerSentTo(screen.left, screen.top, rect);
    return SameRect(CurrentClip(), rect) && at.x == rect.left && at.y == rect.top;
}

// Matches windows by both button captions over every process, so a second copy that kept its
// window would make the count 2.
int MainWindowCount() {
    int count = 0;
    // Top-level windows of every process that read like the program's main window.
    for (HWND top = GetTopWindow(nullptr); top; top = GetWindow(top, GW_HWNDNEXT))
        if (FindControl(top, "Change &Password") && FindControl(top, "&Trap Mouse")) ++count;
    return count;
}

// Another program puts text into a box: WM_SETTEXT, as UI Automation does.
void SetFromOutside(HWND box, const std::string& text) {
    // Sent, so the box has the text when this returns; no key input reaches the box.
    SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// An on-screen keyboard's way: one sent WM_CHAR per character.
void CharsFromOutside(HWND box, const std::string& text) {
    // Cleared first so the characters replace the text instead of adding to it; the unsigned char
    // cast keeps bytes above 127 from turning into huge negative WPARAM values.
    SetFromOutside(box, "");
    for (const char c : text) SendMessageA(box, WM_CHAR, static_cast<unsigned char>(c), 0);
}

void DismissMessage(const std::string& when) {
    HWND box = WaitForMessageBox();
    if (!Check(box != nullptr, when + ": the program says the stored password cannot be read"))
        return;
    Check(MessageOf(box) == kUnreadable, when + ": the message asks for a new password",
          MessageOf(box));
    // Posted rather than sent, so the driver never blocks inside the box's own message loop.
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    Settle(300);
    Check(WaitForMessageBox(300) == nullptr, when + ": OK closes the message");
}

// Stored: a DWORD password, TrapOnStart "True ", HideOnStart "x", LoadWithWin "1e9", no autostart
// value.
void BadSettingsStart() {
    // The message comes before the main window is usable, so it is dismissed first.
    DismissMessage("bad settings");
    HWND main = Main();
    if (!Check(main != nullptr, "bad settings: the main window appears")) return;
    // A password stored as a DWORD cannot be typed, so a start that asks to trap must leave the
    // pointer free.
    Check(PointerFree(), "bad settings: a password no one can type traps nobody on start");
    Check(IsChecked(FindControl(main, "Trap Mouse on startup")),
          "bad settings: \"True \" reads as Trap Mouse on startup");
    Check(!IsChecked(FindControl(main, "Start when Windows Loads")),
          "bad settings: with no autostart value, Start when Windows Loads is clear");
}

void HideMain() {
    Click(FindControl(Main(), "Hide"));
    Settle(300);
    Check(!IsShown(FindProgramWindow(Window::Main)),
          "Hide hides the window before a second copy starts");
}

void SecondCopyShowsFree() {
    Settle(500);
    HWND main = FindProgramWindow(Window::Main);
    Check(IsShown(main), "a second copy brings the running copy's window back from the tray");
    Check(GetForegroundWindow() == main, "the running copy's window is in the foreground");
    Check(MainWindowCount() == 1, "one main window: the second copy ended");
}

void SecondCopyWhileTrapped() {
    Settle(500);
    HWND main = FindProgramWindow(Window::Main);
    Check(main != nullptr && MainWindowCount() == 1,
          "trapped: one main window: the second copy ended");
    Check(FindProgramWindow(Window::Prompt) == nullptr,
          "trapped: the second copy brings up nothing");
    Check(main && TrappedIn(main), "trapped: the pointer is still held in the main window");
}

void ExitFree() {
    Click(FindControl(Main(), "E&xit"));
    Check(WaitUntilGone(Window::Main), "Exit ends the program");
}

void BadSettingsReadBack() {
    // size starts at 4 bytes for one DWORD; RRF_RT_ANY accepts any type and reports it, so the
    // check can demand REG_DWORD and the value 7 untouched.
    DWORD type = 0, value = 0, size = sizeof value;
    const LONG result = RegGetValueA(HKEY_CURRENT_USER, "Software\\Olvenmark\\Kestrune", "Password",
                                     RRF_RT_ANY, &type, &value, &size);
    Check(result == ERROR_SUCCESS && type == REG_DWORD && value == 7,
          "the unreadable DWORD password is kept as found");
    // Exit writes the odd stored values in their plain forms: "True " as True, "x" as False, "1e9"
    // as 0.
    Check(ReadSetting("TrapOnStart") == std::string("True"), "exit wrote TrapOnStart True");
    Check(ReadSetting("HideOnStart") == std::string("False"),
          "exit wrote HideOnStart False for \"x\"");
    Check(ReadSetting("LoadWithWin") == std::string("0"), "exit wrote LoadWithWin 0 for \"1e9\"");
    Check(!ReadAutostart(), "no autostart value was written");
}

// The change dialog takes text put in from outside as if it were typed.
void ChangeFromOutside() {
    // The DWORD password is still stored, so this start shows the same message again.
    DismissMessage("again");
    Click(FindControl(Main(), "Change &Password"));
    HWND dialog = WaitForWindow(Window::ChangePassword);
    if (!Check(dialog != nullptr, "outside text: the change dialog opens")) return;
    // Edits 1 and 2 are the new password and its confirmation; they get different text, so Return
    // must be refused.
    SetFromOutside(FindEdit(dialog, 1), kOutsidePassword);
    SetFromOutside(FindEdit(dialog, 2), "Mismatch");
    // Brings the dialog forward so the Return key reaches it.
    SetForegroundWindow(dialog);
    PressKey(VK_RETURN);
    Settle(400);
    Check(IsShown(dialog), "outside text: new and confirmation that differ keep the dialog up");
    // Only the confirmation is resent, as characters; the new box still holds kOutsidePassword
    // from WM_SETTEXT, so the two now match.
    CharsFromOutside(FindEdit(dialog, 2), kOutsidePassword);
    PressKey(VK_RETURN);
    Check(WaitUntilGone(Window::ChangePassword),
          "outside text: a matching confirmation closes the dialog");
    const auto stored = ReadSetting("Password");
    // A value that exists and is not empty shows the dialog read text put in by WM_SETTEXT rather
    // than an empty box.
    Check(stored && !stored->empty(),
          "outside text: the password set from outside is stored, not an empty one");
    Click(FindControl(Main(), "&Trap Mouse"));
    Check(TrappedIn(Main()), "outside text: Trap Mouse traps");
}

void PromptFromOutside() {
    Click(FindControl(Main(), "&Free Mouse"));
    HWND prompt = WaitForWindow(Window::Prompt);
    if (!Check(prompt != nullptr, "outside text: Free Mouse opens the prompt")) return;
    Settle(200);
    SetFromOutside(FindEdit(prompt, 0), "wrong");
    PressKey(VK_RETURN);
    Settle(400);
    Check(IsShown(prompt), "outside text: a wrong password set from outside keeps the prompt up");
    // A wrong password leaves Okay disabled for a while; the next try waits until it can be
    // pressed.
    WaitUntilEnabled(FindControl(prompt, "Okay"));
    CharsFromOutside(FindEdit(prompt, 0), "OUTSIDE1");
    PressKey(VK_RETURN);
    Check(WaitUntilGone(Window::Prompt),
          "outside text: the right password sent as characters closes the prompt");
    Settle(300);
    Check(PointerFree(), "outside text: the pointer is free");
    Click(FindControl(Main(), "&Trap Mouse"));
    Check(TrappedIn(Main()), "trapped again");
}

void SessionQueryAndCancel() {
    HWND main = Main();
    DWORD_PTR answer = 0;
    // The driver waits at most 5 s; if the call times out, answer stays 0 and the check fails.
    SendMessageTimeoutA(main, WM_QUERYENDSESSION, 0, 0, SMTO_BLOCK, 5000, &answer);
    Check(answer == TRUE, "the program lets the session end");
    // wParam FALSE says the session end was cancelled, so the program must go on as before.
    SendMessageTimeoutA(main, WM_ENDSESSION, FALSE, 0, SMTO_BLOCK, 5000, &answer);
    Settle(500);
    Check(FindProgramWindow(Window::Main) == main && IsShown(main),
          "a cancelled session end leaves the window");
    Check(TrappedIn(main), "a cancelled session end leaves the trap as it was");
}

// As Wine ends a session: every window is asked first, then told. (Wine
// never reports SM_SHUTTINGDOWN; Windows does, and only then is a session
// end believed there.) A WM_ENDSESSION alone is refused (attacker.cpp).
void SessionEnds() {
    DWORD_PTR answer = 0;
    // Asked first, then told with TRUE, in the order the comment above describes.
    SendMessageTimeoutA(Main(), WM_QUERYENDSESSION, 0, 0, SMTO_BLOCK, 5000, &answer);
    SendMessageTimeoutA(Main(), WM_ENDSESSION, TRUE, 0, SMTO_BLOCK, 5000, &answer);
    Check(WaitUntilGone(Window::Main), "the session ending ends the program");
    Check(SameRect(CurrentClip(), ScreenRect()) && PointerFree(),
          "the session ending lets the pointer go");
    Check(ReadSetting("TrapOnStart") == std::string("True"),
          "the session ending saved the settings");
}

// Started trapped; a WM_QUIT that another program posts is a close request:
// the prompt comes up as for Exit and Esc goes on trapped. With the password
// the program then ends through its exit: the pointer is let go and the
// settings are written.
void QuitFromOutside() {
    HWND main = Main();
    if (!Check(main != nullptr && TrappedIn(main), "quit: the program starts trapped")) return;
    // Removing HideOnStart first means the final check sees the value the exit writes, not one
    // left in place.
    RegDeleteKeyValueA(HKEY_CURRENT_USER, "Software\\Olvenmark\\Kestrune", "HideOnStart");
    // Posted to the window, yet a WM_QUIT goes to the thread's queue like any quit message.
    PostMessageA(main, WM_QUIT, 0, 0);
    CheckPromptThenEsc("quit: a WM_QUIT from outside");
    Settle(300);
    Check(FindProgramWindow(Window::Main) == main && TrappedIn(main),
          "quit: after Esc the program runs on, trapped");
    // The second quit goes straight to the window's thread, the other way another program can post
    // one.
    PostThreadMessageA(GetWindowThreadProcessId(main, nullptr), WM_QUIT, 0, 0);
    const HWND prompt = WaitForWindow(Window::Prompt, 3000);
    if (!Check(prompt != nullptr, "quit: a WM_QUIT to its thread asks again")) return;
    Click(FindEdit(prompt, 0));
    Type(kOutsidePassword);
    PressKey(VK_RETURN);
    Check(WaitUntilGone(Window::Main), "quit: with the password the program ends as Exit ends it");
    Check(SameRect(CurrentClip(), ScreenRect()) && PointerFree(), "quit: the pointer is let go");
    Check(ReadSetting("HideOnStart") == std::string("False"), "quit: the settings were written");
}

// Up and free, for the installers that ask it to end all at once (walk.sh).
void FreeCopyUp() {
    HWND main = Main();
    // Free Mouse is disabled only when nothing is trapped, so that tells a free copy.
    Check(main != nullptr && IsWindowEnabled(FindControl(main, "&Free Mouse")) == FALSE,
          "a free copy is up for the installers");
    Settle(500);
}

// A settings key that can hold no lasting values: Windows refuses to create a
// lasting key below a volatile one, so the program's own key cannot be made.
void MakeSettingsUnwritable() {
    // The old tree goes first: creating an existing key only opens it, and the volatile option
    // would then not apply.
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Olvenmark");
    HKEY key = nullptr;
    const LONG result =
        RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Olvenmark", 0, nullptr, REG_OPTION_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr);
    Check(result == ERROR_SUCCESS, "unwritable: the settings' parent key is made volatile");
    if (key) RegCloseKey(key);
}

void ExitUnwritable() {
    Click(FindControl(Main(), "E&xit"));
    // Eight seconds allow for each failed save before the message appears.
    HWND box = WaitForMessageBox(8000);
    if (Check(box != nullptr, "unwritable: the exit says what could not be saved")) {
        Check(MessageOf(box) ==
                  "These settings could not be saved and keep their earlier values: Password, "
                  "TrapOnStart, "
                  "HideOnStart, LoadWithWin.",
              "unwritable: the message names the settings", MessageOf(box));
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    }
    Check(WaitUntilGone(Window::Main), "unwritable: the program ends after the message");
    // Removes the volatile parent so later writes can create lasting keys again.
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Olvenmark");
}

}  // namespace

// Adds this file's phases to the caller's map; a name already present keeps its earlier phase,
// since insert does not replace.
void AddEdgePhases(std::map<std::string, std::function<void()>>& phases) {
    phases.insert({{"edges-bad-start", BadSettingsStart},
                   {"edges-hide", HideMain},
                   {"edges-second-copy-free", SecondCopyShowsFree},
                   {"edges-exit", ExitFree},
                   {"edges-read-back", BadSettingsReadBack},
                   {"edges-change-outside", ChangeFromOutside},
                   {"edges-second-copy-trapped", SecondCopyWhileTrapped},
                   {"edges-prompt-outside", PromptFromOutside},
                   {"edges-session-cancel", SessionQueryAndCancel},
                   {"edges-session-end", SessionEnds},
                   {"edges-quit", QuitFromOutside},
                   {"edges-free-copy-up", FreeCopyUp},
                   {"edges-unwritable", MakeSettingsUnwritable},
                   {"edges-exit-unwritable", ExitUnwritable}});
}

}  // namespace e2e
