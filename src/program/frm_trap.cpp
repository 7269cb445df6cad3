// The main window: trapping, freeing and exiting, and what it offers in each
// lock state.
#include "program/frm_trap.h"

#include "program/frm_change_pass.h"
#include "program/frm_pass.h"
#include "program/slide_out.h"

namespace kestrune {

FrmTrap::FrmTrap(Program& program) : ProgramForm(program, FrmTrapDesign(program.Api().Words())) {
    OnClick(cmdExit, [this] { cmdExit_Click(); });
    OnClick(cmdTrap, [this] { cmdTrap_Click(); });
    OnClick(cmdFree, [this] { cmdFree_Click(); });
    OnClick(cmdChangePassword, [this] { cmdChangePassword_Click(); });
    OnClick(cmdHide, [this] { cmdHide_Click(); });
    OnClick(mnuShow, [this] { mnuShow_Click(); });
    OnClick(mnuHide, [this] { mnuHide_Click(); });
    OnClick(mnuTrap, [this] { mnuTrap_Click(); });
    OnClick(mnuExit, [this] { mnuExit_Click(); });
    OnClick(mnuOptions, [this] { mnuOptions_Click(); });
    OnTimer(tmrIdle, [this] { tmrIdle_Timer(); });
    OnTimer(tmrOnTop, [this] { tmrOnTop_Timer(); });
}

// The lock traps; the window comes into the topmost band, the pointer is
// held, and the keys are held back as the trap keeper sees the change.
void FrmTrap::cmdTrap_Click() {
    if (Closing()) return;  // the program is ending: nothing is left to trap the pointer in
    if (!Api().CanHoldInput()) return;  // a trap nothing holds would only look like one
    Lock().Trap();
}

// Runs only while this window holds the pointer.
void FrmTrap::tmrOnTop_Timer() { ConfineToSelf(); }

void FrmTrap::cmdFree_Click() {
    if (Prog().frmPass.Exists())
        return;  // already asking, or on its way out: a second loop on it would never end
    Api().KeepAbove(hWnd(), false);
    Prog().frmPass().ShowModal(*this);
}

void FrmTrap::cmdExit_Click() { ExitRequest(); }

void FrmTrap::ExitRequest() {
    if (Closing() || Prog().frmPass.Exists()) return;
    if (!Lock().IsTrapped()) {
        StartClosing();
        SlideRightAndUnload(Prog(), *this);
        return;
    }
    Api().KeepAbove(hWnd(), false);
    Prog().frmPass().ShowModal(*this);
    // Cancelled, or the session ended meanwhile.
    if (Lock().Mode() != LockMode::Free || Closing()) return;
    StartClosing();
    SlideLeftAndUnload(Prog(), *this);
}

void FrmTrap::ShowLockState() {
    const bool free = !Lock().IsTrapped();
    cmdTrap.SetEnabled(free && Lock().HasPassword() && Api().CanHoldInput());
    cmdFree.SetEnabled(!free);
    cmdHide.SetEnabled(free);
    chkLoadWithWin.SetEnabled(free);
    optHide.SetEnabled(free);
    optTrapOnStart.SetEnabled(free);
    ShowWindowMenus(WindowState() == kWindowStateMinimized);
}

// However the program ends, the trap ends with it: the pointer and the
// system keys are given back and the icon goes.
void FrmTrap::Form_Unload(int&) {
    Lock().End();
    Api().FreePointer();
    ReleaseTrapHotKey();
    Api().AllowTaskSwitching(true);
    Api().GuardKeyboard(false);
    Api().RemoveTrayIcon(Prog().trayIcon);
}

void FrmTrap::cmdChangePassword_Click() {
    Api().KeepAbove(hWnd(), false);
    Prog().frmChangePass().ShowModal(*this);
}

}  // namespace kestrune
