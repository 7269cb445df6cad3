// Which form is active and which control has the keyboard focus: focus
// kept across activations, the dialog manager's requests, and activation
// kept away from a form that waits on a modal one.
#include "platform/win32/native_controls.h"
#include "platform/win32/win32_host.h"

namespace kestrune {

void Win32Host::OnActivate(FormWindow& window, WPARAM wParam) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (IsChild(window.hwnd, focus)) window.focus = focus;
        return;
    }
    // A disabled form is waiting on a modal form it owns (SetWindowPos without
    // SWP_NOACTIVATE activates it all the same). The user could do nothing
    // with it, so the activation goes on to the modal form, as when the user
    // clicks a disabled owner; posted, so this activation completes first.
    if (HWND modal = IsWindowEnabled(window.hwnd) ? nullptr : ModalFormOf(window.hwnd)) {
        PostMessageA(window.hwnd, kPassActivationOn, reinterpret_cast<WPARAM>(modal), 0);
        runtime_->WindowChanged();
        return;
    }
    const bool minimized = HIWORD(wParam) != 0;
    if (!minimized) RestoreFocus(window);
    runtime_->Activated(*window.form);
}

// The shown, enabled form that the owner is waiting on, if any.
HWND Win32Host::ModalFormOf(HWND owner) const {
    for (const auto& [form, window] : windows_) {
        HWND candidate = window->hwnd;
        if (GetWindow(candidate, GW_OWNER) == owner && IsWindowVisible(candidate) &&
            IsWindowEnabled(candidate))
            return candidate;
    }
    return nullptr;
}

void Win32Host::PassActivationOn(FormWindow& window, HWND modal) {
    if (GetActiveWindow() != window.hwnd || IsWindowEnabled(window.hwnd))
        return;  // things moved on meanwhile
    // Any program may post this: only the form's own modal form is activated.
    if (modal == ModalFormOf(window.hwnd) && IsWindowEnabled(modal) && IsWindowVisible(modal))
        SetForegroundWindow(modal);
}

// Back to the control that had the focus, or else the first in tab order.
void Win32Host::RestoreFocus(FormWindow& window) {
    HWND target = window.focus;
    if (!CanTakeFocus(window.hwnd, target)) target = GetNextDlgTabItem(window.hwnd, nullptr, FALSE);
    if (!CanTakeFocus(window.hwnd, target)) target = window.hwnd;  // keys still reach the form
    SetFocus(target);
}

// The dialog manager asks this of a window that is not a dialog box too,
// for Alt+mnemonics of labels and for the arrow keys among option buttons.
void Win32Host::OnNextDialogControl(FormWindow& window, WPARAM wParam, LPARAM lParam) {
    HWND target = lParam ? reinterpret_cast<HWND>(wParam)
                         : GetNextDlgTabItem(window.hwnd, GetFocus(), wParam != 0);
    if (!CanTakeFocus(window.hwnd, target)) return;
    SetFocus(target);
    if (SendMessageA(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessageA(target, EM_SETSEL, 0, -1);
}

// Enter presses the push button that has the focus, else the default button.
LRESULT Win32Host::DefaultButtonId(FormWindow& window) {
    NativeControl* focused = window.WithHwnd(GetFocus());
    if (focused && focused->control->Kind() == ControlKind::Button)
        return MAKELRESULT(focused->id, DC_HASDEFID);
    return window.WithId(IDOK) ? MAKELRESULT(IDOK, DC_HASDEFID) : 0;
}

}  // namespace kestrune
