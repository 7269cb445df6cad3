// The forms' timers as Windows timers of their windows.
#include <algorithm>

#include "platform/win32/win32_host.h"

namespace kestrune {

namespace {

// A timer's id is its place among the form's controls plus one (0 is no id).
UINT_PTR TimerIdOf(const Form& form, const Control& timer) {
    const auto& controls = form.Controls();
    for (std::size_t index = 0; index < controls.size(); ++index)
        if (controls[index].get() == &timer) return index + 1;
    return 0;
}

Control* TimerWithId(const Form& form, UINT_PTR id) {
    const auto& controls = form.Controls();
    if (id == 0 || id > controls.size()) return nullptr;
    Control& control = *controls[id - 1];
    return control.Kind() == ControlKind::Timer ? &control : nullptr;
}

}  // namespace

void Win32Host::StartTimer(Form& form, Control& timer) {
    FormWindow* window = Find(form);
    const UINT_PTR id = TimerIdOf(form, timer);
    if (!window || id == 0) return;
    SetTimer(window->hwnd, id, static_cast<UINT>(std::max(timer.Interval(), kTimerFloorMs)), nullptr);
}

void Win32Host::StopTimer(Form& form, Control& timer) {
    FormWindow* window = Find(form);
    const UINT_PTR id = TimerIdOf(form, timer);
    if (window && id != 0) KillTimer(window->hwnd, id);
}

void Win32Host::OnTimer(FormWindow& window, UINT_PTR id) {
    if (Control* timer = TimerWithId(*window.form, id)) runtime_->TimerTicked(*window.form, *timer);
}

void Win32Host::KillTimersOf(FormWindow& window) {
    for (const auto& control : window.form->Controls())
        if (control->Kind() == ControlKind::Timer) KillTimer(window.hwnd, TimerIdOf(*window.form, *control));
}

}  // namespace kestrune
