#include "dialogs/frm_pass.h"

#include "dialogs/frm_pass_design.h"
#include "effects/move_exit.h"
#include "lock/frm_trap.h"
#include "lock/mod_trap.h"
#include "platform/ansi_text.h"

namespace kestrune {

FrmPass::FrmPass(Program& program)
    : ProgramForm(program, FrmPassDesign()),
      Label1(C("Label1")),
      Text1(C("Text1")),
      cmdOkay(C("cmdOkay")),
      Command1(C("Command1")),
      tmrOnTop(C("tmrOnTop")),
      tmrWait(C("tmrWait")) {
    OnClick("cmdOkay", [this] { cmdOkay_Click(); });
    OnClick("Command1", [this] { Command1_Click(); });
    OnTimer("tmrOnTop", [this] { tmrOnTop_Timer(); });
    OnTimer("tmrWait", [this] { tmrWait_Timer(); });
}

void FrmPass::Form_Load() {
    SetOnTop(Api(), hWnd());
    // A wait the last prompt did not see to its end starts again in full.
    if (Prog().PasswordGuesses.waiting) WaitAfterWrongPassword();
}

void FrmPass::Form_Activate() {
    Prog().frmTrap().tmrOnTop.SetEnabled(false);
    tmrOnTop.SetEnabled(true);
    SetFocusTo(Text1);
    ConfineToSelf();
}

void FrmPass::tmrOnTop_Timer() { ConfineToSelf(); }

void FrmPass::cmdOkay_Click() {
    if (Closing()) return;
    Text1.SetText(LowerCaseAnsi(Text1.Text()));
    if (Text1.Text() != Lock().CurrentPassword()) {
        Lock().Trapped = kTrue;
        ++Prog().PasswordGuesses.wrongInARow;
        WaitAfterWrongPassword();
        return;
    }
    Prog().PasswordGuesses.wrongInARow = 0;
    StartClosing();
    FrmTrap& main = Prog().frmTrap();
    main.Command3.SetEnabled(false);
    main.Command2.SetEnabled(true);
    // A re-trap still pending from a dialog closed a moment ago would trap
    // the owner again, with the keys already given back.
    main.Timer1.SetEnabled(false);
    SystemKeysOn(Api());
    Lock().Trapped = kFalse;
    main.ShowLockState();
    tmrOnTop.SetEnabled(false);
    main.tmrOnTop.SetEnabled(false);
    ExitUp(Prog(), *this);
}

void FrmPass::WaitAfterWrongPassword() {
    // The focus leaves Okay for the box, or Enter would find Cancel next in line.
    SetFocusTo(Text1);
    StartGuessWait(Prog().PasswordGuesses, cmdOkay, tmrWait);
}

void FrmPass::tmrWait_Timer() { EndGuessWait(Prog().PasswordGuesses, cmdOkay, tmrWait); }

void FrmPass::Command1_Click() {
    if (Closing()) return;
    StartClosing();
    FrmTrap& main = Prog().frmTrap();
    main.Command3.SetEnabled(true);
    main.Command2.SetEnabled(false);
    Lock().Trapped = kTrue;
    main.Timer1.SetEnabled(true);
    ExitUp(Prog(), *this);
}

void FrmPass::Form_QueryUnload(int& cancel, int unloadMode) {
    // Closed from outside (Alt+F4, another program): that is a Cancel, so the
    // trap is put back whole rather than left half-restored.
    if (unloadMode == kUnloadFromControlMenu || unloadMode == kUnloadFromTaskManager) {
        cancel = 1;
        Program& program = Prog();
        Rt().Post([&program] {
            if (FrmPass* prompt = program.frmPass.IfExists()) prompt->Command1_Click();
        });
        return;
    }
    tmrOnTop.SetEnabled(false);
    Prog().frmTrap().tmrOnTop.SetEnabled(true);
    SetNotOnTop(Api(), hWnd());
}

}  // namespace kestrune
