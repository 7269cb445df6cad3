// The messages other programs may bring to this program's windows.
#include "platform/win32/outside_messages.h"

#include <array>

namespace kestrune {

namespace {

// Made by the system for the caret's blink, as WM_TIMER is for a timer.
constexpr UINT kWmSysTimer = 0x0118;

struct Range {
    UINT first;
    UINT last;
};

// None of these carries a pointer, whoever posts it.
constexpr std::array<Range, 15> kTaken = {{
    {WM_NULL, WM_NULL},
    {WM_PAINT, WM_PAINT},
    {WM_CLOSE, WM_CLOSE},  // the program decides whether a form goes
    {WM_INPUTLANGCHANGEREQUEST, WM_INPUTLANGCHANGE},
    {WM_DISPLAYCHANGE, WM_DISPLAYCHANGE},          // the program measures its monitors again
    {WM_WTSSESSION_CHANGE, WM_WTSSESSION_CHANGE},  // and sets its keyboard guard anew
    {WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK},
    {WM_KEYFIRST, WM_KEYLAST},
    {WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION},
    {WM_MOUSEFIRST, WM_MOUSELAST},
    {WM_IME_CHAR, WM_IME_CHAR},
    {WM_IME_KEYDOWN, WM_IME_KEYUP},
    {WM_NCMOUSEHOVER, WM_MOUSELEAVE},
    {WM_HOTKEY, WM_HOTKEY},
    {WM_APP, 0xFFFF},  // the program's own, and registered ones
}};

}  // namespace

bool TakesPosted(UINT message, WPARAM wParam, LPARAM lParam) {
    // A timer message with a callback calls that address.
    if (message == WM_TIMER || message == kWmSysTimer) return lParam == 0;
    // What the taskbar asks of a window; not the moves and menus that start
    // a loop of the system's own.
    if (message == WM_SYSCOMMAND) {
        const WPARAM command = wParam & 0xFFF0;
        return command == SC_CLOSE || command == SC_MINIMIZE || command == SC_RESTORE;
    }
    for (const Range& range : kTaken)
        if (message >= range.first && message <= range.last) return true;
    return false;
}

}  // namespace kestrune
