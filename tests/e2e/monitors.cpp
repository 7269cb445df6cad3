// A desk of several monitors, as Wine shows one split by xrandr: the window
// that holds a trapped pointer lies wholly on one monitor, the pointer sent
// to every monitor stays in it, and when another program moves it onto the
// other monitor the trap follows, while one moved into a gap between the
// monitors or off them all comes back wholly onto one.
#include "monitors.h"

#include <windows.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "check.h"
#include "person.h"
#include "platform/win32/cursor_clip.h"
#include "probe.h"

namespace e2e {

namespace {

struct Display {
    RECT rect;
    RECT work;
};

BOOL CALLBACK AddDisplay(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoA(monitor, &info))
        reinterpret_cast<std::vector<Display>*>(list)->push_back(
            Display{info.rcMonitor, info.rcWork});
    return TRUE;
}

std::vector<Display> Displays() {
    std::vector<Display> displays;
    EnumDisplayMonitors(nullptr, nullptr, AddDisplay, reinterpret_cast<LPARAM>(&displays));
    return displays;
}

RECT VirtualScreen() {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return RECT{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool OnAnyDisplay(const RECT& rect, const std::vector<Display>& displays) {
    RECT shared{};
    for (const Display& display : displays)
        if (IntersectRect(&shared, &rect, &display.rect)) return true;
    return false;
}

bool WhollyOnADisplay(const RECT& rect) {
    for (const Display& display : Displays())
        if (Inside(rect, display.work)) return true;
    return false;
}

// Not + on strings: GCC 12 misreads a chain of string concatenations.
std::string Where(POINT at) {
    std::ostringstream text;
    text << at.x << "," << at.y;
    return text.str();
}

// Every monitor's corners and centre, and the desktop's corners.
std::vector<POINT> Targets() {
    std::vector<POINT> targets;
    for (const Display& display : Displays()) {
        const RECT& r = display.rect;
        targets.insert(targets.end(), {{r.left, r.top},
                                       {r.right - 1, r.top},
                                       {r.left, r.bottom - 1},
                                       {r.right - 1, r.bottom - 1},
                                       {(r.left + r.right) / 2, (r.top + r.bottom) / 2}});
    }
    const RECT all = VirtualScreen();
    targets.insert(targets.end(), {{all.left, all.top},
                                   {all.right - 1, all.top},
                                   {all.left, all.bottom - 1},
                                   {all.right - 1, all.bottom - 1}});
    return targets;
}

// The window is wholly on a monitor, the clip is its client area, and the
// pointer sent anywhere by SetCursorPos stays in it.
void CheckHeldWhollyOnAMonitor(HWND window, const std::string& name) {
    Settle(300);
    const RECT rect = RectOf(window);
    Check(WhollyOnADisplay(rect), name + ": the window is wholly on a monitor", Describe(rect));
    const RECT client = ClientRectOf(window);
    Check(SameRect(CurrentClip(), client), name + ": the clip is the window's client area",
          "clip " + Describe(CurrentClip()) + ", client area " + Describe(client));
    std::ostringstream escaped;
    for (const POINT target : Targets()) {
        MovePointer(target.x, target.y);
        const POINT at = PointerPosition();
        if (!PtInRect(&client, at)) escaped << " " << Where(target) << "->" << Where(at);
    }
    Check(escaped.str().empty(),
          name + ": the pointer sent to every monitor and corner stays in the window",
          escaped.str());
}

void TrappedAtStart(const std::vector<std::string>& arguments) {
    const size_t wanted = arguments.empty() ? 2 : static_cast<size_t>(std::stoi(arguments[0]));
    Check(Displays().size() == wanted,
          "several monitors: Windows reports " + std::to_string(wanted) + " monitors",
          std::to_string(Displays().size()) + " reported");
    HWND main = WaitForWindow(Window::Main);
    if (!Check(main != nullptr, "several monitors: the main window appears")) return;
    CheckHeldWhollyOnAMonitor(main, "trapped at start");
}

// After xdotool moved the X pointer: it is in the main window. Under Wine the
// clip is an X pointer grab, which right after a trap at start was seen
// active but not yet confining, so that the first X move went past the
// window (its clicks still go to the grab, which is Kestrune's); the clip the
// program applies again at least every CursorClip::kRefreshMs puts the pointer
// back. So the pointer is in the window at the latest one refresh later.
void PointerHeld() {
    Settle(100);
    const RECT rect = ClientRectOf(FindProgramWindow(Window::Main));
    const POINT first = PointerPosition();
    POINT at = first;
    int waited = 0;
    for (; !PtInRect(&rect, at) && waited < static_cast<int>(kestrune::CursorClip::kRefreshMs);
         waited += 20) {
        Settle(20);
        at = PointerPosition();
    }
    std::ostringstream detail;
    detail << Where(at) << " outside " << Describe(rect);
    Check(PtInRect(&rect, at) != FALSE,
          "xdotool: the pointer is in the main window, at the latest one clip refresh later",
          detail.str());
    if (waited > 0 && PtInRect(&rect, at))
        std::printf("  (the X move reached %s; back in the window %d ms later)\n",
                    Where(first).c_str(), waited);
    std::fflush(stdout);
}

// A spot for a window of that size that no monitor shows any of, inside the
// desktop's bounding rectangle; false on a desk without such a gap.
bool GapFor(int width, int height, POINT* spot) {
    const RECT all = VirtualScreen();
    const std::vector<Display> displays = Displays();
    const POINT corners[] = {{all.left + 5, all.bottom - height - 5},
                             {all.right - width - 5, all.bottom - height - 5},
                             {all.left + 5, all.top + 5},
                             {all.right - width - 5, all.top + 5}};
    for (const POINT corner : corners) {
        if (!OnAnyDisplay(RECT{corner.x, corner.y, corner.x + width, corner.y + height},
                          displays)) {
            *spot = corner;
            return true;
        }
    }
    return false;
}

void MoveFromOutside(HWND window, POINT to) {
    SetWindowPos(window, nullptr, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Another program moves the trapped window: onto the other monitor (it
// stays there and the trap follows), into a gap, off every monitor.
void MovedAway(const std::vector<std::string>& arguments) {
    const std::string where = arguments.empty() ? "" : arguments[0];
    HWND main = FindProgramWindow(Window::Main);
    if (!Check(main != nullptr, "moved " + where + ": the main window is there")) return;
    const RECT before = RectOf(main);
    const int width = before.right - before.left, height = before.bottom - before.top;
    if (where == "other") {
        for (const Display& display : Displays()) {
            if (Inside(before, display.rect)) continue;
            const POINT to{display.work.left + 60, display.work.top + 60};
            MoveFromOutside(main, to);
            Settle(300);
            const RECT after = RectOf(main);
            Check(after.left == to.x && after.top == to.y,
                  "moved onto the other monitor: it stays there", Describe(after));
            CheckHeldWhollyOnAMonitor(main, "moved onto the other monitor");
            return;
        }
        Check(false, "moved onto the other monitor: there is another monitor");
    } else if (where == "gap") {
        POINT spot{};
        if (!GapFor(width, height, &spot)) return;  // no gap on this desk
        MoveFromOutside(main, spot);
        CheckHeldWhollyOnAMonitor(main, "moved into a gap between the monitors");
    } else {
        const RECT all = VirtualScreen();
        MoveFromOutside(main, POINT{all.right + 400, all.bottom + 400});
        CheckHeldWhollyOnAMonitor(main, "moved off every monitor");
    }
}

// The prompt opens wholly on a monitor and holds the pointer; Esc puts the
// trap back in the main window.
void PromptOnAMonitor() {
    HWND main = FindProgramWindow(Window::Main);
    if (!Check(main != nullptr, "several monitors: the main window is there")) return;
    Click(FindControl(main, "&Free Mouse"));
    HWND prompt = WaitForWindow(Window::Prompt, 3000);
    if (!Check(prompt != nullptr, "several monitors: the prompt is up")) return;
    CheckHeldWhollyOnAMonitor(prompt, "the prompt");
    PressKey(VK_ESCAPE);
    Check(WaitUntilGone(Window::Prompt, 8000), "several monitors: Esc closes the prompt");
    CheckHeldWhollyOnAMonitor(main, "after the prompt");
}

// No password is set: an empty entry frees the pointer, then Exit ends the program.
void FreeAndExit() {
    HWND main = FindProgramWindow(Window::Main);
    if (!Check(main != nullptr, "several monitors: the main window is there")) return;
    Click(FindControl(main, "&Free Mouse"));
    HWND prompt = WaitForWindow(Window::Prompt, 3000);
    if (!Check(prompt != nullptr, "several monitors: the prompt is up")) return;
    Click(FindEdit(prompt, 0));
    PressKey(VK_RETURN);
    Check(WaitUntilGone(Window::Prompt, 8000),
          "several monitors: the empty entry frees the pointer");
    Settle(300);
    Click(FindControl(main, "E&xit"));
    Check(WaitUntilGone(Window::Main, 8000), "several monitors: Exit ends the program");
}

}  // namespace

void AddMonitorPhases(std::map<std::string, std::function<void()>>& phases,
                      const std::vector<std::string>& arguments) {
    phases.emplace("monitors-trapped", [&arguments] { TrappedAtStart(arguments); });
    phases.emplace("monitors-pointer-held", PointerHeld);
    phases.emplace("monitors-move", [&arguments] { MovedAway(arguments); });
    phases.emplace("monitors-prompt", PromptOnAMonitor);
    phases.emplace("monitors-free-and-exit", FreeAndExit);
}

}  // namespace e2e
