// The trap rights itself after every event, and at once when the lock
// changes: the lock state is the one fact, and everything else the trap
// needs is derived from it here (the confinement timers, the main window's
// buttons, the clip, the system keys, the keyboard guard, the foreground).
// Clicks, activations, timer ticks, display changes, other programs and
// failed handlers can arrive in any order, also while a dialog slides away
// or unloads; whatever they did, while trapped exactly one shown window of the program holds the
// pointer (the dialog that is up, else the main window), the main window stays shown and normal,
// and the window that holds the pointer lies wholly on one monitor, since a clip on a window that
// is gone, or that no monitor shows, holds the pointer where the owner cannot see it. Once the
// pointer is free no window holds it any more, and the last clip is let go: some platforms keep it
// after the window that set it has gone.
#pragma once

#include <optional>
#include <string>

#include "platform/types.h"

namespace kestrune {

class FrmTrap;
class Program;
class ProgramForm;

class TrapKeeper {
public:
    explicit TrapKeeper(Program& program) : program_(&program) {}

    // While trapped: the window whose confinement holds the pointer, the
    // dialog that is up, else the main window. Null while not trapped.
    ProgramForm* Holder() const;
    // Run after every event.
    void KeepWhole();
    // The session was unlocked or the machine woke up: the keyboard guard is
    // set anew after this event.
    void SessionResumed() { guardSetAt_.reset(); }
    // A handler failed with text. While trapped the event is dropped and the
    // trap goes on, and the owner is told once a trap; returns whether the
    // program goes on.
    bool Fault(const std::string& text);

private:
    void KeepMainInView(FrmTrap& main);
    void KeepOnMonitor(ProgramForm& form);
    // While trapped: the foreground back with holder, the keyboard guard in
    // place (trap_keeper_input.cpp).
    void KeepInputOurs(ProgramForm& holder);
    // Once free: the guard is set afresh at the next trap.
    void ForgetKeyboardGuard();
    // The system's task switching off while trapped; once free, on again
    // and the keyboard guard gone.
    void KeepSystemKeys(bool off);
    // Runs the confinement of holder only (none when null); true when another one was running.
    bool HoldWith(ProgramForm* holder);

    Program* program_;
    bool keeping_ = false;                 // showing the main window raises events of its own
    bool holding_ = false;                 // a window of the program holds the pointer
    std::optional<long long> guardSetAt_;  // when the keyboard guard was last set, while trapped
    bool guardFailureTold_ = false;
    bool faultTold_ = false;
    bool systemKeysOff_ = false;
    WindowHandle lastHolder_ = 0;  // the window that held the pointer after the last event
};

}  // namespace kestrune
