// The trap while Kestrune itself has the foreground: it then looks at its
// clip only now and then, and the pointer must stay held all the same.
#include "calm_phases.h"

#include "check.h"
#include "person.h"
#include "probe.h"

namespace e2e {

namespace {

std::string At(POINT point) { return std::to_string(point.x) + "," + std::to_string(point.y); }

void CheckHeld(HWND main, const std::string& name) {
    const RECT rect = ClientRectOf(main);
    const RECT clip = CurrentClip();
    Check(SameRect(clip, rect), name + ": the clip is the main window's client area",
          "clip " + Describe(clip) + ", wanted " + Describe(rect));
    const POINT at = PointerSentTo(0, 0, rect);
    Check(at.x == rect.left && at.y == rect.top,
          name + ": the pointer sent to (0,0) stays on the window's corner", "at " + At(at));
}

}  // namespace

void CalmTrap() {
    HWND main = WaitForWindow(Window::Main);
    if (!Check(main != nullptr, "calm trap: the main window is there")) return;
    SetForegroundWindow(main);
    Settle(1500);  // many quiet ticks and a few forced re-applies
    CheckHeld(main, "its own window in the foreground for 1.5 s");
    ClipCursor(nullptr);  // as another program may
    Settle(250);
    CheckHeld(main, "another program's ClipCursor(NULL) while Kestrune has the foreground");
}

}  // namespace e2e
