#include "quick_phases.h"

#include <functional>
#include <map>

#include "check.h"
#include "person.h"
#include "platform/types.h"
#include "platform/win32/notify_icon.h"
#include "probe.h"
#include "settings_probe.h"

namespace e2e {

namespace {

void CheckHeldIn(HWND main, const std::string& name) {
    Check(HeldIn(main), name + ": the clip is the main window's client area",
          "clip " + Describe(CurrentClip()) + ", client area " + Describe(ClientRectOf(main)));
    Check(IsTopmost(main), name + ": the main window is topmost");
    const RECT screen = ScreenRect();
    const RECT rect = ClientRectOf(main);
    const POINT at = PointerSentTo(screen.left, screen.top, rect);
    Check(at.x == rect.left && at.y == rect.top,
          name + ": the pointer sent to (0,0) stays on the window",
          std::to_string(at.x) + "," + std::to_string(at.y));
}

void FreeWithPassword(const std::string& name) {
    HWND main = FindProgramWindow(Window::Main);
    Click(FindControl(main, "&Free Mouse"));
    HWND prompt = WaitForWindow(Window::Prompt);
    if (!Check(prompt != nullptr, name + ": Free Mouse asks for the password")) return;
    Click(FindEdit(prompt, 0));
    Type(kPassword);
    PressKey(VK_RETURN);
    Check(WaitUntilGone(Window::Prompt), name + ": the password frees the pointer");
    const RECT screen = ScreenRect();
    const POINT at = PointerSentTo(screen.right - 1, screen.bottom - 1, screen);
    Check(at.x == screen.right - 1 && at.y == screen.bottom - 1,
          name + ": the pointer reaches the far corner");
}

// Started hidden: only the tray icon shows. Ctrl+Alt+Shift+F12 traps at once.
void HotKeyAtHiddenProgram() {
    Settle(1500);
    HWND main = FindProgramWindow(Window::Main);
    if (!Check(main != nullptr && !IsShown(main), "hotkey: the program runs hidden")) return;
    PressChord({VK_CONTROL, VK_MENU, VK_SHIFT, VK_F12});
    main = WaitForWindow(Window::Main, 3000);
    Check(main != nullptr, "hotkey: Ctrl+Alt+Shift+F12 brings the hidden window back");
    Settle(300);
    CheckHeldIn(main, "hotkey");
    // Pressed again while trapped, nothing changes.
    PressChord({VK_CONTROL, VK_MENU, VK_SHIFT, VK_F12});
    Check(HeldIn(main) && !FindProgramWindow(Window::Prompt),
          "hotkey: pressed again while trapped, the trap stays");
    FreeWithPassword("hotkey");
}

// The tray's Options... opens the dialog, with the focus on its first box.
void OpenOptions() {
    PostMessageA(FindProgramWindow(Window::Main), kestrune::kTrayIconCallbackMessage, 1,
                 WM_RBUTTONUP);
    if (!Check(WaitForPopupMenu() != nullptr, "options: the tray popup opens")) return;
    PressKey('O');
    HWND options = WaitForWindow(Window::Options);
    if (!Check(options != nullptr, "options: the popup's Options... opens the dialog")) return;
    Check(IsChecked(FindControl(options, "Trap Mouse with the &hotkey:")),
          "options: the hotkey is on");
    Check(TextOf(FindEdit(options, 0)) == "F12", "options: the key shown is F12",
          TextOf(FindEdit(options, 0)));
    Check(TextOf(FindEdit(options, 1)) == "0", "options: the idle trap is off",
          TextOf(FindEdit(options, 1)));
}

// Alt+A reaches the minutes; a bad entry is refused; Enter saves 1 minute.
void SetIdleMinute() {
    HWND options = WaitForWindow(Window::Options);
    if (!Check(options != nullptr, "options: the dialog is up")) return;
    PressChord({VK_MENU, 'A'});
    Type("x");
    PressKey(VK_RETURN);
    Settle(300);
    Check(FindProgramWindow(Window::Options) != nullptr,
          "options: minutes that are not a number are refused");
    PressKey(VK_RETURN);  // the message box's OK
    Settle(300);
    PressChord({VK_MENU, 'A'});
    PressKey(VK_END);
    for (int i = 0; i < 4; ++i) PressKey(VK_BACK);
    Type("1");
    PressKey(VK_RETURN);
    Check(WaitUntilGone(Window::Options), "options: Enter closes the dialog");
    Check(ReadSetting("TrapAfterIdle") == "1",
          "options: the idle minutes are stored as TrapAfterIdle",
          ReadSetting("TrapAfterIdle").value_or("(none)"));
    Check(!ReadSetting("TrapHotkey"), "options: the unchanged hotkey is not written");
}

// No input for a minute traps the pointer; not before.
void IdleTraps() {
    HWND main = FindProgramWindow(Window::Main);
    if (!Check(main != nullptr, "idle: the program runs")) return;
    Sleep(30 * 1000);
    Check(!HeldIn(main), "idle: half a minute without input does not trap");
    bool trapped = false;
    for (int waited = 0; waited < 60 * 1000 && !trapped; waited += 500) {
        Sleep(500);
        trapped = HeldIn(FindProgramWindow(Window::Main));
    }
    Check(trapped, "idle: a minute without input traps the pointer");
    CheckHeldIn(FindProgramWindow(Window::Main), "idle");
    FreeWithPassword("idle");
    Click(FindControl(FindProgramWindow(Window::Main), "E&xit"));
    Check(WaitUntilGone(Window::Main), "idle: Exit ends the program once freed");
}

}  // namespace

bool RunQuickTrapPhase(const std::string& name) {
    const std::map<std::string, std::function<void()>> phases{
        {"quick-hotkey", HotKeyAtHiddenProgram},
        {"quick-open-options", OpenOptions},
        {"quick-set-idle", SetIdleMinute},
        {"quick-idle", IdleTraps},
    };
    const auto phase = phases.find(name);
    if (phase == phases.end()) return false;
    phase->second();
    return true;
}

}  // namespace e2e
