// The desktop operations on a Wayland compositor, on Qt's own connection:
// the pointer confined to the holding window's surface and the desktop's
// shortcuts inhibited there (pointer-constraints and
// keyboard-shortcuts-inhibit), idle time where the compositor tells it
// (ext-idle-notify), and the rest through Qt. Wayland keeps where windows
// lie and which has the focus to the compositor: a window is not kept
// above, nor brought forward by force, and a hotkey reaches a program that
// does not have the focus only through the desktop portal's global
// shortcuts, where the desktop has them.
#pragma once

#include <QObject>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/qt/qt_desktop.h"
#include "platform/wayland/portal_shortcuts.h"
#include "platform/wayland/wayland_hold.h"

struct wl_display;
struct wl_surface;
struct wl_pointer;
struct wl_seat;
struct zwp_pointer_constraints_v1;
struct zwp_confined_pointer_v1;
struct zwp_keyboard_shortcuts_inhibit_manager_v1;
struct zwp_keyboard_shortcuts_inhibitor_v1;
struct ext_idle_notifier_v1;
struct ext_idle_notification_v1;
struct org_kde_kwin_idle;
struct org_kde_kwin_idle_timeout;

namespace kestrune {

class QtHost;

// The DPI the forms are laid out at on the compositor's screens (Qt's
// logical DPI of the primary screen), lower where the largest form would
// not fit the smallest.
int WaylandFormDpi(int widthTwips, int heightTwips);

class WaylandDesktop : public QtDesktop, public QObject {
public:
    // Binds what the compositor offers on Qt's connection; Qt must run on
    // its Wayland platform.
    explicit WaylandDesktop(QtHost& host);
    ~WaylandDesktop() override;
    WaylandDesktop(const WaylandDesktop&) = delete;
    WaylandDesktop& operator=(const WaylandDesktop&) = delete;

    // Where the compositor confines the pointer; without that, no trap.
    bool CanHoldInput() override { return constraints_ != nullptr; }
    // Whether it also sends every key to the holding window.
    bool CanHoldKeys() const { return inhibitManager_ != nullptr; }
    MonitorList Monitors() override;
    void HoldPointer(WindowHandle window, const Rect& rect) override;
    void FreePointer() override;
    // xdg-shell has no band above the others, and no program moves another's
    // window: nothing to do.
    void KeepAbove(WindowHandle, bool) override {}
    // Asks; the compositor decides (it gives the focus only at the person's
    // word, or to a program that has it).
    void BringToFront(WindowHandle window) override;
    bool ForegroundIsOurs() override;
    // The desktop's shortcuts are inhibited with the hold instead.
    void AllowTaskSwitching(bool) override {}
    bool GuardKeyboard(bool on) override;
    // No protocol of the compositors gives a program a key while another has
    // the focus; the desktop portal's global shortcuts do, where the portal
    // has them (KDE). The desktop decides the key: the chord is only wished
    // for, and the person confirms it, or another, in the desktop's dialog.
    bool OffersHotKeys() override { return shortcuts_->Offered(); }
    bool KnowsIdleTime() override { return idleNotification_ || kdeIdleTimeout_; }
    // True once asked: the portal's refusal, later, leaves no hotkey.
    bool RegisterHotKey(WindowHandle window, int id, std::uint32_t modifiers,
                        std::uint32_t key) override;
    void UnregisterHotKey(WindowHandle window, int id) override;
    // From the compositor's idle notifications (ext-idle-notify, else KDE's
    // idle protocol), where it has them; 0
    // (nobody is ever idle) where it has none.
    std::uint32_t MillisecondsSinceInput() override;

    // What the compositor said, and what the line says of it.
    const WaylandHoldFacts& Facts() const { return facts_; }

    // The compositor's events, from the listeners.
    void OnConfined(bool confined);
    void OnKeysInhibited(bool inhibited);
    void OnIdle(bool idle);
    // The portal's word that the hotkey was pressed.
    void OnHotKey();

protected:
    // Expose, focus and visibility changes of the program's windows.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Asks the compositor for what the hold lacks on the holding window's
    // surface now, and lets go of what was asked for another surface (a
    // hidden and shown window has a new one); then says where it stands.
    void Drive();
    void DropConfinement();
    void DropInhibitor();
    void Report();
    wl_surface* SurfaceOf(WindowHandle window) const;

    wl_display* display_ = nullptr;
    wl_seat* seat_ = nullptr;
    zwp_pointer_constraints_v1* constraints_ = nullptr;
    zwp_keyboard_shortcuts_inhibit_manager_v1* inhibitManager_ = nullptr;
    ext_idle_notifier_v1* idleNotifier_ = nullptr;
    org_kde_kwin_idle* kdeIdle_ = nullptr;

    WindowHandle holder_ = 0;  // the window the pointer is held in, 0 while free
    bool keysWanted_ = false;
    zwp_confined_pointer_v1* confinement_ = nullptr;
    wl_surface* confinedSurface_ = nullptr;
    zwp_keyboard_shortcuts_inhibitor_v1* inhibitor_ = nullptr;
    wl_surface* inhibitedSurface_ = nullptr;
    WaylandHoldFacts facts_;
    std::optional<WaylandHold> told_;    // what the line says, while held
    std::optional<WaylandHold> logged_;  // what the standard error said last

    // One of the two: the standard idle notification where the compositor
    // has it, else KDE's.
    ext_idle_notification_v1* idleNotification_ = nullptr;
    org_kde_kwin_idle_timeout* kdeIdleTimeout_ = nullptr;
    std::optional<std::chrono::steady_clock::time_point> idleSince_;

    // The one hotkey, through the desktop portal, and the window it goes to.
    std::unique_ptr<PortalShortcuts> shortcuts_;
    WindowHandle hotKeyWindow_ = 0;
    int hotKeyId_ = 0;
};

}  // namespace kestrune
