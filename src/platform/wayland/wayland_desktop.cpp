/*
 * Serves the Qt host's desk services on a Wayland compositor. The constructor binds pointer
 * constraints, shortcut inhibition and an idle notifier on a private queue, then moves them to
 * Qt's queue. HoldPointer, FreePointer and GuardKeyboard set the holding window and whether keys
 * are wanted. Drive then brings the confinement and inhibitor in line with that state, and the
 * application-wide event filter calls it again on show, hide, expose and activation. Compositor
 * callbacks update facts_, which Report turns into a hold state that is logged on change and shown
 * in the notice line. The single hotkey goes through PortalShortcuts and is posted to the runtime.
 */
#include "platform/wayland/wayland_desktop.h"

#include <wayland-client.h>

#include <qpa/qplatformnativeinterface.h>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstring>
#include <iostream>

#include "ext-idle-notify-v1-client-protocol.h"
#include "forms/runtime.h"
#include "idle-client-protocol.h"
#include "keyboard-shortcuts-inhibit-unstable-v1-client-protocol.h"
#include "platform/qt/form_dpi.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_host.h"
#include "pointer-constraints-unstable-v1-client-protocol.h"

namespace kestrune {
namespace {

// An idle notification comes after this long without input, and ends at the
// next input: the time since input is known to the second, and a person at
// work wakes the program at most at each pause of theirs.
constexpr std::uint32_t kIdleAfterMs = 1000;

// Null when Qt has no platform native interface; otherwise whatever the integration gives for
// name, which may itself be null.
void* IntegrationResource(const char* name) {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return native ? native->nativeResourceForIntegration(name) : nullptr;
}

// What the registry offered, bound on a private queue.
struct Bound {
    zwp_pointer_constraints_v1* constraints = nullptr;
    zwp_keyboard_shortcuts_inhibit_manager_v1* inhibitManager = nullptr;
    ext_idle_notifier_v1* idleNotifier = nullptr;
    org_kde_kwin_idle* kdeIdle = nullptr;
    bool seat = false;  // the compositor has a seat (not bound here: Qt has it)
};

// Binds version 1 of each wanted global. Only the first advertisement of each is bound, so a
// repeat creates no second proxy. The seat is only noted.
void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t) {
    Bound& bound = *static_cast<Bound*>(data);
    const auto is = [interface](const wl_interface& wanted) {
        return std::strcmp(interface, wanted.name) == 0;
    };
    if (is(zwp_pointer_constraints_v1_interface) && !bound.constraints)
        bound.constraints = static_cast<zwp_pointer_constraints_v1*>(
            wl_registry_bind(registry, name, &zwp_pointer_constraints_v1_interface, 1));
    else if (is(zwp_keyboard_shortcuts_inhibit_manager_v1_interface) && !bound.inhibitManager)
        bound.inhibitManager =
            static_cast<zwp_keyboard_shortcuts_inhibit_manager_v1*>(wl_registry_bind(
                registry, name, &zwp_keyboard_shortcuts_inhibit_manager_v1_interface, 1));
    else if (is(ext_idle_notifier_v1_interface) && !bound.idleNotifier)
        bound.idleNotifier = static_cast<ext_idle_notifier_v1*>(
            wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
    else if (is(org_kde_kwin_idle_interface) && !bound.kdeIdle)
        bound.kdeIdle = static_cast<org_kde_kwin_idle*>(
            wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, 1));
    else if (is(wl_seat_interface))
        bound.seat = true;
}

// A removed global is ignored: proxies already bound stay in use.
void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

// data is the WaylandDesktop passed to add_listener. The first event reports the confinement as
// active, the second as lifted.
constexpr zwp_confined_pointer_v1_listener kConfinedListener = {
    [](void* data, zwp_confined_pointer_v1*) {
        static_cast<WaylandDesktop*>(data)->OnConfined(true);
    },
    [](void* data, zwp_confined_pointer_v1*) {
        static_cast<WaylandDesktop*>(data)->OnConfined(false);
    },
};

// The first event reports the shortcuts as inhibited, the second as given back to the compositor.
constexpr zwp_keyboard_shortcuts_inhibitor_v1_listener kInhibitorListener = {
    [](void* data, zwp_keyboard_shortcuts_inhibitor_v1*) {
        static_cast<WaylandDesktop*>(data)->OnKeysInhibited(true);
    },
    [](void* data, zwp_keyboard_shortcuts_inhibitor_v1*) {
        static_cast<WaylandDesktop*>(data)->OnKeysInhibited(false);
    },
};

// KDE's idle and resumed events feed OnIdle just as the ext protocol's do.
constexpr org_kde_kwin_idle_timeout_listener kKdeIdleListener = {
    [](void* data, org_kde_kwin_idle_timeout*) {
        static_cast<WaylandDesktop*>(data)->OnIdle(true);
    },
    [](void* data, org_kde_kwin_idle_timeout*) {
        static_cast<WaylandDesktop*>(data)->OnIdle(false);
    },
};

constexpr ext_idle_notification_v1_listener kIdleListener = {
    [](void* data, ext_idle_notification_v1*) { static_cast<WaylandDesktop*>(data)->OnIdle(true); },
    [](void* data, ext_idle_notification_v1*) {
        static_cast<WaylandDesktop*>(data)->OnIdle(false);
    },
};

// A null queue returns the proxy to the display's default queue, which Qt dispatches. Objects the
// compositor did not offer are skipped.
template <typename Object>
void OnQtsQueue(Object* object) {
    if (object) wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(object), nullptr);
}

}  // namespace

// Width and height are each the smallest over all screens, taken independently: 2560x1080 and
// 1920x1200 give 1920x1080. Without a primary screen, 96 DPI is used with an empty rect.
int WaylandFormDpi(int widthTwips, int heightTwips) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return DpiThatFits(96, widthTwips, heightTwips, FormWidget::kFramePixels, {});
    QRect smallest = primary->geometry();
    for (const QScreen* screen : QGuiApplication::screens()) {
        smallest.setWidth(std::min(smallest.width(), screen->geometry().width()));
        smallest.setHeight(std::min(smallest.height(), screen->geometry().height()));
    }
    return DpiThatFits(qRound(primary->logicalDotsPerInch()), widthTwips, heightTwips,
                       FormWidget::kFramePixels, RectOf(smallest));
}

WaylandDesktop::WaylandDesktop(QtHost& host) : QtDesktop(host) {
    host.CanTakeForeground(false);
    display_ = static_cast<wl_display*>(IntegrationResource("wl_display"));
    if (display_) {
        // Bound on a queue of its own, so that Qt's dispatch sees none of the
        // registry's events; the objects then go over to Qt's queue, where
        // their events reach the listeners on this thread.
        wl_event_queue* queue = wl_display_create_queue(display_);
        // The wrapper carries the private queue, so the registry is created there without moving
        // the display itself.
        auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
        wl_registry* registry = wl_display_get_registry(wrapper);
        Bound bound;
        wl_registry_add_listener(registry, &kRegistryListener, &bound);
        // The roundtrip delivers every global to OnGlobal before the objects are moved. On
        // failure, whatever was bound by then is still used.
        if (wl_display_roundtrip_queue(display_, queue) < 0)
            std::cerr << "kestrune: the Wayland compositor did not answer; no trap is offered\n";
        OnQtsQueue(bound.constraints);
        OnQtsQueue(bound.inhibitManager);
        OnQtsQueue(bound.idleNotifier);
        OnQtsQueue(bound.kdeIdle);
        constraints_ = bound.constraints;
        inhibitManager_ = bound.inhibitManager;
        idleNotifier_ = bound.idleNotifier;
        kdeIdle_ = bound.kdeIdle;
        // Qt's seat, asked for only where there is one: Qt 6.4 answers a
        // compositor without a seat (weston, headless) by crashing.
        if (bound.seat) seat_ = static_cast<wl_seat*>(IntegrationResource("wl_seat"));
        // Each bound object has already left the private queue, so the queue can go.
        wl_registry_destroy(registry);
        wl_proxy_wrapper_destroy(wrapper);
        wl_event_queue_destroy(queue);
    }
    // Key guarding is offered exactly when the compositor has the inhibit manager.
    facts_.keysOffered = inhibitManager_ != nullptr;
    // The ext idle protocol is preferred over KDE's. Both need the seat, and only one is used.
    if (idleNotifier_ && seat_) {
        idleNotification_ =
            ext_idle_notifier_v1_get_idle_notification(idleNotifier_, kIdleAfterMs, seat_);
        ext_idle_notification_v1_add_listener(idleNotification_, &kIdleListener, this);
    } else if (kdeIdle_ && seat_) {
        kdeIdleTimeout_ = org_kde_kwin_idle_get_idle_timeout(kdeIdle_, seat_, kIdleAfterMs);
        org_kde_kwin_idle_timeout_add_listener(kdeIdleTimeout_, &kKdeIdleListener, this);
    }
    // Nothing here dispatches, so the flush sends the requests now.
    if (display_) wl_display_flush(display_);
    qApp->installEventFilter(this);
    // Built last. The portal query blocks for at most kVersionMs.
    shortcuts_ = std::make_unique<PortalShortcuts>([this] { OnHotKey(); });
}

// The filter goes first so teardown triggers no Drive. Per-surface objects and notifications are
// destroyed before their managers.
WaylandDesktop::~WaylandDesktop() {
    qApp->removeEventFilter(this);
    DropConfinement();
    DropInhibitor();
    if (idleNotification_) ext_idle_notification_v1_destroy(idleNotification_);
    if (idleNotifier_) ext_idle_notifier_v1_destroy(idleNotifier_);
    if (kdeIdleTimeout_) org_kde_kwin_idle_timeout_release(kdeIdleTimeout_);
    if (kdeIdle_) org_kde_kwin_idle_destroy(kdeIdle_);
    if (inhibitManager_) zwp_keyboard_shortcuts_inhibit_manager_v1_destroy(inhibitManager_);
    if (constraints_) zwp_pointer_constraints_v1_destroy(constraints_);
    if (display_) wl_display_flush(display_);
}

// Null for an unknown or hidden widget, or when Qt has no native window for it yet.
wl_surface* WaylandDesktop::SurfaceOf(WindowHandle window) const {
    QWidget* widget = host_->WidgetOf(window);
    QWindow* handle = widget && widget->isVisible() ? widget->windowHandle() : nullptr;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (!handle || !native) return nullptr;
    return static_cast<wl_surface*>(native->nativeResourceForWindow("surface", handle));
}

// The facts are cleared along with the object, so Report never shows a confinement that is gone.
void WaylandDesktop::DropConfinement() {
    if (confinement_) zwp_confined_pointer_v1_destroy(confinement_);
    confinement_ = nullptr;
    confinedSurface_ = nullptr;
    facts_.confined = false;
    facts_.unconfinedWhileActive = false;
}

void WaylandDesktop::DropInhibitor() {
    if (inhibitor_) zwp_keyboard_shortcuts_inhibitor_v1_destroy(inhibitor_);
    inhibitor_ = nullptr;
    inhibitedSurface_ = nullptr;
    facts_.keysInhibited = false;
    facts_.keysRestored = false;
}

// With no holder, both objects are let go; Report is left to the caller.
void WaylandDesktop::Drive() {
    if (holder_ == 0) {
        DropConfinement();
        DropInhibitor();
        if (display_) wl_display_flush(display_);
        return;
    }
    QWidget* widget = host_->WidgetOf(holder_);
    const bool active = widget && widget->isActiveWindow();
    // On the change to active: a confinement the compositor lifted is assumed back, and a restored
    // inhibitor is dropped so a fresh one is asked for below.
    if (active && !facts_.windowActive) {
        // The focus is back: what the desktop ended is asked for again. A
        // persistent confinement comes back by itself; the shortcuts, once
        // the desktop restored them, only when asked anew.
        facts_.unconfinedWhileActive = false;
        if (facts_.keysRestored) DropInhibitor();
    }
    facts_.windowActive = active;

    // One confinement and one inhibitor a surface: a second is a protocol
    // error, which ends the connection. Each is let go before it is asked
    // for another surface, or for the same one again.
    wl_surface* surface = SurfaceOf(holder_);
    // A new or null surface, as when the window was recreated or hidden, loses the old
    // confinement.
    if (confinement_ && confinedSurface_ != surface) DropConfinement();
    // The pointer is asked for only when there is a seat, for the same reason seat_ is.
    auto* pointer = seat_ ? static_cast<wl_pointer*>(IntegrationResource("wl_pointer")) : nullptr;
    if (!confinement_ && surface && pointer && constraints_) {
        confinement_ = zwp_pointer_constraints_v1_confine_pointer(
            constraints_, surface, pointer, nullptr,
            ZWP_POINTER_CONSTRAINTS_V1_LIFETIME_PERSISTENT);
        zwp_confined_pointer_v1_add_listener(confinement_, &kConfinedListener, this);
        confinedSurface_ = surface;
    }
    // Dropped when keys are no longer wanted or the surface changed; if still wanted, it is then
    // recreated on the current surface.
    if (inhibitor_ && (!keysWanted_ || inhibitedSurface_ != surface)) DropInhibitor();
    if (keysWanted_ && !inhibitor_ && surface && seat_ && inhibitManager_) {
        inhibitor_ = zwp_keyboard_shortcuts_inhibit_manager_v1_inhibit_shortcuts(inhibitManager_,
                                                                                 surface, seat_);
        zwp_keyboard_shortcuts_inhibitor_v1_add_listener(inhibitor_, &kInhibitorListener, this);
        inhibitedSurface_ = surface;
    }
    if (display_) wl_display_flush(display_);
    Report();
}

// With no holder, both memories are cleared, so the next hold is logged and shown afresh.
void WaylandDesktop::Report() {
    if (holder_ == 0) {
        told_.reset();
        logged_.reset();
        return;
    }
    const WaylandHold hold = HoldOf(facts_);
    // Each change is also said on the standard error, which the session's
    // journal keeps: where the hold stood, and when, after the fact.
    if (logged_ != hold) {
        std::cerr << "kestrune: " << HoldLine(hold, CanHoldKeys()) << '\n';
        logged_ = hold;
    }
    // Skipped only when this hold was already shown and the line still shows something. told_ is
    // set only when showing succeeds, so a failed show is tried again.
    if (told_ == hold && host_->NoticeLineShows() != LineShows::Nothing) return;
    if (host_->ShowInNoticeLine(hold == WaylandHold::Held ? LineShows::Held : LineShows::Why,
                                HoldLine(hold, CanHoldKeys())))
        told_ = hold;
}

// A confinement lifted while the window is active is remembered until the next activation clears
// it in Drive.
void WaylandDesktop::OnConfined(bool confined) {
    facts_.confined = confined;
    if (!confined && facts_.windowActive) facts_.unconfinedWhileActive = true;
    Report();
}

// keysRestored makes Drive drop the inhibitor at the next activation, since the compositor does
// not reapply it.
void WaylandDesktop::OnKeysInhibited(bool inhibited) {
    facts_.keysInhibited = inhibited;
    if (!inhibited) facts_.keysRestored = true;
    Report();
}

// The notification comes kIdleAfterMs after the last input, so the start is backdated. Notified at
// t=10.0 s, idleSince is 9.0 s, and at 12.5 s MillisecondsSinceInput gives 3500.
void WaylandDesktop::OnIdle(bool idle) {
    if (idle)
        idleSince_ = std::chrono::steady_clock::now() - std::chrono::milliseconds(kIdleAfterMs);
    else
        idleSince_.reset();
}

// Window and id are kept once the portal request is sent; the binding itself is confirmed later,
// or refused.
bool WaylandDesktop::RegisterHotKey(WindowHandle window, int id, std::uint32_t modifiers,
                                    std::uint32_t key) {
    // The program's one hotkey traps; the desktop's dialog says so.
    if (!shortcuts_->Bind(QStringLiteral("Trap Mouse"), modifiers, key)) return false;
    hotKeyWindow_ = window;
    hotKeyId_ = id;
    return true;
}

// Only the pair registered last closes the portal session.
void WaylandDesktop::UnregisterHotKey(WindowHandle window, int id) {
    if (window != hotKeyWindow_ || id != hotKeyId_) return;
    shortcuts_->Close();
    hotKeyWindow_ = 0;
}

// Window and id are copied at the press. The form is looked up when the task runs, and nothing is
// delivered if it is gone or there is no runtime.
void WaylandDesktop::OnHotKey() {
    const WindowHandle window = hotKeyWindow_;
    const int id = hotKeyId_;
    // As the other faces deliver it: seen when the program next takes its
    // events.
    host_->Post([this, window, id] {
        Form* form = host_->FormOf(window);
        if (form && host_->Rt()) host_->Rt()->HotKeyPressed(*form, id);
    });
}

// Always returns false, so every event goes on to its receiver unchanged.
bool WaylandDesktop::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Expose:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::ActivationChange:
            if (holder_ != 0 && watched->isWindowType()) Drive();
            break;
        default:
            break;
    }
    return false;
}

// The primary screen is moved to the front; the others keep Qt's order.
MonitorList WaylandDesktop::Monitors() {
    MonitorList monitors;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const Monitor monitor{RectOf(screen->geometry()), RectOf(screen->availableGeometry())};
        if (screen == primary)
            monitors.insert(monitors.begin(), monitor);
        else
            monitors.push_back(monitor);
    }
    return monitors;
}

// The rect is unused: the confinement covers the holding window's surface.
void WaylandDesktop::HoldPointer(WindowHandle window, const Rect&) {
    host_->SetInputHeld(true);
    holder_ = window;
    Drive();
}

// keysWanted_ is cleared, so a later hold guards keys only after GuardKeyboard is called again.
// Drive returns early without reporting, hence the explicit Report.
void WaylandDesktop::FreePointer() {
    host_->SetInputHeld(false);
    holder_ = 0;
    keysWanted_ = false;
    Drive();
    Report();
}

// A hidden or unknown window is left alone.
void WaylandDesktop::BringToFront(WindowHandle window) {
    QWidget* widget = host_->WidgetOf(window);
    if (!widget || !widget->isVisible()) return;
    widget->raise();
    widget->activateWindow();
}

// True when Qt counts the application as active, whichever of its windows that is.
bool WaylandDesktop::ForegroundIsOurs() {
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

// False only while holding with the manager present but no inhibitor made, as when there is no
// surface or seat. With no holder yet, the inhibitor is asked for at the hold.
bool WaylandDesktop::GuardKeyboard(bool on) {
    keysWanted_ = on;
    Drive();
    // Asked for with the hold, on the holding window; where the compositor
    // has no inhibition, the line and the start say so instead.
    return !on || inhibitor_ != nullptr || holder_ == 0 || inhibitManager_ == nullptr;
}

// 0 while no idle notification is in force, so input under kIdleAfterMs ago reads as 0.
std::uint32_t WaylandDesktop::MillisecondsSinceInput() {
    if (!idleSince_) return 0;
    const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - *idleSince_);
    return static_cast<std::uint32_t>(idle.count());
}

}  // namespace kestrune
