#include "crash_phases.h"

#include <functional>
#include <map>

#include "check.h"
#include "person.h"
#include "platform/types.h"
#include "platform/win32/notify_icon.h"
#include "probe.h"

namespace e2e {

namespace {

// A shown window of the process with words in its text or a child's; it
// gets 3 s to come.
HWND NoticeOf(DWORD processId, const std::string& words) {
    for (int tries = 0; tries < 30; ++tries) {
        for (HWND window : AllWindowsOf(processId)) {
            if (TextOf(window).find(words) == std::string::npos) continue;
            HWND box = GetAncestor(window, GA_ROOT);
            if (box && IsShown(box)) return box;
        }
        Settle(100);
    }
    return nullptr;
}

// Started hidden as the last run left it: the tray's Trap Mouse traps; the
// program is then ended by TerminateProcess, as by a crash or the task manager.
void KilledWhileTrapped() {
    Settle(1500);
    HWND main = FindProgramWindow(Window::Main);
    if (!Check(main != nullptr, "crash: the program runs")) return;
    PostMessageA(main, kestrune::kTrayIconCallbackMessage, 1, WM_RBUTTONUP);
    if (!Check(WaitForPopupMenu() != nullptr, "crash: the tray menu opens")) return;
    PressKey('T');
    Settle(500);
    Check(HeldIn(main), "crash: the tray's Trap Mouse traps the pointer");

    const DWORD killedId = ProcessOf(main);
    HANDLE killed = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, killedId);
    if (!Check(killed != nullptr, "crash: the program's process can be opened")) return;
    const ULONGLONG killedAt = GetTickCount64();
    TerminateProcess(killed, 1);
    WaitForSingleObject(killed, 5000);
    CloseHandle(killed);
    const ULONGLONG deadMs = GetTickCount64() - killedAt;  // when the system had ended it
    HWND back = nullptr;
    ULONGLONG shownMs = 0;  // when the new copy's main window was first seen
    while (GetTickCount64() - killedAt < 5000) {
        HWND found = FindProgramWindow(Window::Main);
        if (found && ProcessOf(found) != killedId) {
            if (shownMs == 0) shownMs = GetTickCount64() - killedAt;
            if (HeldIn(found)) {
                back = found;
                break;
            }
        }
        Sleep(10);
    }
    const ULONGLONG backMs = GetTickCount64() - killedAt;
    // The figure is for the report; the bound only tells a copy that came
    // back from one that did not, on a loaded machine too.
    Check(back != nullptr && backMs <= 3000,
          "crash: TerminateProcess while trapped, and a new copy holds the pointer in its main "
          "window again (process ended at " +
              std::to_string(deadMs) + " ms, window seen at " + std::to_string(shownMs) +
              " ms, pointer held at " + std::to_string(backMs) + " ms)");
    if (!back) return;
    HWND notice = NoticeOf(ProcessOf(back), "ended unexpectedly while the mouse was trapped");
    if (Check(notice != nullptr, "crash: the new copy tells the owner what happened"))
        Click(FindControl(notice, "OK"));
    Settle(300);
    Check(HeldIn(back), "crash: the notice gone, the main window holds the pointer");
    const RECT screen = ScreenRect();
    const RECT client = ClientRectOf(back);
    const POINT at = PointerSentTo(screen.left, screen.top, client);
    Check(at.x == client.left && at.y == client.top,
          "crash: the pointer sent to (0,0) stays on the window");

    Click(FindControl(back, "&Free Mouse"));
    HWND prompt = WaitForWindow(Window::Prompt);
    if (!Check(prompt != nullptr, "crash: Free Mouse asks for the password")) return;
    Click(FindEdit(prompt, 0));
    Type("wrong");
    PressKey(VK_RETURN);
    Settle(300);
    Check(IsShown(prompt) && SameRect(CurrentClip(), ClientRectOf(prompt)),
          "crash: a wrong password keeps the pointer held");
    WaitUntilEnabled(FindControl(prompt, "Okay"));
    Click(FindEdit(prompt, 0));
    for (int i = 0; i < 10; ++i) PressKey(VK_BACK);
    Type(kPassword);
    PressKey(VK_RETURN);
    Check(WaitUntilGone(Window::Prompt), "crash: the stored password frees the new copy");
    const POINT corner = PointerSentTo(screen.right - 1, screen.bottom - 1, screen);
    Check(corner.x == screen.right - 1 && corner.y == screen.bottom - 1,
          "crash: freed, the pointer reaches the far corner");

    const DWORD freedId = ProcessOf(back);
    HANDLE freed = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, freedId);
    if (!Check(freed != nullptr, "crash: the new copy's process can be opened")) return;
    TerminateProcess(freed, 1);
    WaitForSingleObject(freed, 5000);
    CloseHandle(freed);
    Settle(1500);
    Check(FindProgramWindow(Window::Main) == nullptr,
          "crash: killed while free, nothing comes back");
}

}  // namespace

bool RunCrashPhase(const std::string& name) {
    const std::map<std::string, std::function<void()>> phases{
        {"crash-killed-while-trapped", KilledWhileTrapped},
    };
    const auto phase = phases.find(name);
    if (phase == phases.end()) return false;
    phase->second();
    return true;
}

}  // namespace e2e
