#include "lock/frm_trap.h"

#include "dialogs/frm_change_pass.h"
#include "dialogs/frm_pass.h"
#include "effects/move_exit.h"
#include "lock/mod_trap.h"

namespace kestrune {

FrmTrap::FrmTrap(Program& program) : ProgramForm(program, FrmTrapDesign()) {
    OnClick(Command1.Name(), [this] { Command1_Click(); });
    OnClick(Command2.Name(), [this] { Command2_Click(); });
    OnClick(Command3.Name(), [this] { command3_click(); });
    OnClick(Command4.Name(), [this] { Command4_Click(); });
    OnClick(cmdHide.Name(), [this] { cmdHide_Click(); });
    OnClick(mnuShow.Name(), [this] { mnuShow_Click(); });
    OnClick(mnuHide.Name(), [this] { mnuHide_Click(); });
    OnClick(mnuTrap.Name(), [this] { mnuTrap_Click(); });
    OnClick(mnuExit.Name(), [this] { mnuExit_Click(); });
    OnClick(mnuOptions.Name(), [this] { mnuOptions_Click(); });
    OnTimer(tmrIdle.Name(), [this] { tmrIdle_Timer(); });
    OnTimer(tmrOnTop.Name(), [this] { tmrOnTop_Timer(); });
    OnTimer(Timer1.Name(), [this] { Timer1_Timer(); });
    OnTimer(Timer2.Name(), [this] { Timer2_Timer(); });
}

void FrmTrap::Command2_Click() {
    if (Closing()) return;  // the program is ending: nothing is left to trap the pointer in
    Command3.SetEnabled(true);
    Command2.SetEnabled(false);
    Lock().Trapped = kTrue;
    ShowLockState();
    tmrOnTop.SetEnabled(true);
    SetOnTop(Api(), hWnd());
    ConfineToSelf();
    SystemKeysOff(Api());
}

void FrmTrap::tmrOnTop_Timer() {
    if (!Lock().IsTrapped()) {
        tmrOnTop.SetEnabled(false);
        return;
    }
    ConfineToSelf();
}

void FrmTrap::Timer1_Timer() {
    if (Closing()) return;
    Command3.SetEnabled(true);
    Command2.SetEnabled(false);
    Lock().Trapped = kTrue;
    SetOnTop(Api(), hWnd());
    ConfineToSelf();
    Timer1.SetEnabled(false);
}

void FrmTrap::command3_click() {
    if (Prog().frmPass.Exists())
        return;  // already asking, or on its way out: a second loop on it would never end
    SetNotOnTop(Api(), hWnd());
    tmrOnTop.SetEnabled(false);
    if (Lock().IsTrapped()) Prog().frmPass().tmrOnTop.SetEnabled(true);
    Prog().frmPass().ShowModal(*this);
}

void FrmTrap::Command1_Click() { ExitRequest(); }

void FrmTrap::ExitRequest() {
    if (Closing() || Prog().frmPass.Exists()) return;
    if (!Lock().IsTrapped()) {
        StartClosing();
        ExitRight(Prog(), *this);
        return;
    }
    SetNotOnTop(Api(), hWnd());
    Prog().frmPass().ShowModal(*this);
    if (!Lock().IsFreed() || Closing()) return;
    StartClosing();
    ExitLeft(Prog(), *this);
}

void FrmTrap::ShowLockState() {
    const bool free = !Lock().IsTrapped();
    cmdHide.SetEnabled(free);
    chkLoadWithWin.SetEnabled(free);
    optHide.SetEnabled(free);
    optTrapOnStart.SetEnabled(free);
    ShowWindowMenus(WindowState() == kWindowStateMinimized);
}

void FrmTrap::Command4_Click() {
    SetNotOnTop(Api(), hWnd());
    Prog().frmChangePass().ShowModal(*this);
}

// Keeps Text1 equal to the password. A change of the password wakes the
// timer; once the two agree it rests, so an idle program is not woken
// a hundred times a second for nothing.
void FrmTrap::Timer2_Timer() {
    Text1.SetText(Lock().CurrentPassword());
    Timer2.SetEnabled(false);
}

}  // namespace kestrune
