// The forms on a Linux desktop, with Qt Widgets: one top-level widget per
// form, Qt widgets for its controls, Qt timers, the popup menu, the tray icon
// and the event loop that reports what the user does to the runtime.
// Nothing outside this face sees a Qt type.
#pragma once

#include <QTimer>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "forms/form_host.h"
#include "forms/runtime.h"
#include "platform/qt/notice_line.h"
#include "platform/system_events.h"

class QWidget;

namespace kestrune {

struct QtForm;
class QtTray;

class QtHost : public FormHost {
public:
    // dpi: the screen's dots per inch, which turns the designs' twips into pixels.
    explicit QtHost(int dpi);
    ~QtHost() override;
    QtHost(const QtHost&) = delete;
    QtHost& operator=(const QtHost&) = delete;

    void Attach(Runtime& runtime) override { runtime_ = &runtime; }
    void Attach(SystemEvents& events) { events_ = &events; }
    SystemEvents* Events() const { return events_; }
    Runtime* Rt() const { return runtime_; }

    WindowHandle CreateFormWindow(Form& form) override;
    void DestroyFormWindow(Form& form) override;
    void ShowFormWindow(Form& form, Form* owner) override;
    void HideFormWindow(Form& form) override;
    void RefreshFormWindow(Form& form) override;
    void EnableFormWindow(Form& form, bool enabled) override;
    void ControlChanged(Form& form, Control& control, ControlProperty property) override;
    void SetFocusTo(Form& form, Control& control) override;

    float FormTop(Form& form) override;
    float FormLeft(Form& form) override;
    void MoveForm(Form& form, float leftTwips, float topTwips) override;
    int FormWindowState(Form& form) override;
    void SetFormWindowState(Form& form, int state) override;

    IconHandle AppIcon() override { return kAppIconHandle; }
    float TwipsPerPixelX() override;

    long long NowMs() override;
    void StartTimer(Form& form, Control& timer) override;
    void StopTimer(Form& form, Control& timer) override;

    std::string TrackPopupMenu(Form& form, const std::string& menuName,
                               const std::string& defaultItem) override;

    void PumpPending() override;
    void RunUntil(const std::function<bool()>& done) override;
    void Post(std::function<void()> work) override;

    void MessageBox(const std::string& text, const std::string& title) override;
    std::string ExePath() override;

    // For the desktop: the form whose window has this handle (its X window
    // id), and that form's widget; null when none.
    Form* FormOf(WindowHandle handle) const;
    QWidget* WidgetOf(WindowHandle handle) const;
    // Whether this X window is one of the forms' windows or inside one.
    bool IsOurs(WindowHandle xWindow) const;
    // Another client destroyed this form's X window: a new one is made and
    // shown where it was, the form keeping its handle. Returns the new X
    // window, 0 when xWindow is no form's.
    WindowHandle RemakeFormWindow(WindowHandle xWindow);
    // The tray icon, as the program adds and removes it.
    void ShowTrayIcon(WindowHandle owner, const std::string& tip);
    void RemoveTrayIcon();
    // Whether a notification area (StatusNotifierItem or XEmbed) is there now.
    static bool HasNotificationArea();
    // A popup menu or a message box is up: it holds its own grabs, so the
    // desktop takes its own again once it is gone.
    bool InModalUi() const { return modalUi_ > 0; }
    void OnModalUiEnded(std::function<void()> handler) { modalUiEnded_ = std::move(handler); }
    // Whether the desktop holds the pointer and the keyboard for a trap: no
    // popup menu is opened meanwhile, and notices go into the window's
    // notice line rather than a box.
    void SetInputHeld(bool held);
    // While the input is held: puts text into the main window's notice line,
    // as what kind of text (notice_line.h), and says whether it is shown.
    bool ShowInNoticeLine(LineShows kind, const std::string& text);
    LineShows NoticeLineShows() const { return lineShows_; }
    // The session ends (SIGTERM, the session manager): end runs now, or,
    // with a popup menu or a message box open, that is closed and end runs
    // once the handler that opened it has returned. From then on no message
    // box waits on anyone: its text goes to stderr.
    void EndSession(std::function<void()> end);
    // Where a notice goes that the session's end leaves unshown (besides
    // stderr): kept for the next start.
    void OnNoticeUnshown(std::function<void(const std::string&)> keep) {
        keepUnshown_ = std::move(keep);
    }

    // Whether the program can take the foreground back by itself: on X11 it
    // can, and its short timers tick at the floor while another program has
    // it. A Wayland compositor gives the focus only at the person's word, so
    // there the timers keep their calm pace meanwhile: the focus coming back
    // is an event, answered when it comes.
    void CanTakeForeground(bool can) { canTakeForeground_ = can; }
    // Something changed: the short timers tick at the floor for a while
    // (those that dozed too), so the program's next look comes at once.
    void Stir();

    // Reported by the forms' widgets (qt_form.cpp).
    void FormActivated(QtForm& form);
    void FormCloseRequested(QtForm& form);
    void FormWindowChanged();

    // The one icon handle there is: the program's own icon.
    static constexpr IconHandle kAppIconHandle = 1;

private:
    QtForm* Find(const Form& form) const;
    QtForm* RecordOf(WindowHandle handle) const;
    void Place(QtForm& window, Form* owner);
    void ActivateAnotherThan(const Form& form);
    QTimer* TimerOf(const Form& form, const Control& timer) const;
    // The period of a timer's next tick (forms/timer_cadence.h).
    int PeriodMs(int intervalMs, bool firstTick);
    void ModalUiEnded();
    void TellOfTheTaskbarOnce();
    void RunNextPostedWork();

    int dpi_;
    Runtime* runtime_ = nullptr;
    SystemEvents* events_ = nullptr;
    std::map<const Form*, std::unique_ptr<QtForm>> forms_;
    std::deque<std::function<void()>> posted_;
    QTimer postedTimer_;
    std::unique_ptr<QtTray> tray_;
    int modalUi_ = 0;
    bool toldOfTheTaskbar_ = false;
    bool canTakeForeground_ = true;
    long long stirredAt_ = 0;         // when a window last moved, showed, hid or was activated
    std::set<const QTimer*> dozing_;  // confinement timers that wait for the next Stir
    std::function<void()> modalUiEnded_;
    bool inputHeld_ = false;
    LineShows lineShows_ = LineShows::Nothing;
    bool sessionEnding_ = false;
    std::function<void(const std::string&)> keepUnshown_;
    bool remaking_ = false;  // a form's window is made again: its hiding is no news
    std::function<void()> endAfterModalUi_;
};

}  // namespace kestrune
