// The running program: its windows made on first touch, and its answers to
// what the system and other copies ask.
#include "program/program.h"

#include "lock/guardian_rule.h"
#include "program/frm_change_pass.h"
#include "program/frm_options.h"
#include "program/frm_pass.h"
#include "program/frm_trap.h"

namespace kestrune {

namespace {

constexpr const char* kGuardianFailedText =
    "Kestrune could not start the helper that starts it again should it end unexpectedly "
    "while the mouse is trapped. The mouse is trapped all the same.";

}  // namespace

// Each window slot gets a factory that builds its form on first touch; the hooks below capture
// this, so they are cleared in the destructor.
Program::Program(Runtime& runtime)
    : frmTrap(runtime, [this] { return std::make_unique<FrmTrap>(*this); }),
      frmPass(runtime, [this] { return std::make_unique<FrmPass>(*this); }),
      frmChangePass(runtime, [this] { return std::make_unique<FrmChangePass>(*this); }),
      frmOptions(runtime, [this] { return std::make_unique<FrmOptions>(*this); }),
      runtime_(&runtime) {
    // A lock change rights the trap at once: the guardian follows the new mode first, then the
    // keeper, then the main window's quick traps unless it is unloading.
    Lock.OnChange([this] {
        GuardFollows();
        keeper_.KeepWhole();
        if (FrmTrap* main = frmTrap.IfExists(); main && !main->Unloading()) main->ArmQuickTraps();
    });
    runtime_->AfterEachEvent([this] { keeper_.KeepWhole(); });
    // While trapped the keeper keeps the program going and tells the owner once; free, it returns
    // false.
    runtime_->OnFault([this](const std::string& text) { return keeper_.Fault(text); });
    runtime_->OnQuit([this] { QuitRequested(); });
}

// The runtime may outlive this object, so its hooks must stop calling into it.
Program::~Program() {
    runtime_->AfterEachEvent(nullptr);
    runtime_->OnFault(nullptr);
    runtime_->OnQuit(nullptr);
}

void Program::QuitRequested() {
    if (FrmTrap* main = frmTrap.IfExists()) main->ExitRequest();
}

void Program::Start() {
    runtime_->Deliver([this] { frmTrap(); });
}

void Program::StartAfterCrash() {
    // Set before Start, so the main window's load reads it when it runs.
    startedAfterCrash_ = true;
    Start();
}

void Program::GuardFollows() {
    // The recorded mode moves on before the guardian acts, so a later change is judged from this
    // one even if arming fails.
    const LockMode before = guardedMode_;
    const LockMode now = Lock.Mode();
    guardedMode_ = now;
    switch (GuardianWordOn(before, now, runtime_->SessionEnding())) {
        case GuardianWord::Arm:
            // A failed arm is told only once per run, posted so the box does not open inside the
            // lock change.
            if (!runtime_->Guard().Arm() && !guardianFailureTold_) {
                guardianFailureTold_ = true;
                Runtime& runtime = *runtime_;
                runtime.Post([&runtime] { runtime.MsgBox(kGuardianFailedText); });
            }
            break;
        case GuardianWord::Disarm:
            runtime_->Guard().Disarm();
            break;
        case GuardianWord::None:
            break;
    }
}

const MonitorList& Program::Monitors() {
    // Kept until DisplaysChanged resets it.
    if (!monitors_) monitors_ = Api().Monitors();
    return *monitors_;
}

void Program::ShellRestarted() {
    // A zero owner means FillTrayIcon has not run, so there is no icon to restore.
    if (frmTrap.Exists() && trayIcon.owner != 0) Api().ShowTrayIcon(trayIcon);
}

void Program::AnotherCopyStarted() {
    FrmTrap* main = frmTrap.IfExists();
    if (main && !Lock.IsTrapped()) main->mnuShow_Click();
}

void Program::ShutdownAnnounced() {
    // Skipped once the main window is unloading, since its own shutdown saves the settings.
    if (FrmTrap* main = frmTrap.IfExists(); main && !main->Unloading()) main->SaveSettings();
}

bool Program::EndRequested() {
    FrmTrap* main = frmTrap.IfExists();
    if (!main) return true;  // already ending
    if (Lock.IsTrapped()) return false;
    // Ends after this event, as Exit does; a trap set meanwhile makes Exit ask for the password.
    runtime_->Post([this] {
        if (FrmTrap* still = frmTrap.IfExists()) still->ExitRequest();
    });
    return true;
}

}  // namespace kestrune
