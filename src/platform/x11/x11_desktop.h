// The desktop operations on X11, on Qt's own connection to the X server:
// the pointer held with a confining grab, the keyboard with a grab of its
// own, the foreground, the topmost band, monitors, the hotkey and idle time.
#pragma once

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QTimer>
#include <array>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/qt_desktop.h"
#include "platform/x11/hold_report.h"
#include "platform/x11/x11_hold.h"
#include "platform/x11/x11_rules.h"

namespace kestrune {

class QtHost;

// The screen's DPI, as the desktop set it in the X resources.
int ScreenDpi(xcb_connection_t* connection);
// The DPI the forms are laid out at: the screen's, or lower where a form of
// that size (the largest client area of any) would not fit the smallest
// monitor, wherever the keeper puts it.
int FormDpi(xcb_connection_t* connection, int widthTwips, int heightTwips);

class X11Desktop : public QtDesktop, public QAbstractNativeEventFilter {
public:
    X11Desktop(QtHost& host, xcb_connection_t* connection, bool canHoldInput);
    ~X11Desktop() override;
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    // canHoldInput: false in a Wayland session, where X grabs reach only
    // the programs that run through Xwayland.
    bool CanHoldInput() override { return canHoldInput_; }
    MonitorList Monitors() override;
    void HoldPointer(WindowHandle window, const Rect& rect) override;
    void FreePointer() override;
    void KeepAbove(WindowHandle window, bool above) override;
    void BringToFront(WindowHandle window) override;
    bool ForegroundIsOurs() override;
    // The task-switching keys belong to the window manager, which sees no key
    // while the keyboard is grabbed: there is no switch of their own to turn.
    void AllowTaskSwitching(bool) override {}
    bool GuardKeyboard(bool on) override;
    bool OffersHotKeys() override { return true; }
    bool KnowsIdleTime() override { return true; }
    bool RegisterHotKey(WindowHandle window, int id, std::uint32_t modifiers,
                        std::uint32_t key) override;
    void UnregisterHotKey(WindowHandle window, int id) override;
    std::uint32_t MillisecondsSinceInput() override;

    // Sees every X event before Qt does.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct HotKey {
        WindowHandle window = 0;
        int id = 0;
        xcb_keycode_t keycode = 0;
        std::uint16_t modifiers = 0;
    };

    xcb_atom_t Atom(const char* name);
    // The X window a form's handle stands for now.
    xcb_window_t XWindowOf(WindowHandle window) const;
    bool WindowManagerSupports(xcb_atom_t atom);
    // Asks the X server what the hold says it lacks, and tells the hold
    // the replies; the retry timer runs while a grab is refused. After every
    // change of what is wanted, and every event that bears on a grab.
    void Drive();
    // While trapped, the main window's notice line says what is held, and
    // why not once the hold has not been whole for a while (hold_report.h).
    void Report();
    // Grabs the pointer confined to clipWindow_; None when it holds.
    Refusal GrabPointer();
    void MakeClipWindow();
    // Mapped at rect, beneath the others.
    void PlaceClipWindow(const Rect& rect);
    Refusal GrabKeyboardOnce();
    // The input devices as XInput 2 lists them; none when it cannot say.
    std::optional<std::vector<InputDeviceFacts>> InputDevices();
    // An XInput 2 grab of one device with owner_events (what lands on this
    // program's windows goes to them, the rest to the clip window); true
    // when it holds.
    bool GrabDevice(std::uint16_t id, std::uint32_t events);
    // While the pointer is held: every master pair but the core one (another
    // program added it, and may have moved the physical devices onto it) is
    // grabbed at once, then removed, its devices given back to the core pair.
    // True when every one held.
    bool TakeOtherMasters();
    // The touch screens and pads, grabbed while the pointer is held, and
    // again when devices come and go. True when every one held.
    bool GrabTouchDevices();
    void UngrabTouchDevices();
    // Both grabs let go, at the end.
    void LetGo();
    // While the pointer is held this program's windows hear no motion, core
    // or XInput 2 (what Qt selected is kept, and given back once free): a
    // pointer pushed at the edges then wakes nobody.
    void QuietWindows();
    void UnquietWindows();
    // Restacked above its siblings.
    void Raise(xcb_window_t window);
    void KeepDesignedSize(const xcb_configure_notify_event_t& configure);
    void KeepWindowState(xcb_window_t window);
    // A client message to the window manager about window, as the EWMH asks.
    void AskWindowManager(xcb_window_t window, xcb_atom_t type,
                          const std::array<std::uint32_t, 5>& data);
    void OnKeyPress(const xcb_key_press_event_t& event);
    // Reads the layout's options from the root window while the pointer is
    // held, and tells the owner when keys that break grabs have come on
    // since the trap started or since they were last off. A failed read
    // says nothing either way.
    void LookForGrabBreakingKeys();

    xcb_connection_t* connection_;
    bool canHoldInput_;
    xcb_window_t root_ = 0;
    std::uint8_t randrEvents_ = 0;  // the first RandR event's number, 0 without RandR
    std::map<std::string, xcb_atom_t> atoms_;

    // What is held and what is asked (x11_hold.h).
    InputHold hold_;
    // The pointer: an input-only window at the rectangle, beneath every
    // other window, which the grab confines the pointer to.
    xcb_window_t clipWindow_ = 0;
    std::uint8_t xinputOpcode_ = 0;  // the XInput extension's major opcode, 0 without it
    std::vector<std::uint16_t> touchGrabbed_;
    // The owner was told, this trap, that the layout's keys break grabs, and
    // they have not been seen off since.
    bool toldOfGrabBreaking_ = false;

    QTimer regrab_;  // runs while a grab is refused

    // What the notice line was told of the hold (Report()).
    Refusal pointerRefusal_ = Refusal::None;
    Refusal keyboardRefusal_ = Refusal::None;
    std::optional<std::chrono::steady_clock::time_point> notWholeSince_;
    std::string lastWhy_;
    QTimer whyDue_;  // runs while the hold is not whole and its why is not yet due

    // A window's event selections as Qt made them.
    struct Selections {
        std::uint32_t core = 0;
        std::uint8_t xi2Count = 0;
        std::vector<std::uint32_t> xi2;  // xcb_input_event_mask_t entries, packed
    };
    std::map<xcb_window_t, Selections> quieted_;
    std::map<xcb_window_t, bool> above_;  // windows kept above the others
    std::map<std::pair<WindowHandle, int>, HotKey> hotKeys_;
};

}  // namespace kestrune
