// The simulated clock's queue and timers, delivered in the order Windows delivers them.
#include "platform/sim/sim_clock.h"

#include <algorithm>

#include "forms/control.h"
#include "forms/form.h"

namespace kestrune::sim {

// Each action gets the next order_ number, so actions due at the same moment run in the order they
// were added.
void SimClock::At(long long timeMs, std::function<void()> action) {
    pending_.push_back(Pending{timeMs, order_++, std::move(action)});
}

void SimClock::StartTimer(Form& form, Control& timer, int periodMs) {
    // Starting a timer that is already running replaces its record, so its first tick comes one
    // full period from now (now 100, period 50: due 150).
    timers_[&timer] = TimerState{&form, &timer, now_ + periodMs, periodMs};
}

void SimClock::StopTimersOf(const Form& form) {
    for (auto timer = timers_.begin(); timer != timers_.end();)
        timer = timer->second.form == &form ? timers_.erase(timer) : std::next(timer);
}

bool SimClock::TimerRunning(const Form& form, const std::string& timerName) const {
    for (const auto& [control, state] : timers_)
        if (state.form == &form && control->Name() == timerName) return true;
    return false;
}

void SimClock::Run(std::vector<Pending>::iterator work) {
    // The action is moved out and its entry erased before it runs, so the action can add or remove
    // pending work without spoiling this iterator.
    auto action = std::move(work->action);
    pending_.erase(work);
    action();
}

void SimClock::Tick(TimerState& timer) {
    // The next tick counts from now, not from the old due time, so a late timer does not catch up
    // (due 150, now 170, period 50: next due 220).
    timer.due = now_ + timer.period;
    // Its record may go while it ticks (the timer stopped, the form unloaded).
    Form& form = *timer.form;
    Control& control = *timer.control;
    tick_(form, control);
}

bool SimClock::DeliverNext(long long limit) {
    // Input and posted work come before timers due at the same moment, as on Windows.
    auto input =
        std::min_element(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
    auto timer = std::min_element(timers_.begin(), timers_.end(), [](const auto& a, const auto& b) {
        return a.second.due < b.second.due;
    });
    const bool haveInput = input != pending_.end() && input->due <= limit;
    const bool haveTimer = timer != timers_.end() && timer->second.due <= limit;
    if (!haveInput && !haveTimer) return false;
    // On a tie the input wins: input and timer both due at 200 means the input runs first.
    if (haveInput && (!haveTimer || input->due <= timer->second.due)) {
        // The clock never runs backward: work that is already overdue runs at the current now_.
        now_ = std::max(now_, input->due);
        Run(input);
        return true;
    }
    now_ = std::max(now_, timer->second.due);
    Tick(timer->second);
    return true;
}

void SimClock::DeliverAllDue() {
    // Each timer ticks at most once per pump, however late it is.
    std::vector<const Control*> ticked;
    for (;;) {
        // Each pass looks for due input again, because a run action or a tick may have added more.
        auto input = std::find_if(pending_.begin(), pending_.end(),
                                  [this](const Pending& p) { return p.due <= now_; });
        if (input != pending_.end()) {
            Run(input);
            continue;
        }
        auto timer = std::find_if(timers_.begin(), timers_.end(), [&](const auto& t) {
            return t.second.due <= now_ &&
                   std::find(ticked.begin(), ticked.end(), t.first) == ticked.end();
        });
        if (timer == timers_.end()) return;
        ticked.push_back(timer->first);
        Tick(timer->second);
    }
}

void SimClock::Pump() {
    ++now_;  // a pump takes a moment of real time
    DeliverAllDue();
}

void SimClock::RunUntil(const std::function<bool()>& done) {
    const long long start = now_;
    while (!done()) {
        if (now_ - start > kStuckAfterMs)
            throw SimulationStuck{"nothing ended this loop within " +
                                  std::to_string(kStuckAfterMs) + " ms"};
        // With the limit one past the stuck bound, a delivery late enough moves now_ past it and
        // the next pass throws; nothing due by then means the loop can never end.
        if (!DeliverNext(start + kStuckAfterMs + 1))
            throw SimulationStuck{"this loop waits for an event that can never come"};
    }
}

void SimClock::RunFor(long long ms) {
    const long long end = now_ + ms;
    while (DeliverNext(end)) {
    }
    // The clock reaches end even when nothing was due before it.
    now_ = std::max(now_, end);
}

}  // namespace kestrune::sim
