// The trap keeper: everything that holds the trap, derived from the lock state
// after every event.
#include "program/trap_keeper.h"

#include "program/frm_change_pass.h"
#include "program/frm_pass.h"
#include "program/frm_trap.h"

namespace kestrune {

namespace {

constexpr const char* kFaultPrefix = "Something went wrong in Kestrune: ";
constexpr const char* kFaultSuffix =
    ". The mouse stays trapped; Free Mouse with your password frees it as always.";

// Up: shown and not on its way out.
bool IsUp(const ProgramForm* dialog) {
    return dialog && dialog->Visible() && !dialog->Unloading() && !dialog->Closing();
}

}  // namespace

ProgramForm* TrapKeeper::Holder() const {
    Program& program = *program_;
    FrmTrap* main = program.frmTrap.IfExists();
    if (!main || main->Unloading() || main->Closing() || !program.Lock.IsTrapped()) return nullptr;
    if (FrmPass* prompt = program.frmPass.IfExists(); IsUp(prompt)) return prompt;
    if (FrmChangePass* dialog = program.frmChangePass.IfExists(); IsUp(dialog)) return dialog;
    return main;
}

void TrapKeeper::KeepWhole() {
    if (keeping_) return;
    // Set for this run only, also when a call inside throws: the event is
    // dropped as a fault, and the next one is kept as ever.
    struct Keeping {
        bool& flag;
        explicit Keeping(bool& keeping) : flag(keeping) { flag = true; }
        ~Keeping() { flag = false; }
        Keeping(const Keeping&) = delete;
        Keeping& operator=(const Keeping&) = delete;
    } keeping{keeping_};
    FrmTrap* main = program_->frmTrap.IfExists();
    if (main && !main->Unloading()) main->ShowLockState();
    if (ProgramForm* holder = Holder()) {
        KeepSystemKeys(true);
        KeepMainInView(*program_->frmTrap.IfExists());
        if (holder != program_->frmTrap.IfExists()) KeepOnMonitor(*holder);
        HoldWith(holder);
        KeepInputOurs(*holder);
        // At once, not at the next tick: the event may have been an activation,
        // and every change of the foreground window drops the clip.
        holder->ConfineToSelf();
        holding_ = true;
    } else if (!program_->Lock.IsTrapped()) {
        if (HoldWith(nullptr) || holding_) program_->Api().FreePointer();
        holding_ = false;
        KeepSystemKeys(false);
        ForgetKeyboardGuard();
        faultTold_ = false;
    }
}

void TrapKeeper::KeepSystemKeys(bool off) {
    if (off == systemKeysOff_) return;
    systemKeysOff_ = off;
    Desktop& api = program_->Api();
    api.AllowTaskSwitching(!off);
    // Once free, every key reaches the system again.
    if (!off) api.GuardKeyboard(false);
}

bool TrapKeeper::Fault(const std::string& text) {
    if (!program_->Lock.IsTrapped()) return false;
    if (faultTold_) return true;
    faultTold_ = true;
    Runtime& runtime = program_->Rt();
    runtime.Post([&runtime, text] { runtime.MsgBox(kFaultPrefix + text + kFaultSuffix); });
    return true;
}

bool TrapKeeper::HoldWith(ProgramForm* holder) {
    bool stopped = false;
    const auto hold = [&](ProgramForm* form, Control& timer) {
        if (!form) return;
        stopped = stopped || (timer.Enabled() && form != holder);
        timer.SetEnabled(form == holder);
    };
    Program& program = *program_;
    if (FrmTrap* main = program.frmTrap.IfExists()) hold(main, main->tmrOnTop);
    if (FrmPass* prompt = program.frmPass.IfExists()) hold(prompt, prompt->tmrOnTop);
    if (FrmChangePass* dialog = program.frmChangePass.IfExists()) hold(dialog, dialog->tmrOnTop);
    return stopped;
}

void TrapKeeper::KeepMainInView(FrmTrap& main) {
    if (main.WindowState() == kWindowStateMinimized) main.SetWindowState(kWindowStateNormal);
    if (!main.Visible() || !program_->Api().IsShown(main.hWnd())) main.Show();
    main.ShowLockState();
    KeepOnMonitor(main);
}

// A window moved onto a monitor of another scale is laid out again at that
// scale before the move returns, larger or smaller, so it is placed once
// more at its new size; wholly on that monitor then, it keeps its scale.
void TrapKeeper::KeepOnMonitor(ProgramForm& form) {
    for (int pass = 0; pass < 2; ++pass) {
        const Rect rect = program_->Api().WindowRect(form.hWnd());
        const Rect placed = PlacedOnMonitor(rect, program_->Monitors());
        if (placed == rect) return;
        const float twipsPerPixel = program_->Rt().TwipsPerPixelX();
        form.Move(static_cast<float>(placed.left) * twipsPerPixel,
                  static_cast<float>(placed.top) * twipsPerPixel);
    }
}

}  // namespace kestrune
