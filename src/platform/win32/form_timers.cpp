// The forms' timers as Windows timers of their windows, at the cadence
// ForegroundClock chooses.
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
    window->timers.erase(id);
    ArmTimer(*window, id, timer.Interval(), true);
}

void Win32Host::StopTimer(Form& form, Control& timer) {
    FormWindow* window = Find(form);
    const UINT_PTR id = TimerIdOf(form, timer);
    if (!window || id == 0) return;
    KillTimer(window->hwnd, id);
    window->timers.erase(id);
}

void Win32Host::OnTimer(FormWindow& window, UINT_PTR id) {
    WakeForPostedWork();
    Control* timer = TimerWithId(*window.form, id);
    if (!timer) return;
    const int interval = timer->Interval();
    runtime_->TimerTicked(*window.form, *timer);
    // Unless the tick stopped the timer or unloaded the form.
    if (window.timers.contains(id)) ArmTimer(window, id, interval, false);
}

void Win32Host::KillTimersOf(FormWindow& window) {
    for (const auto& [id, period] : window.timers) KillTimer(window.hwnd, id);
    window.timers.clear();
}

void Win32Host::ArmTimer(FormWindow& window, UINT_PTR id, int intervalMs, bool firstTick) {
    const UINT period = foreground_.PeriodMs(intervalMs, firstTick, GetTickCount64());
    const auto armed = window.timers.find(id);
    if (armed != window.timers.end() && armed->second == period)
        return;  // SetTimer would start its count again
    SetTimer(window.hwnd, id, period, nullptr);
    window.timers[id] = period;
}

// After a change of foreground: a timer waiting out a calm tick ticks at
// the floor from now on.
void Win32Host::ArmAllTimers() {
    for (const auto& [form, window] : windows_)
        for (const auto& [id, period] : window->timers)
            if (const Control* timer = TimerWithId(*form, id))
                ArmTimer(*window, id, timer->Interval(), false);
}

}  // namespace kestrune
