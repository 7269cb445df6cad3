// The running program: its lock state, its tray icon record and its three
// windows, each created when first touched.
#pragma once

#include <optional>

#include "lock/guess_delay.h"
#include "lock/lock_state.h"
#include "platform/runtime.h"
#include "platform/types.h"

namespace kestrune {

class FrmTrap;
class FrmPass;
class FrmChangePass;
class FrmOptions;
class ProgramForm;

class Program {
public:
    explicit Program(Runtime& runtime);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Creates the main window, whose load runs the start-up sequence.
    void Start();
    // Puts the tray icon back after the shell restarted.
    void RestoreTrayIcon();
    // Another copy was started and ended at once: the owner is shown this
    // one instead, unless it is trapped, when nothing visible happens.
    void AnotherCopyStarted();
    // Another program (the installer) asks this one to end. Granted only
    // while free: the program then ends as Exit would, saving its settings.
    // While trapped it is refused and nothing changes, whoever asks. Returns
    // whether it was granted.
    bool EndRequested();
    // While trapped: the window whose confinement holds the pointer, the
    // dialog that is up, else the main window. Null while not trapped.
    ProgramForm* TrapHolder();
    // Run after every event (trap_keeper.cpp).
    void KeepTrapWhole();
    // The session was unlocked or the machine woke up, which can leave the
    // keyboard guard dead: delivered as an event, after which it is set anew.
    void SessionResumed();

    Runtime& Rt() { return *runtime_; }
    Desktop& Api() { return runtime_->Api(); }

    LockState Lock;
    GuessTally PasswordGuesses;
    NotifyIconData TrayIconData;

    FormSlot<FrmTrap> frmTrap;
    FormSlot<FrmPass> frmPass;
    FormSlot<FrmChangePass> frmChangePass;
    FormSlot<FrmOptions> frmOptions;

private:
    void KeepMainInView(FrmTrap& main);
    void KeepOnScreen(ProgramForm& form);
    // While trapped: the foreground back with holder, the keyboard guard in
    // place (keyboard_keeper.cpp).
    void KeepInputOurs(ProgramForm& holder);
    // Once free: the guard is set afresh at the next trap.
    void ForgetKeyboardGuard();
    // Runs the confinement of holder only (none when null); true when another one was running.
    bool HoldWith(ProgramForm* holder);

    Runtime* runtime_;
    bool keepingTrap_ = false;  // showing the main window raises events of its own
    bool holding_ = false;      // a window of the program holds the pointer
    std::optional<long long> guardSetAt_;  // when the keyboard guard was last set, while trapped
    bool guardFailureTold_ = false;
    WindowHandle lastHolder_ = 0;  // the window that held the pointer after the last event
};

}  // namespace kestrune
