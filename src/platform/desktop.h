// What the program asks of the desktop, in its own words: hold the pointer
// in a rectangle, keep a window above the others, guard the keyboard, show
// the tray icon, register the trap's hotkey, say how long since the last
// input and where the monitors are. Each face carries these out with the
// calls its system has.
#pragma once

#include <cstdint>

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

    // The program's windows.
    virtual Rect WindowRect(WindowHandle window) = 0;
    // The part inside the window's frame, in screen pixels.
    virtual Rect ClientRectOnScreen(WindowHandle window) = 0;
    // Measures the desk's monitors, the primary one first. Costly (under
    // Wine more than a timer tick): the program measures once and again only
    // after the displays changed.
    virtual MonitorList Monitors() = 0;
    virtual bool IsShown(WindowHandle window) = 0;
    // Holds the pointer in the window's client area, which lies at rect on
    // the screen: no move leaves it and no click outside it reaches another
    // program, also in the moment after a change of the foreground window,
    // which drops the system's clip until it is applied again. A face whose
    // system says where windows lie holds the rectangle; one whose system
    // keeps that to itself (Wayland) holds the window. Cheap to repeat with
    // the same window and rectangle: the layer asks the system again only
    // when it no longer holds them, or now and then.
    virtual void HoldPointer(WindowHandle window, const Rect& rect) = 0;
    // Lets the pointer go anywhere again.
    virtual void FreePointer() = 0;
    // The window above every window not so kept (above), or back among them.
    // It is not activated either way: an activation arriving while a dialog
    // closes would hand the pointer back to the dialog on its way out.
    virtual void KeepAbove(WindowHandle window, bool above) = 0;
    // The window to the front, with the keyboard's focus. Also from the
    // background: the system may refuse a program that does not have the
    // foreground, and the platform layer finds its way around.
    virtual void BringToFront(WindowHandle window) = 0;
    // Whether the window in the foreground is one of this program's (a form,
    // its message box or its popup menu).
    virtual bool ForegroundIsOurs() = 0;
    // The system's own switch for its task-switching keys, off while trapped:
    // each face turns what its system has, or nothing. The keyboard guard,
    // not this, is what holds the keys back.
    virtual void AllowTaskSwitching(bool allowed) = 0;
    // While on, no key reaches another program: the task-switching keys
    // (Alt+Tab, the Windows keys, Ctrl+Esc and the like) are held back, and
    // every other key goes to this program's window with the focus, whichever
    // window is in the foreground. Every key reaches the system again once off.
    // Set while on, the guard is set anew: the system may have dropped it
    // without a word. Returns whether the guard is in place (always, for off).
    virtual bool GuardKeyboard(bool on) = 0;
    // The notification-area icon, added (or shown anew) and removed.
    virtual void ShowTrayIcon(const TrayIcon& icon) = 0;
    virtual void RemoveTrayIcon(const TrayIcon& icon) = 0;
    // Whether the desktop shows notification-area icons at the moment: stock
    // GNOME has no notification area, and a panel that has one may come or go.
    virtual bool HasNotificationArea() = 0;

    // Whether the desktop lets a program have a system-wide hotkey at all,
    // and tells it how long ago the last input came: a Wayland compositor
    // may do neither. Where it does not, that quick trap is not armed and
    // Options says so; its setting is kept for a desktop that has it.
    virtual bool OffersHotKeys() = 0;
    virtual bool KnowsIdleTime() = 0;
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
