// The trap rights itself after every event. Clicks, activations, timer ticks
// and other programs can arrive in any order, also while a dialog slides away
// or unloads; whatever they did, while Trapped is "True" exactly one shown
// window of the program holds the pointer (the dialog that is up, else the
// main window) and the main window stays shown, normal and on the screen,
// since a clip on a window that is gone or off the screen holds nothing.
// Once the pointer is free no window holds it any more, and the last clip is
// let go: some platforms keep it after the window that set it has gone.
#include "dialogs/frm_change_pass.h"
#include "dialogs/frm_pass.h"
#include "lock/frm_trap.h"
#include "lock/on_screen.h"

namespace kestrune {

namespace {

// Up: shown and not on its way out.
bool IsUp(const ProgramForm* dialog) {
    return dialog && dialog->Visible() && !dialog->Unloading() && !dialog->Closing();
}

}  // namespace

ProgramForm* Program::TrapHolder() {
    FrmTrap* main = frmTrap.IfExists();
    if (!main || main->Unloading() || main->Closing() || !Lock.IsTrapped()) return nullptr;
    if (FrmPass* prompt = frmPass.IfExists(); IsUp(prompt)) return prompt;
    if (FrmChangePass* dialog = frmChangePass.IfExists(); IsUp(dialog)) return dialog;
    return main;
}

void Program::KeepTrapWhole() {
    if (keepingTrap_) return;
    keepingTrap_ = true;
    if (FrmTrap* main = frmTrap.IfExists(); main && TrapHolder()) {
        KeepMainInView(*main);
        ProgramForm* holder = TrapHolder();
        if (holder != main) KeepOnScreen(*holder);
        HoldWith(holder);
        KeepInputOurs(*holder);
        // At once, not at the next tick: the event may have been an activation,
        // and every change of the foreground window drops the clip.
        holder->ConfineToSelf();
        holding_ = true;
    } else if (!Lock.IsTrapped()) {
        if (HoldWith(nullptr) || holding_) Api().ReleaseCursorClip();
        holding_ = false;
        ForgetKeyboardGuard();
    }
    keepingTrap_ = false;
}

bool Program::HoldWith(ProgramForm* holder) {
    bool stopped = false;
    const auto hold = [&](ProgramForm* form, Control& timer) {
        if (!form) return;
        stopped = stopped || (timer.Enabled() && form != holder);
        timer.SetEnabled(form == holder);
    };
    if (FrmTrap* main = frmTrap.IfExists()) hold(main, main->tmrOnTop);
    if (FrmPass* prompt = frmPass.IfExists()) hold(prompt, prompt->tmrOnTop);
    if (FrmChangePass* dialog = frmChangePass.IfExists()) hold(dialog, dialog->tmrOnTop);
    return stopped;
}

void Program::KeepMainInView(FrmTrap& main) {
    if (main.WindowState() == kWindowStateMinimized) main.SetWindowState(kWindowStateNormal);
    if (!main.Visible() || !Api().IsWindowVisible(main.hWnd())) main.Show();
    main.ShowLockState();
    KeepOnScreen(main);
}

void Program::KeepOnScreen(ProgramForm& form) {
    const Rect rect = Api().GetWindowRect(form.hWnd());
    const Rect placed = PlacedOnScreen(rect, Api().VirtualScreenRect());
    if (placed == rect) return;
    const float twipsPerPixel = runtime_->TwipsPerPixelX();
    runtime_->Host().MoveForm(form, static_cast<float>(placed.left) * twipsPerPixel,
                              static_cast<float>(placed.top) * twipsPerPixel);
}

}  // namespace kestrune
