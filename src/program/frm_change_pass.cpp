// The change-password dialog: the old password checked as a guess, the new one
// typed twice, stored at once, and every box emptied after use.
#include "program/frm_change_pass.h"

#include <exception>

#include "program/frm_trap.h"
#include "program/slide_out.h"
#include "protect/stored_password.h"

namespace kestrune {

namespace {

constexpr const char* kCannotStoreMessage =
    "This password contains characters Kestrune cannot store. Please use English letters, digits "
    "and "
    "ordinary punctuation.";
constexpr const char* kNotSavedMessage =
    "The new password is in use, but it could not be saved. Kestrune will try again when it "
    "closes.";

}  // namespace

FrmChangePass::FrmChangePass(Program& program) : ProgramForm(program, FrmChangePassDesign()) {
    OnClick(cmdOkay, [this] { cmdOkay_Click(); });
    OnClick(cmdCancel, [this] { cmdCancel_Click(); });
    OnTimer(tmrOnTop, [this] { tmrOnTop_Timer(); });
    OnTimer(tmrWait, [this] { tmrWait_Timer(); });
}

void FrmChangePass::Form_Load() {
    // A wait a dialog closed before its end starts again in full.
    if (Prog().PasswordGuesses.waiting) WaitAfterWrongPassword();
}

void FrmChangePass::Form_Activate() {
    if (Lock().IsTrapped()) {
        Api().KeepAbove(hWnd(), true);
        ConfineToSelf();
    }
    txtOld.SetEnabled(Lock().HasPassword());
    SetFocusTo(txtOld.Enabled() ? txtOld : txtNew);
}

void FrmChangePass::tmrOnTop_Timer() {
    if (Lock().IsTrapped()) ConfineToSelf();
}

bool FrmChangePass::AcceptsNewPassword() {
    txtNew.LowerCaseText();
    txtNewConfirm.LowerCaseText();
    txtOld.LowerCaseText();
    // The old password is a guess like the prompt's: a wrong one costs the same wait.
    if (Lock().HasPassword() && !Lock().Matches(txtOld.Text())) {
        ++Prog().PasswordGuesses.wrongInARow;
        WaitAfterWrongPassword();
        return false;
    }
    Prog().PasswordGuesses.wrongInARow = 0;
    if (txtNew.Text() != txtNewConfirm.Text()) return false;
    // A password whose characters the cipher cannot carry would be lost on
    // the next start and lock the owner out: refuse it now.
    if (!SurvivesStorage(txtNew.Text())) {
        Rt().MsgBox(kCannotStoreMessage);
        return false;
    }
    return true;
}

// The new password is stored at once, so that whatever ends the program
// next finds it stored already.
void FrmChangePass::cmdOkay_Click() {
    if (Closing() || !AcceptsNewPassword()) return;
    Lock().SetCurrentPassword(txtNew.Text());
    WipeBoxes();
    try {
        StorePassword(Rt(), Lock().CurrentPassword());
    } catch (const std::exception&) {
        Rt().MsgBox(kNotSavedMessage);
    }
    StartClosing();
    SlideDownAndUnload(Prog(), *this);
}

void FrmChangePass::WipeBoxes() {
    for (Control* box : {&txtOld, &txtNew, &txtNewConfirm}) box->WipeText();
}

void FrmChangePass::WaitAfterWrongPassword() {
    // The focus leaves Okay for the old password, or Enter would find Cancel next in line.
    SetFocusTo(txtOld);
    StartGuessWait(Prog().PasswordGuesses, cmdOkay, tmrWait);
}

void FrmChangePass::tmrWait_Timer() { EndGuessWait(Prog().PasswordGuesses, cmdOkay, tmrWait); }

void FrmChangePass::cmdCancel_Click() {
    if (Closing()) return;
    StartClosing();
    SlideDownAndUnload(Prog(), *this);
}

void FrmChangePass::Form_QueryUnload(int&, int) {
    WipeBoxes();
    Api().KeepAbove(hWnd(), false);
}

}  // namespace kestrune
