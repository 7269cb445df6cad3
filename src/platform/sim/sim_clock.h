// The simulated desk's clock: the time, the work waiting for its moment (the
// script's actions, posted work, input) and the forms' timers, delivered in
// time order and only when the host is pumped or runs a loop.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kestrune {
class Control;
class Form;
}  // namespace kestrune

namespace kestrune::sim {

// Thrown (not as a std::exception, so no handler swallows it) when a loop
// can never end: the test fails instead of hanging.
struct SimulationStuck {
    std::string what;
};

class SimClock {
public:
    // The longest a loop may wait for something to end it.
    static constexpr long long kStuckAfterMs = 10LL * 60 * 1000;

    // A timer's tick is handed to tick (the host reports it to the runtime).
    explicit SimClock(std::function<void(Form&, Control&)> tick) : tick_(std::move(tick)) {}

    long long Now() const { return now_; }
    // Work for a moment: delivered in time order, and in the order given
    // among work for the same moment.
    void At(long long timeMs, std::function<void()> action);
    void After(long long delayMs, std::function<void()> action) {
        At(now_ + delayMs, std::move(action));
    }
    void Post(std::function<void()> work) { At(now_, std::move(work)); }

    // The form's timer ticks every periodMs from now on, until stopped.
    void StartTimer(Form& form, Control& timer, int periodMs);
    void StopTimer(const Control& timer) { timers_.erase(&timer); }
    void StopTimersOf(const Form& form);
    bool TimerRunning(const Form& form, const std::string& timerName) const;

    // Delivers what is due: a pump takes a moment of real time, and each
    // timer ticks at most once however late it is.
    void Pump();
    // Delivers events in time order until done; throws SimulationStuck when
    // none is left that could end the loop, or none did in kStuckAfterMs.
    void RunUntil(const std::function<bool()>& done);
    // Delivers everything that falls due in the next ms milliseconds.
    void RunFor(long long ms);

private:
    struct Pending {
        long long due = 0;
        long long order = 0;
        std::function<void()> action;
    };
    struct TimerState {
        Form* form = nullptr;
        Control* control = nullptr;
        long long due = 0;
        int period = 0;
    };

    // Delivers the earliest event due no later than limit; false when there is none.
    bool DeliverNext(long long limit);
    void DeliverAllDue();
    // Takes the work out of the queue before it runs: it may queue more.
    void Run(std::vector<Pending>::iterator work);
    void Tick(TimerState& timer);

    std::function<void(Form&, Control&)> tick_;
    long long now_ = 0;
    long long order_ = 0;
    std::vector<Pending> pending_;
    std::map<const Control*, TimerState> timers_;
};

}  // namespace kestrune::sim
