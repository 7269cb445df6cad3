// The trap rights itself after every event. Clicks, activations, timer ticks
// and other programs can arrive in any order, also while a dialog slides away
// or unloads; whatever they did, while Trapped is "True" exactly one shown
// window of the program holds the pointer (the dialog that is up, else the
// main window) and the main window stays shown, normal and on the screen,
// since a clip on a window that is gone or off the screen holds nothing.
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
    if (keepingTrap_ || !TrapHolder()) return;
    keepingTrap_ = true;
    FrmTrap& main = *frmTrap.IfExists();
    KeepMainInView(main);
    ProgramForm* holder = TrapHolder();
    const auto hold = [&](ProgramForm* form, Control& timer) {
        if (form) timer.SetEnabled(form == holder);
    };
    hold(&main, main.tmrOnTop);
    if (FrmPass* prompt = frmPass.IfExists()) hold(prompt, prompt->tmrOnTop);
    if (FrmChangePass* dialog = frmChangePass.IfExists()) hold(dialog, dialog->tmrOnTop);
    // At once, not at the next tick: the event may have been an activation,
    // and every change of the foreground window drops the clip.
    holder->ConfineToSelf();
    keepingTrap_ = false;
}

void Program::KeepMainInView(FrmTrap& main) {
    if (main.WindowState() == kWindowStateMinimized) main.SetWindowState(kWindowStateNormal);
    if (!main.Visible() || !Api().IsWindowVisible(main.hWnd())) main.Show();
    main.ShowLockState();
    const Rect rect = Api().GetWindowRect(main.hWnd());
    const Rect placed = PlacedOnScreen(rect, Api().VirtualScreenRect());
    if (placed == rect) return;
    const float twipsPerPixel = runtime_->TwipsPerPixelX();
    runtime_->Host().MoveForm(main, static_cast<float>(placed.left) * twipsPerPixel,
                              static_cast<float>(placed.top) * twipsPerPixel);
}

}  // namespace kestrune
