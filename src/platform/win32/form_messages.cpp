// The window procedures: what Windows tells a form's window, reported to
// the runtime as the form's events.
#include <optional>

#include "platform/win32/dpi.h"
#include "platform/win32/notify_icon.h"
#include "platform/win32/password_box.h"
#include "platform/win32/win32_host.h"

namespace kestrune {

namespace {

// Not the notices other windows get when one is maximized or restored.
bool IsOwnResize(WPARAM kind) {
    return kind == SIZE_RESTORED || kind == SIZE_MINIMIZED || kind == SIZE_MAXIMIZED;
}

bool IsWine() {
    static const bool wine =
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
}

// The system asked every program first, and says it is shutting down or
// logging off. Wine never says so, so there the question alone counts.
bool SessionReallyEnds(bool asked) {
    if (!asked) return false;
    return GetSystemMetrics(SM_SHUTTINGDOWN) != 0 || IsWine();
}

bool IsClick(ControlKind kind) {
    return kind == ControlKind::Button || kind == ControlKind::CheckBox ||
           kind == ControlKind::OptionButton;
}

}  // namespace

LRESULT CALLBACK Win32Host::FormWindowProc(HWND hwnd, UINT message, WPARAM wParam,
                                           LPARAM lParam) noexcept {
    auto* window = reinterpret_cast<FormWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!window || !window->host->runtime_) return DefWindowProcA(hwnd, message, wParam, lParam);
    RecordsInUse inUse(*window->host);
    return window->host->OnFormMessage(*window, message, wParam, lParam);
}

LRESULT CALLBACK Win32Host::AppWindowProc(HWND hwnd, UINT message, WPARAM wParam,
                                          LPARAM lParam) noexcept {
    auto* host = reinterpret_cast<Win32Host*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!host || !host->runtime_) return DefWindowProcA(hwnd, message, wParam, lParam);
    RecordsInUse inUse(*host);
    return host->OnAppMessage(hwnd, message, wParam, lParam);
}

LRESULT Win32Host::OnAppMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRunPostedWork) {
        RunNextPostedWork();
        return 0;
    }
    if (message == taskbarCreatedMessage_ && message != 0) {
        if (events_) runtime_->Deliver([this] { events_->ShellRestarted(); });
        return 0;
    }
    if (message == anotherCopyMessage_ && message != 0) {
        if (events_) runtime_->Deliver([this] { events_->AnotherCopyStarted(); });
        return 0;
    }
    // The program's window goes only with the program: the forms' owner,
    // the posted work and the shell's broadcasts all need it.
    if (message == WM_CLOSE || (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE))
        return 0;
    if (message == endRequestMessage_ && message != 0) {
        bool granted = false;
        if (events_) runtime_->Deliver([this, &granted] { granted = events_->EndRequested(); });
        return granted ? 1 : 0;
    }
    // Sent to every top-level window; the program measures the monitors again.
    if ((message == WM_DISPLAYCHANGE || message == WM_SETTINGCHANGE) && events_)
        runtime_->Deliver([this] { events_->DisplaysChanged(); });
    const bool sessionBack = (message == WM_WTSSESSION_CHANGE &&
                              (wParam == WTS_SESSION_UNLOCK || wParam == WTS_CONSOLE_CONNECT ||
                               wParam == WTS_REMOTE_CONNECT)) ||
                             (message == WM_POWERBROADCAST &&
                              (wParam == PBT_APMRESUMEAUTOMATIC || wParam == PBT_APMRESUMESUSPEND));
    if (sessionBack && events_) runtime_->Deliver([this] { events_->SessionResumed(); });
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Each branch reads what it needs before it calls the runtime: a handler
// may unload the form, and its record is then no longer the host's.
LRESULT Win32Host::OnFormMessage(FormWindow& window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            OnCommand(window, wParam);
            return 0;
        case WM_TIMER:
            OnTimer(window, static_cast<UINT_PTR>(wParam));
            return 0;
        case WM_ACTIVATEAPP:
            foreground_.ForegroundMoved(wParam != FALSE, GetTickCount64());
            ArmAllTimers();
            // Lost: once the change is done, the work after the event takes
            // the foreground back while trapped. Wine tells of no other
            // program's foreground change than this.
            if (!wParam) Post([this] { runtime_->WindowChanged(); });
            return 0;
        case WM_ACTIVATE:
            foreground_.ActiveWindowChanged(GetTickCount64());
            ArmAllTimers();
            OnActivate(window, wParam);
            return 0;
        case WM_WINDOWPOSCHANGED:  // moved, shown or hidden, by the program or another one
            runtime_->WindowChanged();
            return DefWindowProcA(window.hwnd, message, wParam, lParam);
        case WM_SIZE:
            if (IsOwnResize(wParam)) runtime_->Resized(*window.form);
            return 0;
        case WM_CLOSE:  // the runtime decides whether the window goes
            runtime_->CloseRequested(*window.form, kUnloadFromControlMenu);
            return 0;
        case WM_QUERYENDSESSION:
            sessionEndAsked_ = true;  // a no here means no WM_ENDSESSION(TRUE) follows
            return runtime_->SessionEndQueried() ? TRUE : FALSE;
        case WM_ENDSESSION:
            // Any program can send these; only a session the system is ending ends the program.
            runtime_->SessionEnded(wParam != 0 && SessionReallyEnds(sessionEndAsked_));
            if (!wParam) sessionEndAsked_ = false;
            return 0;
        case kTrayIconCallbackMessage:
            if (const std::optional<TrayClick> click = TrayClickOf(LOWORD(lParam)))
                runtime_->TrayIconClicked(*window.form, *click);
            return 0;
        case WM_HOTKEY:
            runtime_->HotKeyPressed(*window.form, static_cast<int>(wParam));
            return 0;
        case WM_NEXTDLGCTL:
            OnNextDialogControl(window, wParam, lParam);
            return 0;
        case DM_GETDEFID:
            return DefaultButtonId(window);
        case kPassActivationOn:
            PassActivationOn(window, reinterpret_cast<HWND>(wParam));
            return 0;
        case WM_DPICHANGED:
            OnDpiChanged(window);
            return 0;
        default:
            return DefWindowProcA(window.hwnd, message, wParam, lParam);
    }
}

void Win32Host::OnCommand(FormWindow& window, WPARAM wParam) {
    NativeControl* native = window.WithId(LOWORD(wParam));
    if (!native) return;  // Enter or Esc on a form without a default or cancel button
    Form& form = *window.form;
    Control& control = *native->control;
    const WORD notification = HIWORD(wParam);
    if (IsClick(control.Kind()) && notification == BN_CLICKED) {
        runtime_->UserClicked(form, control);
    } else if (control.Kind() == ControlKind::TextBox && notification == EN_CHANGE &&
               !window.pushingText) {
        SecretText typed;
        ReadOwnText(native->hwnd, typed);
        runtime_->UserTyped(form, control, typed.View());
    }
}

// Nothing of the message is read: any program can send or post it, with a
// "suggested rectangle" that points anywhere, and a loop of the system's own
// (a message box's) dispatches a posted one unchecked. The scale is asked of
// Windows, and the window is laid out again where it is; while trapped the
// program then puts it wholly on its monitor.
void Win32Host::OnDpiChanged(FormWindow& window) {
    window.dpi = WindowDpi(window.hwnd);
    LayOut(window);
}

}  // namespace kestrune
