// How often the forms' short timers really tick. The confinement timers ask
// for 1 ms; at the 10 ms floor they would keep a trapped machine as busy as
// a small program, for hours. Each face knows how soon it hears of anything
// that could take the pointer, and picks the calm period from that.
#pragma once

namespace kestrune {

// How a face paces its short timers once nothing moves.
struct Cadence {
    int settleMs;  // how long after a change of the foreground the floor still holds
    int calmMs;    // the period after that
};

// The period of a short timer's next tick: the floor while another program
// has the foreground, and for settleMs after any change of the foreground;
// otherwise calmMs. A timer's first tick always comes at the floor, so a
// one-shot timer or a confinement just taken over is not held back; a timer
// never ticks faster than it asks, nor slower than it asks or calmMs.
int CadencePeriodMs(int intervalMs, bool firstTick, bool foregroundIsOurs,
                    long long msSinceForegroundMoved, Cadence cadence);

}  // namespace kestrune
