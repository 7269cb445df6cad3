// The password prompt: the one way to free the pointer, with a wait after
// each wrong guess.
#include "program/frm_pass.h"

#include "program/frm_trap.h"
#include "program/slide_out.h"

namespace kestrune {

FrmPass::FrmPass(Program& program) : ProgramForm(program, FrmPassDesign()) {
    OnClick(cmdOkay, [this] { cmdOkay_Click(); });
    OnClick(cmdCancel, [this] { cmdCancel_Click(); });
    OnTimer(tmrOnTop, [this] { tmrOnTop_Timer(); });
    OnTimer(tmrWait, [this] { tmrWait_Timer(); });
}

void FrmPass::Form_Load() {
    Api().KeepAbove(hWnd(), true);
    // A wait the last prompt did not see to its end starts again in full.
    if (Prog().PasswordGuesses.waiting) WaitAfterWrongPassword();
}

void FrmPass::Form_Activate() {
    SetFocusTo(txtPassword);
    if (Lock().IsTrapped()) ConfineToSelf();
}

void FrmPass::tmrOnTop_Timer() { ConfineToSelf(); }

void FrmPass::cmdOkay_Click() {
    if (Closing()) return;
    txtPassword.LowerCaseText();
    if (!Lock().Free(txtPassword.Text())) {
        ++Prog().PasswordGuesses.wrongInARow;
        WaitAfterWrongPassword();
        return;
    }
    Prog().PasswordGuesses.wrongInARow = 0;
    txtPassword.WipeText();
    StartClosing();
    SlideUpAndUnload(Prog(), *this);
}

void FrmPass::WaitAfterWrongPassword() {
    // The focus leaves Okay for the box, or Enter would find Cancel next in line.
    SetFocusTo(txtPassword);
    StartGuessWait(Prog().PasswordGuesses, cmdOkay, tmrWait);
}

void FrmPass::tmrWait_Timer() { EndGuessWait(Prog().PasswordGuesses, cmdOkay, tmrWait); }

// The trap goes on: the main window holds the pointer again as soon as
// this one starts to slide away.
void FrmPass::cmdCancel_Click() {
    if (Closing()) return;
    txtPassword.WipeText();
    StartClosing();
    SlideUpAndUnload(Prog(), *this);
}

void FrmPass::Form_QueryUnload(int& cancel, int unloadMode) {
    // Closed from outside (Alt+F4, another program): that is a Cancel, so the
    // trap is put back whole rather than left half-restored.
    if (unloadMode == kUnloadFromControlMenu || unloadMode == kUnloadFromTaskManager) {
        cancel = 1;
        Program& program = Prog();
        Rt().Post([&program] {
            if (FrmPass* prompt = program.frmPass.IfExists()) prompt->cmdCancel_Click();
        });
        return;
    }
    txtPassword.WipeText();
    Api().KeepAbove(hWnd(), false);
}

}  // namespace kestrune
