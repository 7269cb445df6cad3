// The trap rights itself after every event. Clicks, activations, timer ticks,
// display changes and other programs can arrive in any order, also while a
// dialog slides away or unloads; whatever they did, while Trapped is "True"
// exactly one shown window of the program holds the pointer (the dialog that
// is up, else the main window), the main window stays shown and normal, and
// the window that holds the pointer lies wholly on one monitor, since a clip
// on a window that is gone, or that no monitor shows, holds the pointer where
// the owner cannot see it. Once the pointer is free no window holds it any
// more, and the last clip is let go: some platforms keep it after the window
// that set it has gone.
#pragma once

#include <optional>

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

private:
    void KeepMainInView(FrmTrap& main);
    void KeepOnMonitor(ProgramForm& form);
    // While trapped: the foreground back with holder, the keyboard guard in
    // place (keyboard_keeper.cpp).
    void KeepInputOurs(ProgramForm& holder);
    // Once free: the guard is set afresh at the next trap.
    void ForgetKeyboardGuard();
    // Runs the confinement of holder only (none when null); true when another one was running.
    bool HoldWith(ProgramForm* holder);

    Program* program_;
    bool keeping_ = false;                 // showing the main window raises events of its own
    bool holding_ = false;                 // a window of the program holds the pointer
    std::optional<long long> guardSetAt_;  // when the keyboard guard was last set, while trapped
    bool guardFailureTold_ = false;
    WindowHandle lastHolder_ = 0;  // the window that held the pointer after the last event
};

}  // namespace kestrune
