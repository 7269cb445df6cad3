// While trapped, what the person types and clicks reaches only this
// program. The keyboard guard hands every key to this program's own window
// itself, so none reaches another program's window even in the moment that
// program takes the foreground; and the foreground comes back to the window
// that holds the pointer after every event: another program may take it by
// itself, or a click may land on one. The guard is set anew every few
// seconds and after the session comes back, since Windows drops a hook that
// once answered too slowly, and says nothing.
#include <string>

#include "program/frm_trap.h"
#include "program/program.h"
#include "program/trap_keeper.h"

namespace kestrune {

namespace {

constexpr long long kGuardRenewMs = 3000;

std::string GuardFailedText(const Wording& words) {
    return std::string("Kestrune cannot hold back the keyboard at the moment: ") +
           words.taskSwitchingKeys +
           " and other programs may still get what is typed. The pointer stays trapped, and "
           "Kestrune keeps trying.";
}

}  // namespace

void TrapKeeper::KeepInputOurs(ProgramForm& holder) {
    Program& program = *program_;
    Desktop& api = program.Api();
    Runtime& runtime = program.Rt();
    // The main window leaves the topmost band while a dialog is up, and
    // another program's window may come above it meanwhile: when the main
    // window takes over from a dialog on its way out, it comes back above
    // them at once, so a click where the pointer is held lands on it.
    FrmTrap* main = program.frmTrap.IfExists();
    if (holder.hWnd() != lastHolder_ && &holder == main) api.KeepAbove(main->hWnd(), true);
    lastHolder_ = holder.hWnd();
    if (!api.ForegroundIsOurs()) api.BringToFront(holder.hWnd());
    const long long now = runtime.NowMs();
    if (guardSetAt_ && now - *guardSetAt_ < kGuardRenewMs) return;
    guardSetAt_ = now;
    // Tried once more at once: a refusal may pass.
    if (api.GuardKeyboard(true) || api.GuardKeyboard(true) || guardFailureTold_) return;
    guardFailureTold_ = true;
    runtime.Post([&runtime, text = GuardFailedText(api.Words())] { runtime.MsgBox(text); });
}

void TrapKeeper::ForgetKeyboardGuard() {
    lastHolder_ = 0;
    guardSetAt_.reset();
    guardFailureTold_ = false;
}

}  // namespace kestrune
