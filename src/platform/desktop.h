// The desktop operations the program asks of Windows, one method per call,
// with the arguments as the program passes them. Nothing the program does
// depends on a result except where a method returns one.
#pragma once

#include <cstdint>

#include "lock/placement.h"
#include "platform/types.h"
#include "platform/wording.h"

namespace kestrune {

class Desktop {
public:
    virtual ~Desktop() = default;

    // Whether this desktop lets a program hold the pointer and the keyboard
    // at all: a Wayland session gives no program that hold, so no trap is
    // offered there.
    virtual bool CanHoldInput() = 0;
    // What this system calls starting with the session and its keys.
    virtual const Wording& Words() = 0;

    // Windows and the pointer.
    virtual Rect GetWindowRect(WindowHandle window) = 0;
    // The part inside the window's frame, in screen pixels.
    virtual Rect ClientRectOnScreen(WindowHandle window) = 0;
    // Measures the desk's monitors, the primary one first. Costly (under
    // Wine more than a timer tick): the program measures once and again only
    // after the displays changed.
    virtual MonitorList Monitors() = 0;
    virtual bool IsWindowVisible(WindowHandle window) = 0;
    // Holds the pointer in the rectangle: no move leaves it and no click
    // outside it reaches another program, also in the moment after a change
    // of the foreground window, which drops the system's clip until it is
    // applied again. Cheap to repeat with the same rectangle: the layer
    // applies an unchanged clip again only when the system no longer holds
    // it, or now and then.
    virtual void ClipCursor(const Rect& rect) = 0;
    // Lets the pointer go anywhere again (ClipCursor with no rectangle).
    virtual void ReleaseCursorClip() = 0;
    virtual void SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int cx,
                              int cy, std::uint32_t flags) = 0;
    // Also from the background: the system may refuse a program that does
    // not have the foreground, and the platform layer finds its way around.
    virtual void SetForegroundWindow(WindowHandle window) = 0;
    // Whether the window in the foreground is one of this program's (a form,
    // its message box or its popup menu).
    virtual bool ForegroundIsOurs() = 0;
    virtual void SystemParametersInfoA(std::uint32_t action, std::uint32_t uiParam,
                                       std::uint32_t* pvParam, std::uint32_t winIni) = 0;
    // While on, no key reaches another program: the task-switching keys
    // (Alt+Tab, the Windows keys, Ctrl+Esc and the like) are held back, and
    // every other key goes to this program's window with the focus, whichever
    // window is in the foreground. Every key reaches the system again once off.
    // Set while on, the guard is set anew: the system may have dropped it
    // without a word. Returns whether the guard is in place (always, for off).
    virtual bool SetKeyboardGuard(bool on) = 0;
    virtual void Shell_NotifyIconA(std::uint32_t message, const NotifyIconData& data) = 0;
    // Whether the desktop shows notification-area icons at the moment: stock
    // GNOME has no notification area, and a panel that has one may come or go.
    virtual bool HasNotificationArea() = 0;

    // A system-wide hotkey: while registered, the chord goes to the window
    // (as the runtime's HotKeyPressed event) and to no other program. False
    // when the system refuses it, as when another program holds the chord.
    virtual bool RegisterHotKey(WindowHandle window, int id, std::uint32_t modifiers,
                                std::uint32_t key) = 0;
    virtual void UnregisterHotKey(WindowHandle window, int id) = 0;
    // How long ago the person last used the keyboard or the mouse, anywhere.
    virtual std::uint32_t MillisecondsSinceInput() = 0;
};

}  // namespace kestrune
