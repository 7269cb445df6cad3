// The Qt host: the forms' windows made, shown, placed and destroyed, their
// timers, the popup menu, message boxes, the tray icon and the event loop.
#include "platform/qt/qt_host.h"

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "forms/activation.h"
#include "forms/timer_cadence.h"
#include "forms/twips.h"
#include "lock/placement.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_text.h"

namespace kestrune {

namespace {

constexpr double kDialogFontPixelsAt96Dpi = 10.0;

constexpr const char* kNoTrayNotice =
    "This desktop has no notification area for Kestrune's icon, so Hide keeps its window in the "
    "taskbar or dock instead of hiding it. Click it there, or start Kestrune again, to bring the "
    "window back.";

// On X11 every way the pointer or the keyboard could get away is an event
// heard at once (a crossing out of the window, an ungrab, a focus change, a
// window covered, unmapped or destroyed), and is answered when it comes. A
// confinement timer (one that asks for the floor) only has to catch what no
// event told, which is nothing the trap depends on: once a second has passed
// since this program's windows last moved or changed focus, it dozes until
// they do again (Stir), and a trapped machine left alone never wakes. A
// longer timer (the idle trap's) ticks at least every ten seconds then.
constexpr Cadence kCadence{1000, 10'000};

}  // namespace

// The notification-area icon: clicks on it reach the form that added it.
class QtTray {
public:
    QtTray(QtHost& host, WindowHandle owner) : owner_(owner) {
        icon_.setIcon(ProgramIcon());
        QObject::connect(&icon_, &QSystemTrayIcon::activated,
                         [&host, this](QSystemTrayIcon::ActivationReason reason) {
                             const std::optional<TrayClick> click = ClickOf(reason);
                             Form* form = host.FormOf(owner_);
                             if (!click || !form || !host.Rt()) return;
                             host.Rt()->TrayIconClicked(*form, *click);
                         });
    }
    void Show(WindowHandle owner, const std::string& tip) {
        owner_ = owner;
        icon_.setToolTip(FromAnsi(tip));
        icon_.show();
    }

private:
    static std::optional<TrayClick> ClickOf(QSystemTrayIcon::ActivationReason reason) {
        switch (reason) {
            case QSystemTrayIcon::Trigger:
                return TrayClick::Click;
            case QSystemTrayIcon::DoubleClick:
                return TrayClick::DoubleClick;
            case QSystemTrayIcon::Context:
                return TrayClick::ContextMenu;
            default:
                return std::nullopt;
        }
    }

    WindowHandle owner_;
    QSystemTrayIcon icon_;
};

QtHost::QtHost(int dpi) : dpi_(dpi) {
    postedTimer_.setSingleShot(true);
    postedTimer_.setInterval(0);
    QObject::connect(&postedTimer_, &QTimer::timeout, [this] { RunNextPostedWork(); });
    // The designs are laid out for the dialog font of Windows, 8 points:
    // the same size here, so every caption fits its control.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QFont font = QApplication::font();
    font.setPixelSize(static_cast<int>(std::lround(kDialogFontPixelsAt96Dpi * dpi / 96.0)));
    QApplication::setFont(font);
    // Losing the foreground to another program is heard by the program only
    // through this: no form is told when the foreground moves elsewhere.
    // The connection ends with the host (its timer is the context).
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, &postedTimer_,
                     [this](Qt::ApplicationState) { FormWindowChanged(); });
}

QtHost::~QtHost() {
    tray_.reset();
    forms_.clear();
}

QtForm* QtHost::Find(const Form& form) const {
    const auto found = forms_.find(&form);
    return found == forms_.end() ? nullptr : found->second.get();
}

QtForm* QtHost::RecordOf(WindowHandle handle) const {
    for (const auto& [form, record] : forms_)
        if (record->handle == handle ||
            static_cast<WindowHandle>(record->widget->winId()) == handle)
            return record.get();
    return nullptr;
}

WindowHandle QtHost::RemakeFormWindow(WindowHandle xWindow) {
    QtForm* record = RecordOf(xWindow);
    if (!record) return 0;
    FormWidget& widget = *record->widget;
    const QPoint at = widget.pos();
    const bool shown = widget.isVisible();
    remaking_ = true;
    widget.Remake();
    remaking_ = false;
    widget.move(at);
    if (shown) {
        widget.show();
        widget.raise();
        widget.activateWindow();
    }
    FormWindowChanged();
    return static_cast<WindowHandle>(widget.winId());
}

Form* QtHost::FormOf(WindowHandle handle) const {
    const QtForm* record = RecordOf(handle);
    return record ? record->form : nullptr;
}

QWidget* QtHost::WidgetOf(WindowHandle handle) const {
    const QtForm* record = RecordOf(handle);
    return record ? record->widget.get() : nullptr;
}

bool QtHost::IsOurs(WindowHandle xWindow) const {
    if (xWindow == 0) return false;
    for (QWindow* window : QGuiApplication::allWindows())
        if (window->handle() && static_cast<WindowHandle>(window->winId()) == xWindow) return true;
    return false;
}

WindowHandle QtHost::CreateFormWindow(Form& form) {
    const FormDesign& design = form.Design();
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
    if (!design.showInTaskbar) flags |= Qt::Tool;
    auto record = std::make_unique<QtForm>();
    record->host = this;
    record->form = &form;
    record->widget = std::make_unique<FormWidget>(*record, flags);
    FormWidget& widget = *record->widget;
    widget.setWindowTitle(kAppTitle);
    // Other programs (and the tests) tell the forms apart by their role.
    widget.setWindowRole(QString::fromLatin1(form.Name().c_str()));
    if (design.hasIcon) widget.setWindowIcon(ProgramIcon());
    const int frame = 2 * FormWidget::kFramePixels;
    const QSize client = record->CreateControls(dpi_);
    widget.setFixedSize(client.width() + frame, client.height() + frame);
    for (const auto& control : form.Controls()) {
        if (control->Kind() != ControlKind::Timer) continue;
        auto timer = std::make_unique<QTimer>();
        Control* ticking = control.get();
        QObject::connect(timer.get(), &QTimer::timeout, [this, &form, ticking] {
            if (runtime_) runtime_->TimerTicked(form, *ticking);
            // Unless the tick stopped the timer or unloaded the form.
            if (QTimer* still = TimerOf(form, *ticking); still && still->isActive()) {
                const int period = PeriodMs(ticking->Interval(), false);
                if (ticking->Interval() <= kTimerFloorMs && period > kTimerFloorMs) {
                    still->stop();
                    dozing_.insert(still);
                } else if (period != still->interval()) {
                    still->setInterval(period);
                }
            }
        });
        record->timers[ticking] = std::move(timer);
    }
    const auto handle = static_cast<WindowHandle>(widget.winId());
    if (handle == 0)
        throw std::runtime_error("The window " + form.Name() + " could not be created");
    record->handle = handle;
    forms_[&form] = std::move(record);
    return handle;
}

void QtHost::DestroyFormWindow(Form& form) {
    const auto found = forms_.find(&form);
    if (found == forms_.end()) return;
    std::unique_ptr<QtForm> record = std::move(found->second);
    forms_.erase(found);
    // Deleted from the event loop too: this may be one of its ticks.
    for (auto& [control, timer] : record->timers) {
        dozing_.erase(timer.get());
        timer->stop();
        timer.release()->deleteLater();
    }
    const bool wasActive = record->widget->isActiveWindow();
    record->widget->hide();
    if (wasActive) ActivateAnotherThan(form);
    // Deleted from the event loop: a handler of its own widgets may be running.
    record->widget.release()->deleteLater();
    record->widgets.clear();
}

void QtHost::Place(QtForm& window, Form* owner) {
    const FormDesign& design = window.form->Design();
    QWidget& widget = *window.widget;
    QtForm* ownerWindow = owner ? Find(*owner) : nullptr;
    window.placed = true;
    // The monitors as the desktop measures them for the trap, the primary
    // one first: never empty.
    const MonitorList monitors = runtime_->Api().Monitors();
    std::optional<OwnerPlace> on;
    if (design.startPosition == StartPosition::CenterOwner && ownerWindow) {
        const Rect owned = RectOf(ownerWindow->widget->frameGeometry());
        on = OwnerPlace{owned, MonitorOf(owned, monitors)->workArea};
    }
    const QSize size = widget.frameSize();
    const Rect placed =
        FirstShownAt(Rect{0, 0, size.width(), size.height()}, monitors.front().workArea, on);
    widget.move(placed.left, placed.top);
}

void QtHost::ShowFormWindow(Form& form, Form* owner) {
    QtForm* window = Find(form);
    if (!window) return;
    QWidget& widget = *window->widget;
    QtForm* ownerWindow = owner ? Find(*owner) : nullptr;
    if (ownerWindow && widget.windowHandle())
        widget.windowHandle()->setTransientParent(ownerWindow->widget->windowHandle());
    const bool firstShow = !window->placed;
    if (firstShow) Place(*window, owner);
    // Shown minimized, as Windows shows it: nowhere a person sees it, until restored.
    if (window->windowState == kWindowStateMinimized) return;
    widget.show();
    if (firstShow && runtime_) runtime_->Resized(form);
    widget.raise();
    widget.activateWindow();
}

void QtHost::HideFormWindow(Form& form) {
    QtForm* window = Find(form);
    if (!window) return;
    const bool wasActive = window->widget->isActiveWindow();
    window->widget->hide();
    if (wasActive) ActivateAnotherThan(form);
}

// As ActivatedAfter says. Qt knows no stacking order of its windows: the
// forms are taken in the order the host keeps them.
void QtHost::ActivateAnotherThan(const Form& form) {
    const auto left = [](const QtForm& record) {
        const QWidget& widget = *record.widget;
        return WindowLeft{static_cast<WindowHandle>(widget.winId()), widget.isVisible(),
                          widget.isMinimized()};
    };
    std::optional<WindowLeft> owner;
    if (const QtForm* ownerWindow = form.ModalOwner() ? Find(*form.ModalOwner()) : nullptr)
        owner = left(*ownerWindow);
    std::vector<WindowLeft> frontToBack;
    for (const auto& [other, record] : forms_) frontToBack.push_back(left(*record));
    const QtForm* going = Find(form);
    const WindowHandle next = ActivatedAfter(going ? left(*going).window : 0, owner, frontToBack);
    if (QWidget* widget = WidgetOf(next)) widget->activateWindow();
}

void QtHost::RefreshFormWindow(Form& form) {
    if (QtForm* window = Find(form)) window->widget->repaint();
}

void QtHost::EnableFormWindow(Form& form, bool enabled) {
    if (QtForm* window = Find(form)) window->widget->setEnabled(enabled);
}

void QtHost::ControlChanged(Form& form, Control& control, ControlProperty property) {
    QtForm* window = Find(form);
    if (!window) return;
    if (property == ControlProperty::Interval && control.Kind() == ControlKind::Timer) {
        if (const QTimer* timer = TimerOf(form, control); timer && timer->isActive())
            StartTimer(form, control);
        return;
    }
    window->Push(control, property);
}

void QtHost::SetFocusTo(Form& form, Control& control) {
    QtForm* window = Find(form);
    QWidget* native = window ? window->For(control) : nullptr;
    if (native && native->isEnabled() && native->isVisibleTo(window->widget.get()))
        native->setFocus(Qt::OtherFocusReason);
}

float QtHost::FormTop(Form& form) {
    const QtForm* window = Find(form);
    return window ? static_cast<float>(window->widget->y()) * TwipsPerPixelX() : 0.0f;
}

float QtHost::FormLeft(Form& form) {
    const QtForm* window = Find(form);
    return window ? static_cast<float>(window->widget->x()) * TwipsPerPixelX() : 0.0f;
}

void QtHost::MoveForm(Form& form, float leftTwips, float topTwips) {
    QtForm* window = Find(form);
    if (!window) return;
    const float perPixel = TwipsPerPixelX();
    window->widget->move(static_cast<int>(std::lround(leftTwips / perPixel)),
                         static_cast<int>(std::lround(topTwips / perPixel)));
}

int QtHost::FormWindowState(Form& form) {
    const QtForm* window = Find(form);
    return window ? window->windowState : kWindowStateNormal;
}

void QtHost::SetFormWindowState(Form& form, int state) {
    QtForm* window = Find(form);
    if (!window || window->windowState == state) return;
    // Minimized, a form is told so and hides itself (there is no taskbar
    // button to bring it back): asking X to iconify it first would only
    // leave it mapped where no window manager runs.
    if (state != kWindowStateMinimized) window->widget->showNormal();
    // Told at once, as Windows tells a window it was minimized or restored.
    if (window->windowState != state) {
        window->windowState = state;
        if (runtime_) runtime_->Resized(form);
    }
    // Still shown: with no notification area to bring it back from, the
    // program keeps a minimized window in the taskbar or dock.
    if (state == kWindowStateMinimized && window->widget->isVisible()) {
        // A window manager still taking the window in (at start) would take
        // its first activation after the iconify, and restore it: it is
        // minimized once it has been shown.
        QWindow* native = window->widget->windowHandle();
        if (native && native->isExposed())
            window->widget->showMinimized();
        else
            window->minimizeOnceShown = true;
        TellOfTheTaskbarOnce();
    }
}

float QtHost::TwipsPerPixelX() { return TwipsPerPixel(dpi_); }

long long QtHost::NowMs() {
    using std::chrono::steady_clock;
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               steady_clock::now().time_since_epoch())
        .count();
}

QTimer* QtHost::TimerOf(const Form& form, const Control& timer) const {
    QtForm* window = Find(form);
    if (!window) return nullptr;
    const auto found = window->timers.find(&timer);
    return found == window->timers.end() ? nullptr : found->second.get();
}

int QtHost::PeriodMs(int intervalMs, bool firstTick) {
    const bool ours =
        !canTakeForeground_ || QGuiApplication::applicationState() == Qt::ApplicationActive;
    return CadencePeriodMs(intervalMs, firstTick, ours, NowMs() - stirredAt_, kCadence);
}

void QtHost::StartTimer(Form& form, Control& timer) {
    if (QTimer* native = TimerOf(form, timer)) {
        dozing_.erase(native);
        native->start(PeriodMs(timer.Interval(), true));
    }
}

// Something moved: a timer waiting out a calm tick, or dozing, ticks at the
// floor from now on.
void QtHost::Stir() {
    stirredAt_ = NowMs();
    for (const auto& [form, record] : forms_)
        for (const auto& [control, timer] : record->timers) {
            const bool dozing = dozing_.erase(timer.get()) > 0;
            if (!dozing && !timer->isActive()) continue;
            const int period = PeriodMs(control->Interval(), false);
            if (dozing || period < timer->remainingTime()) timer->start(period);
        }
}

void QtHost::StopTimer(Form& form, Control& timer) {
    if (QTimer* native = TimerOf(form, timer)) {
        dozing_.erase(native);
        native->stop();
    }
}

std::string QtHost::TrackPopupMenu(Form& form, const std::string& menuName,
                                   const std::string& defaultItem) {
    (void)menuName;
    QMenu menu;
    std::map<QAction*, std::string> names;
    for (const auto& control : form.Controls()) {
        if (control->Kind() != ControlKind::MenuItem || !control->Visible()) continue;
        if (control->Text() == "-") {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(FromAnsi(control->Text()));
        action->setEnabled(control->Enabled());
        if (control->Name() == defaultItem) {
            QFont bold = action->font();
            bold.setBold(true);
            action->setFont(bold);
        }
        names[action] = control->Name();
    }
    // Not while the input is held: the menu would take the pointer and the
    // keyboard from the trap for as long as it is open, and the window
    // manager may open it beneath the main window, out of the pointer's
    // reach. Every command the owner needs while trapped is on the main window.
    if (inputHeld_) return std::string();
    ++modalUi_;
    QAction* chosen = menu.exec(QCursor::pos());
    ModalUiEnded();
    const auto found = names.find(chosen);
    return found == names.end() ? std::string() : found->second;
}

void QtHost::PumpPending() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void QtHost::RunUntil(const std::function<bool()>& done) {
    while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// One piece of posted work a turn of the event loop, so that what arrived
// meanwhile is delivered between them, as posted messages are on Windows.
void QtHost::Post(std::function<void()> work) {
    posted_.push_back(std::move(work));
    if (!postedTimer_.isActive()) postedTimer_.start();
}

void QtHost::RunNextPostedWork() {
    if (posted_.empty()) return;
    std::function<void()> work = std::move(posted_.front());
    posted_.pop_front();
    if (!posted_.empty()) postedTimer_.start();
    work();
}

void QtHost::MessageBox(const std::string& text, const std::string& title) {
    if (sessionEnding_) {
        // Nobody is there to answer, and the session's end waits on nobody:
        // the owner is told at the next start.
        std::cerr << "kestrune: " << text << '\n';
        if (keepUnshown_) keepUnshown_(text);
        return;
    }
    // A box opened during a trap may open where the held pointer cannot
    // reach it, and waits on an answer: the notice goes into the held
    // window, where the owner sees it at a glance.
    if (ShowInNoticeLine(LineShows::Notice, text)) return;
    QMessageBox box(QMessageBox::NoIcon, FromAnsi(title), FromAnsi(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setWindowRole(QStringLiteral("message"));
    ++modalUi_;
    box.exec();
    ModalUiEnded();
}

void QtHost::SetInputHeld(bool held) {
    inputHeld_ = held;
    if (held) return;
    lineShows_ = LineShows::Nothing;
    for (const auto& [form, record] : forms_) record->ClearNotice();
}

bool QtHost::ShowInNoticeLine(LineShows kind, const std::string& text) {
    if (!inputHeld_) return false;
    for (const auto& [form, record] : forms_) {
        if (!record->ShowNotice(FromAnsi(text), dpi_)) continue;
        lineShows_ = kind;
        return true;
    }
    return false;
}

void QtHost::ModalUiEnded() {
    --modalUi_;
    if (modalUiEnded_) modalUiEnded_();
    if (modalUi_ == 0 && endAfterModalUi_) Post(std::exchange(endAfterModalUi_, nullptr));
}

void QtHost::EndSession(std::function<void()> end) {
    sessionEnding_ = true;
    if (modalUi_ == 0) {
        end();
        return;
    }
    // A menu or a box is open, and the handler that opened it waits on it:
    // it is closed, and the end comes once that handler has returned.
    endAfterModalUi_ = std::move(end);
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
}

std::string QtHost::ExePath() {
    std::vector<char> path(PATH_MAX + 1);
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) throw std::runtime_error("The program's own file cannot be found");
    return std::string(path.data(), static_cast<std::size_t>(length));
}

void QtHost::ShowTrayIcon(WindowHandle owner, const std::string& tip) {
    if (!tray_) tray_ = std::make_unique<QtTray>(*this, owner);
    tray_->Show(owner, tip);
}

void QtHost::RemoveTrayIcon() { tray_.reset(); }

bool QtHost::HasNotificationArea() { return QSystemTrayIcon::isSystemTrayAvailable(); }

// Why the window went to the taskbar rather than out of sight, told once a
// run. The notice waits for no answer and never takes the focus: it holds
// nothing up, and a trap that begins while it is shown holds as ever.
void QtHost::TellOfTheTaskbarOnce() {
    if (toldOfTheTaskbar_) return;
    toldOfTheTaskbar_ = true;
    auto* notice = new QMessageBox(QMessageBox::Information, kAppTitle,
                                   QString::fromLatin1(kNoTrayNotice), QMessageBox::Ok);
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->setAttribute(Qt::WA_ShowWithoutActivating);
    notice->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    notice->setWindowModality(Qt::NonModal);
    notice->setWindowRole(QStringLiteral("notice"));
    notice->show();
}

void QtHost::FormActivated(QtForm& window) {
    Stir();
    if (!runtime_) return;
    // A form waiting on a modal one is of no use to the person: the
    // activation goes on to the modal form.
    if (!window.widget->isEnabled()) {
        for (const auto& [form, record] : forms_)
            if (form->ModalOwner() == window.form && record->widget->isVisible()) {
                QPointer<QWidget> modal(record->widget.get());
                Post([modal] {
                    if (modal) modal->activateWindow();
                });
            }
        runtime_->WindowChanged();
        return;
    }
    runtime_->Activated(*window.form);
}

void QtHost::FormCloseRequested(QtForm& window) {
    if (runtime_) runtime_->CloseRequested(*window.form, kUnloadFromControlMenu);
}

void QtHost::FormWindowChanged() {
    if (remaking_) return;
    Stir();
    if (runtime_) runtime_->WindowChanged();
}

}  // namespace kestrune
