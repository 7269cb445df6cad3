// The running program: its lock state, its tray icon record and its three
// windows, each created when first touched.
#pragma once

#include <optional>

#include "forms/runtime.h"
#include "lock/guess_delay.h"
#include "lock/lock_state.h"
#include "lock/placement.h"
#include "platform/system_events.h"
#include "platform/types.h"
#include "program/trap_keeper.h"

namespace kestrune {

class FrmTrap;
class FrmPass;
class FrmChangePass;
class FrmOptions;

// The system's events reach it through the host it is attached to.
class Program : public SystemEvents {
public:
    explicit Program(Runtime& runtime);
    ~Program() override;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Creates the main window, whose load runs the start-up sequence.
    void Start();
    // The same, for a copy the guardian started because the one before
    // ended while trapped: it traps at once and tells the owner why.
    void StartAfterCrash();
    bool StartedAfterCrash() const { return startedAfterCrash_; }
    // Puts the tray icon back after the shell restarted.
    void ShellRestarted() override;
    // Another copy was started and ended at once: the owner is shown this
    // one instead, unless it is trapped, when nothing visible happens.
    void AnotherCopyStarted() override;
    // Another program (the installer) asks this one to end. Granted only
    // while free: the program then ends as Exit would, saving its settings.
    // While trapped it is refused and nothing changes, whoever asks. Returns
    // whether it was granted.
    bool EndRequested() override;
    // The session was unlocked or the machine woke up, which can leave the
    // keyboard guard dead: delivered as an event, after which it is set anew.
    void SessionResumed() override { keeper_.SessionResumed(); }
    // The machine is about to shut down or restart, which can still be
    // called off: the settings are saved now and the trap goes on. The
    // session's end, when it comes, ends the program and saves them again,
    // so one that could not be written now is tried once more then.
    void ShutdownAnnounced();
    // A quit was posted to the program's thread: a close request, as Exit
    // is, so while trapped it asks for the password.
    void QuitRequested();
    // The displays changed (a monitor added or removed, a resolution or work
    // area changed): the next look at the monitors measures them again.
    void DisplaysChanged() override { monitors_.reset(); }
    // The desk's monitors as last measured; measured on first use.
    const MonitorList& Monitors();

    Runtime& Rt() { return *runtime_; }
    Desktop& Api() { return runtime_->Api(); }

    LockState Lock;
    GuessTally PasswordGuesses;
    TrayIcon trayIcon;

    FormSlot<FrmTrap> frmTrap;
    FormSlot<FrmPass> frmPass;
    FormSlot<FrmChangePass> frmChangePass;
    FormSlot<FrmOptions> frmOptions;

private:
    // Arms or stands down the guardian as the lock's mode moves on.
    void GuardFollows();

    Runtime* runtime_;
    TrapKeeper keeper_{*this};
    std::optional<MonitorList> monitors_;
    LockMode guardedMode_ = LockMode::Free;  // the lock's mode the guardian last followed
    bool startedAfterCrash_ = false;
    bool guardianFailureTold_ = false;
};

}  // namespace kestrune
