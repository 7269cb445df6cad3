#include "phases.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>

#include "attacker.h"
#include "bystander.h"
#include "calm_phases.h"
#include "check.h"
#include "crash_phases.h"
#include "edges.h"
#include "intruder.h"
#include "keyboard_walk.h"
#include "monitors.h"
#include "person.h"
#include "platform/types.h"
#include "platform/win32/notify_icon.h"
#include "probe.h"
#include "quick_phases.h"
#include "settings_probe.h"

namespace e2e {

namespace {

// The owner's password (kPassword) as the program keeps it: lower case.
constexpr const char* kPasswordLower = "secret1";

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return text;
}

HWND Main() { return WaitForWindow(Window::Main); }

bool ClipIs(const RECT& wanted, const std::string& name) {
    const RECT clip = CurrentClip();
    return Check(SameRect(clip, wanted), name,
                 "clip " + Describe(clip) + ", wanted " + Describe(wanted));
}

// Pushes the pointer to both far corners of the screen; checks where it stays.
void CheckPointerHeldIn(const RECT& rect, const std::string& name) {
    const RECT screen = ScreenRect();
    POINT at = PointerSentTo(screen.left, screen.top, rect);
    Check(at.x == rect.left && at.y == rect.top,
          name + ": pointer sent to (0,0) stays on the window's corner",
          "at " + std::to_string(at.x) + "," + std::to_string(at.y));
    at = PointerSentTo(screen.right - 1, screen.bottom - 1, rect);
    Check(at.x == rect.right - 1 && at.y == rect.bottom - 1,
          name + ": pointer sent to the far corner stays inside",
          "at " + std::to_string(at.x) + "," + std::to_string(at.y));
}

void CheckPointerFree(const std::string& name) {
    const RECT screen = ScreenRect();
    const FarCorners at = PointerSentToFarCorners(screen);
    Check(at.topLeft.x == 0 && at.topLeft.y == 0 && at.bottomRight.x == screen.right - 1 &&
              at.bottomRight.y == screen.bottom - 1,
          name + ": the pointer reaches the screen's corners",
          std::to_string(at.topLeft.x) + "," + std::to_string(at.topLeft.y) + " / " +
              std::to_string(at.bottomRight.x) + "," + std::to_string(at.bottomRight.y));
}

void CheckTrappedInMain(const std::string& name) {
    HWND main = Main();
    if (!Check(main != nullptr, name + ": main window present")) return;
    Settle(100);
    ClipIs(ClientRectOf(main), name + ": the clip is the main window's client area");
    Check(IsTopmost(main), name + ": the main window is topmost");
    CheckPointerHeldIn(ClientRectOf(main), name);
}

void CheckNoPasswordVisible(const std::string& name) {
    HWND main = FindProgramWindow(Window::Main);
    if (!main) return;
    std::string leaked;
    for (HWND window : AllWindowsOf(ProcessOf(main)))
        if (Lower(TextOf(window)).find(kPasswordLower) != std::string::npos)
            leaked = TextOf(window);
    Check(leaked.empty(), name + ": WM_GETTEXT on every window of the program reveals no password",
          leaked);
}

HWND OpenPrompt() {
    Click(FindControl(Main(), "&Free Mouse"));
    return WaitForWindow(Window::Prompt);
}

void EnterInPrompt(HWND prompt, const std::string& entry) {
    Click(FindEdit(prompt, 0));
    for (int i = 0; i < 25; ++i) PressKey(VK_BACK);
    Type(entry);
    PressKey(VK_RETURN);
}

// The program asks for the password after a close from outside; Esc goes on trapped.
void CheckCloseAsksForPassword(const std::string& how, const std::function<void()>& close) {
    close();
    CheckPromptThenEsc(how);
    Check(FindProgramWindow(Window::Main) != nullptr, how + ": the main window is still there");
    Settle(300);
    CheckTrappedInMain(how + ", then Esc");
}

void FirstRun() {
    HWND main = Main();
    if (!Check(main != nullptr, "first run: the main window appears")) return;
    Check(!IsWindowEnabled(FindControl(main, "&Trap Mouse")),
          "first run: Trap Mouse is disabled without a password");
    Check(!IsWindowEnabled(FindControl(main, "&Free Mouse")), "first run: Free Mouse is disabled");
    Click(FindControl(main, "Change &Password"));
    HWND dialog = WaitForWindow(Window::ChangePassword);
    if (!Check(dialog != nullptr, "first run: Change Password opens its dialog")) return;
    Check(!IsWindowEnabled(FindEdit(dialog, 0)), "first run: the old-password box is disabled");
    Click(FindEdit(dialog, 1));
    Type(kPassword);
    Click(FindEdit(dialog, 2));
    Type(kPassword);
    PressKey(VK_RETURN);
    Check(WaitUntilGone(Window::ChangePassword),
          "first run: Enter sets the password and the dialog slides away");
    const auto stored = ReadSetting("Password");
    Check(stored && !stored->empty(), "first run: the password is stored at once");
    Check(stored && Lower(*stored).find(kPasswordLower) == std::string::npos,
          "first run: the stored password is enciphered, not plain");
    Check(IsWindowEnabled(FindControl(main, "&Trap Mouse")),
          "first run: Trap Mouse is enabled now");
}

void OpenChangeDialog() {
    Click(FindControl(Main(), "Change &Password"));
    Check(WaitForWindow(Window::ChangePassword) != nullptr, "the change-password dialog is up");
}

void CloseChangeDialog() {
    PressKey(VK_ESCAPE);
    Check(WaitUntilGone(Window::ChangePassword), "Esc closes the change-password dialog");
}

void Trap() {
    HWND main = Main();
    Click(FindControl(main, "&Trap Mouse"));
    Check(IsWindowEnabled(FindControl(main, "&Free Mouse")), "trap: Free Mouse is enabled");
    Check(!IsWindowEnabled(FindControl(main, "Hide")), "trap: Hide is disabled");
    CheckTrappedInMain("trap");
}

void PointerAt(const std::vector<std::string>& arguments) {
    const POINT at = PointerPosition();
    POINT wanted{};
    if (arguments.size() == 2) {
        wanted = POINT{std::stoi(arguments[0]), std::stoi(arguments[1])};
    } else {
        const RECT rect = ClientRectOf(Main());
        wanted = POINT{rect.left, rect.top};
    }
    Check(at.x == wanted.x && at.y == wanted.y, "xdotool: the pointer is where it should be",
          "at " + std::to_string(at.x) + "," + std::to_string(at.y) + ", wanted " +
              std::to_string(wanted.x) + "," + std::to_string(wanted.y));
}

void ForegroundSteal() {
    HWND main = Main();
    HWND other =
        CreateWindowExA(0, "STATIC", "another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                        200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetForegroundWindow(other);
    Settle(60);
    ClipIs(ClientRectOf(main),
           "another window in the foreground frees the pointer for one tick at most");
    DestroyWindow(other);
}

void EscapeAttempts() {
    CheckNoPasswordVisible("trapped");
    CheckCloseAsksForPassword("WM_CLOSE to the main window", [] {
        PostMessageA(FindProgramWindow(Window::Main), WM_CLOSE, 0, 0);
    });
    CheckCloseAsksForPassword("Alt+F4 on the main window", [] {
        SetForegroundWindow(FindProgramWindow(Window::Main));
        Settle(100);
        PressAltF4();
    });
    HWND prompt = OpenPrompt();
    if (!Check(prompt != nullptr, "Free Mouse opens the prompt")) return;
    Settle(100);
    ClipIs(ClientRectOf(prompt), "the prompt holds the pointer");
    Check(IsTopmost(prompt), "the prompt is topmost");
    PostMessageA(prompt, WM_CLOSE, 0, 0);
    Check(WaitUntilGone(Window::Prompt), "WM_CLOSE to the prompt closes it like Cancel");
    Settle(300);
    CheckTrappedInMain("after the prompt was closed from outside");
}

void ShowPrompt() { Check(OpenPrompt() != nullptr, "Free Mouse opens the prompt"); }

void FreeWithPassword() {
    HWND prompt = WaitForWindow(Window::Prompt, 500);
    if (!prompt) prompt = OpenPrompt();
    if (!Check(prompt != nullptr, "the prompt is up")) return;
    EnterInPrompt(prompt, "wrong");
    Settle(200);
    Check(IsShown(prompt), "a wrong password keeps the prompt up");
    ClipIs(ClientRectOf(prompt), "after a wrong password the prompt still holds the pointer");
    WaitUntilEnabled(FindControl(prompt, "Okay"));
    EnterInPrompt(prompt, "SECRET1");
    Check(WaitUntilGone(Window::Prompt), "the right password in upper case closes the prompt");
    Settle(300);
    HWND main = Main();
    Check(IsWindowEnabled(FindControl(main, "&Trap Mouse")) &&
              !IsWindowEnabled(FindControl(main, "&Free Mouse")),
          "freed: Trap Mouse enabled, Free Mouse disabled");
    Check(!IsTopmost(main), "freed: the main window left the topmost band");
    CheckPointerFree("freed");
    CheckNoPasswordVisible("freed");
}

void SendTrayMessage(UINT mouseMessage) {
    // The shell reports the icon's mouse messages through the icon's callback message.
    PostMessageA(FindProgramWindow(Window::Main), kestrune::kTrayIconCallbackMessage, 1,
                 mouseMessage);
    Settle(300);
}

void HideAndTray() {
    HWND main = Main();
    Click(FindControl(main, "Hide"));
    Check(!IsShown(main), "Hide hides the main window");
    SendTrayMessage(WM_LBUTTONDBLCLK);
    Check(IsShown(main), "a double click on the tray icon brings it back");
    SendTrayMessage(WM_RBUTTONUP);
    Check(WaitForPopupMenu() != nullptr, "a right click on the tray icon opens the popup menu");
    PressKey('H');
    Check(!IsShown(main), "the popup's Hide hides the window");
    SendTrayMessage(WM_RBUTTONUP);
    Check(WaitForPopupMenu() != nullptr, "the popup opens while hidden");
    PressKey('S');
    Check(IsShown(main), "the popup's Show brings the window back");
}

void OptionsAndExit() {
    HWND main = Main();
    Click(FindControl(main, "Trap Mouse on startup"));
    Click(FindControl(main, "Start when Windows Loads"));
    Check(IsChecked(FindControl(main, "Trap Mouse on startup")),
          "Trap Mouse on startup is selected");
    Check(IsChecked(FindControl(main, "Start when Windows Loads")),
          "Start when Windows Loads is checked");
    Click(FindControl(main, "E&xit"));
    Check(WaitUntilGone(Window::Main), "Exit while free ends the program without a prompt");
    Check(ReadSetting("TrapOnStart") == std::string("True"), "exit wrote TrapOnStart True");
    Check(ReadSetting("HideOnStart") == std::string("False"), "exit wrote HideOnStart False");
    Check(ReadSetting("LoadWithWin") == std::string("1"), "exit wrote LoadWithWin 1");
    const auto run = ReadAutostart();
    Check(run && run->size() > 2 && run->front() == '"' && run->back() == '"' &&
              Lower(*run).find("kestrune.exe\"") != std::string::npos,
          "exit wrote the quoted autostart command", run.value_or("(none)"));
}

void RestartTrapped() {
    Check(WaitForWindow(Window::Main) != nullptr, "restart: the main window appears");
    Settle(300);
    CheckTrappedInMain("restart with Trap Mouse on startup");
    HWND prompt = OpenPrompt();
    if (!Check(prompt != nullptr, "restart: Free Mouse opens the prompt")) return;
    EnterInPrompt(prompt, kPassword);
    Check(WaitUntilGone(Window::Prompt), "restart: the stored password frees the pointer");
    Settle(300);
    CheckPointerFree("restart");
    HWND main = Main();
    Click(FindControl(main, "Start when Windows Loads"));
    Click(FindControl(main, "Hide on startup"));
    Click(FindControl(main, "E&xit"));
    Check(WaitUntilGone(Window::Main), "restart: Exit ends the program");
    Check(!ReadAutostart(),
          "exit with Start when Windows Loads cleared removed the autostart value");
    Check(ReadSetting("HideOnStart") == std::string("True"), "exit wrote HideOnStart True");
}

void RestartHidden() {
    Settle(1500);
    HWND main = FindProgramWindow(Window::Main);
    Check(main != nullptr && !IsShown(main), "Hide on startup: only the tray icon remains");
    SendTrayMessage(WM_LBUTTONDBLCLK);
    Check(IsShown(FindProgramWindow(Window::Main)),
          "Hide on startup: the tray icon brings the window back");
    SendTrayMessage(WM_RBUTTONUP);
    if (Check(WaitForPopupMenu() != nullptr, "the popup opens")) PressKey('X');
    Check(WaitUntilGone(Window::Main), "the popup's Exit ends the program");
}

// The installed copy, started from its shortcut or by the installer's walk.
void InstalledCopyRuns(const std::vector<std::string>& arguments) {
    const std::string wanted = arguments.empty() ? "" : arguments[0];
    HWND main = Main();
    if (!Check(main != nullptr, "the installed copy shows its main window")) return;
    std::string image = "(unknown)";
    if (HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, ProcessOf(main))) {
        char path[MAX_PATH] = {};
        DWORD size = MAX_PATH;
        if (QueryFullProcessImageNameA(process, 0, path, &size)) image = path;
        CloseHandle(process);
    }
    Check(Lower(image) == Lower(wanted), "the running program is the installed kestrune.exe",
          image);
}

// Sets Start when Windows Loads as asked (1 or 0) and ends the program with Exit.
void AutostartAndExit(const std::vector<std::string>& arguments) {
    const bool autostart = !arguments.empty() && arguments[0] == "1";
    HWND main = Main();
    HWND box = FindControl(main, "Start when Windows Loads");
    if (IsChecked(box) != autostart) Click(box);
    Check(IsChecked(box) == autostart,
          std::string("Start when Windows Loads is ") + (autostart ? "on" : "off"));
    Click(FindControl(main, "E&xit"));
    Check(WaitUntilGone(Window::Main), "Exit ends the installed copy");
    Check(ReadSetting("LoadWithWin") == std::string(autostart ? "1" : "0"),
          "exit wrote LoadWithWin");
    if (arguments.size() < 2) return;
    const std::string quoted = "\"" + arguments[1] + "\"";
    const auto run = ReadAutostart();
    Check(run && Lower(*run) == Lower(quoted), "the autostart value is the installed path, quoted",
          run.value_or("(none)"));
}

// Leaves Start when Windows Loads as asked (1 or 0), for an end from outside to save.
void ChooseAutostart(const std::vector<std::string>& arguments) {
    const bool autostart = !arguments.empty() && arguments[0] == "1";
    HWND box = FindControl(Main(), "Start when Windows Loads");
    if (IsChecked(box) != autostart) Click(box);
    Check(IsChecked(box) == autostart,
          std::string("Start when Windows Loads is ") + (autostart ? "on" : "off"));
}

void StillTrapped() { CheckTrappedInMain("after the installer was refused"); }

void ExitWhileFree() {
    Click(FindControl(Main(), "E&xit"));
    Check(WaitUntilGone(Window::Main), "Exit ends the program");
}

}  // namespace

bool RunPhase(const std::string& name, const std::vector<std::string>& arguments) {
    std::map<std::string, std::function<void()>> phases{
        {"first-run", FirstRun},
        {"open-change", OpenChangeDialog},
        {"close-change", CloseChangeDialog},
        {"trap", Trap},
        {"pointer-at", [&] { PointerAt(arguments); }},
        {"foreground-steal", ForegroundSteal},
        {"calm-trap", CalmTrap},
        {"escape-attempts", EscapeAttempts},
        {"show-prompt", ShowPrompt},
        {"free", FreeWithPassword},
        {"hide-and-tray", HideAndTray},
        {"options-and-exit", OptionsAndExit},
        {"restart-trapped", RestartTrapped},
        {"restart-hidden", RestartHidden},
        {"keyboard-guard", KeyboardGuardWalk},
        {"installed-copy-runs", [&] { InstalledCopyRuns(arguments); }},
        {"autostart-and-exit", [&] { AutostartAndExit(arguments); }},
        {"choose-autostart", [&] { ChooseAutostart(arguments); }},
        {"still-trapped", StillTrapped},
        {"exit", ExitWhileFree},
    };
    AddEdgePhases(phases);
    AddMonitorPhases(phases, arguments);
    const auto phase = phases.find(name);
    if (phase == phases.end())
        return RunIntruderPhase(name) || RunAttackerPhase(name) ||
               RunBystanderPhase(name, arguments) || RunQuickTrapPhase(name) || RunCrashPhase(name);
    phase->second();
    return true;
}

}  // namespace e2e
