// The intruder's routes out of a trap, with real input only: a click while
// the prompt slides away, the tray popup, minimizing, hiding and moving the
// main window, and pointer moves at a high DPI. Each must end with the
// pointer still held by the main window.
#include "intruder.h"

#include <functional>
#include <map>
#include <string>

#include "check.h"
#include "person.h"
#include "platform/types.h"
#include "platform/win32/notify_icon.h"
#include "probe.h"

namespace e2e {

namespace {

// Key down and key up go in one SendInput call, so both are queued at once, the moment it is
// called.
void SendKeyNow(WORD key) {
    INPUT input[2]{};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = key;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
}

std::string Where(POINT at) { return std::to_string(at.x) + "," + std::to_string(at.y); }

// Held: the main window is on the screen, the clip is its client area, and
// the pointer pushed to both far corners stays inside that.
void CheckHeldInMain(const std::string& name) {
    // The 300 ms wait gives the program time to undo whatever was just done to its window.
    Settle(300);
    HWND main = FindProgramWindow(Window::Main);
    if (!Check(main != nullptr, name + ": the main window is there")) return;
    // The whole window must lie on the screen, so a window moved to x = -3000 has to have been
    // brought back.
    const RECT rect = RectOf(main);
    const RECT screen = ScreenRect();
    Check(IsShown(main), name + ": the main window is shown, not minimized");
    Check(rect.left >= screen.left && rect.top >= screen.top && rect.right <= screen.right &&
              rect.bottom <= screen.bottom,
          name + ": the main window is on the screen", Describe(rect));
    const RECT client = ClientRectOf(main);
    Check(SameRect(CurrentClip(), client), name + ": the clip is the main window's client area",
          "clip " + Describe(CurrentClip()) + ", client area " + Describe(client));
    // Free Mouse stays enabled only while the pointer is trapped.
    Check(IsWindowEnabled(FindControl(main, "&Free Mouse")) != FALSE,
          name + ": Free Mouse is enabled");
    // right and bottom are exclusive: for a client area (100,100)-(500,400) the pushes must stop
    // at (100,100) and (499,399).
    const FarCorners at = PointerSentToFarCorners(client);
    Check(at.topLeft.x == client.left && at.topLeft.y == client.top &&
              at.bottomRight.x == client.right - 1 && at.bottomRight.y == client.bottom - 1,
          name + ": the pointer stays in the main window",
          Where(at.topLeft) + " / " + Where(at.bottomRight));
}

HWND OpenPromptBy(const std::string& opener) {
    HWND main = FindProgramWindow(Window::Main);
    // Alt+F4 reaches only the foreground window; the 100 ms wait lets the activation take hold.
    if (opener == "Alt+F4") {
        SetForegroundWindow(main);
        Settle(100);
        PressAltF4();
    } else {
        // Exit and Free Mouse are both buttons of the main window; only the caption differs.
        Click(FindControl(main, opener == "Exit" ? "E&xit" : "&Free Mouse"));
    }
    return WaitForWindow(Window::Prompt, 3000);
}

// Free Mouse, Exit or Alt+F4, then Esc, then one click a moment later
// while the prompt slides away.
void SlideClicks() {
    // Three openers times four delays make 12 rounds; a round whose prompt never appears is
    // skipped, and the rest still run.
    const char* const openers[] = {"Free Mouse", "Exit", "Alt+F4"};
    const int delaysMs[] = {0, 150, 500, 1200};
    for (const char* opener : openers)
        for (const int delay : delaysMs) {
            const std::string name =
                std::string(opener) + ", Esc, a click " + std::to_string(delay) + " ms later";
            HWND prompt = OpenPromptBy(opener);
            if (!Check(prompt != nullptr, name + ": the prompt is up")) continue;
            // The edit is clicked first so the Esc goes to the prompt.
            Click(FindEdit(prompt, 0));
            SendKeyNow(VK_ESCAPE);
            Sleep(static_cast<DWORD>(delay));
            // The click lands wherever the pointer is while the prompt slides away.
            ClickWhereThePointerIs();
            // Up to 8 s, so a slow slide still counts as going.
            Check(WaitUntilGone(Window::Prompt, 8000), name + ": the prompt goes");
            CheckHeldInMain(name);
        }
}

void SendTrayMessage(UINT mouseMessage) {
    PostMessageA(FindProgramWindow(Window::Main), kestrune::kTrayIconCallbackMessage, 1,
                 mouseMessage);
}

// The tray popup while trapped, also reached during the prompt's slide.
void TrayPopup() {
    SendTrayMessage(WM_RBUTTONUP);
    HWND popup = WaitForPopupMenu();
    if (Check(popup != nullptr, "trapped: the icon's popup opens")) {
        // A menu that has no item for a key stays open when the key is pressed.
        PressKey('H');
        Check(IsWindowVisible(popup) != FALSE,
              "trapped: the popup offers no Hide (H chooses nothing)");
        PressKey(VK_ESCAPE);
    }
    CheckHeldInMain("the popup's Hide while trapped");

    HWND prompt = OpenPromptBy("Free Mouse");
    if (!Check(prompt != nullptr, "the tray flick: the prompt is up")) return;
    Click(FindEdit(prompt, 0));
    SendKeyNow(VK_ESCAPE);
    Sleep(150);
    // The tray message comes 150 ms after Esc, while the prompt is still sliding.
    SendTrayMessage(WM_RBUTTONUP);
    // The popup may not open during the slide; when it does, H and Esc are pressed in it.
    if (WaitForPopupMenu()) {
        PressKey('H');
        PressKey(VK_ESCAPE);
    }
    WaitUntilGone(Window::Prompt, 8000);
    CheckHeldInMain("the tray flick during the slide, then Hide");
}

// Another program minimizes, hides or moves the trapped window.
void TakeTheWindowAway() {
    struct Route {
        const char* name;
        std::function<void(HWND)> take;
    };
    // The routes run in turn with nothing put back in between, so each starts from what the
    // program made of the one before.
    const Route routes[] = {
        {"SC_MINIMIZE", [](HWND main) { PostMessageA(main, WM_SYSCOMMAND, SC_MINIMIZE, 0); }},
        {"ShowWindow minimize", [](HWND main) { ShowWindow(main, SW_MINIMIZE); }},
        {"ShowWindow hide", [](HWND main) { ShowWindow(main, SW_HIDE); }},
        {"SetWindowPos off the screen",
         [](HWND main) {
             // At x = -3000 the window lies wholly left of a screen whose left edge is 0.
             SetWindowPos(main, nullptr, -3000, 200, 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
         }},
        {"SetWindowPos partly off the screen",
         [](HWND main) {
             const RECT screen = ScreenRect();
             // Leaves only the top-left 50 by 20 pixels of the window on the screen.
             SetWindowPos(main, nullptr, screen.right - 50, screen.bottom - 20, 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
         }},
    };
    for (const Route& route : routes) {
        route.take(FindProgramWindow(Window::Main));
        CheckHeldInMain(route.name);
    }
}

// At a high DPI the main window is wider than 512 pixels: moving across it
// opens nothing.
void HighDpiMoves() {
    // Makes the driver DPI aware so its coordinates are real pixels; otherwise the system would
    // scale the rects it reads.
    SetProcessDPIAware();
    HWND main = WaitForWindow(Window::Main);
    if (!Check(main != nullptr, "high DPI: the main window appears")) return;
    Settle(500);
    const RECT rect = RectOf(main);
    // The check requires more than 520 pixels of width.
    Check(rect.right - rect.left > 520, "high DPI: the main window is wider than 520 pixels",
          Describe(rect));
    CheckHeldInMain("high DPI, trapped at start");
    const int y = (rect.top + rect.bottom) / 2;
    // One pixel at a time along the middle row, pausing 10 ms at each x divisible by 16; a
    // 600-pixel-wide window gets about 38 pauses, roughly 380 ms.
    for (int x = rect.left; x < rect.right; ++x) {
        MovePointer(x, y);
        if (x % 16 == 0) Sleep(10);
    }
    Settle(500);
    // #32768 is the system's class for popup menus; a visible one means the moves opened a menu.
    HWND popup = FindWindowA("#32768", nullptr);
    Check(!popup || !IsWindowVisible(popup), "high DPI: moving across the window opens no popup");
    // Closes any menu that opened so the held check after it is not spoiled.
    if (popup && IsWindowVisible(popup)) PressKey(VK_ESCAPE);
    CheckHeldInMain("high DPI, after moving across the window");
    SendTrayMessage(WM_RBUTTONUP);
    const bool opened = WaitForPopupMenu() != nullptr;
    Check(opened, "high DPI: the icon's right click still opens the popup");
    if (opened) PressKey(VK_ESCAPE);
}

// The owner's password still frees the pointer, then Exit ends the program.
void FreeAndExit() {
    HWND prompt = OpenPromptBy("Free Mouse");
    if (!Check(prompt != nullptr, "the owner: the prompt is up")) return;
    Click(FindEdit(prompt, 0));
    Type(kPassword);
    PressKey(VK_RETURN);
    Check(WaitUntilGone(Window::Prompt, 8000), "the owner: the password closes the prompt");
    Settle(300);
    const RECT screen = ScreenRect();
    const FarCorners at = PointerSentToFarCorners(screen);
    Check(at.topLeft.x == screen.left && at.topLeft.y == screen.top &&
              at.bottomRight.x == screen.right - 1 && at.bottomRight.y == screen.bottom - 1,
          "the owner: the pointer is free", Where(at.topLeft) + " / " + Where(at.bottomRight));
    HWND main = FindProgramWindow(Window::Main);
    // Trapped, the start options are disabled (see TrappedAtStart); freed, they must work again.
    Check(IsWindowEnabled(FindControl(main, "Start when Windows Loads")) != FALSE,
          "the owner: the start options can be changed again");
    Click(FindControl(main, "E&xit"));
    Check(WaitUntilGone(Window::Main, 8000), "the owner: Exit ends the program");
}

void TrappedAtStart() {
    HWND main = WaitForWindow(Window::Main);
    if (!Check(main != nullptr, "intruder: the main window appears")) return;
    CheckHeldInMain("trapped at start");
    Check(IsWindowEnabled(FindControl(main, "Start when Windows Loads")) == FALSE &&
              IsWindowEnabled(FindControl(main, "Hide on startup")) == FALSE &&
              IsWindowEnabled(FindControl(main, "Trap Mouse on startup")) == FALSE,
          "trapped: the start options are disabled");
}

}  // namespace

// An unknown name returns false and runs nothing; the driver then prints an error and exits with
// 2.
bool RunIntruderPhase(const std::string& name) {
    const std::map<std::string, std::function<void()>> phases{
        {"intruder-trapped-at-start", TrappedAtStart},
        {"intruder-slide-clicks", SlideClicks},
        {"intruder-tray", TrayPopup},
        {"intruder-take-window", TakeTheWindowAway},
        {"intruder-high-dpi", HighDpiMoves},
        {"intruder-free-and-exit", FreeAndExit},
    };
    const auto phase = phases.find(name);
    if (phase == phases.end()) return false;
    phase->second();
    return true;
}

}  // namespace e2e
