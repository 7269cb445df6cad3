// Trapping without reaching for the mouse: a system-wide hotkey, and a trap
// that starts by itself when no one has touched the keyboard or the mouse
// for a while. Both trap exactly as Trap Mouse in the tray menu does.
#include <cstdint>
#include <exception>

#include "lock/quick_trap.h"
#include "program/frm_change_pass.h"
#include "program/frm_options.h"
#include "program/frm_pass.h"
#include "program/frm_trap.h"
#include "protect/settings.h"

namespace kestrune {

namespace {

constexpr int kTrapHotKeyId = 1;
constexpr std::uint32_t kMsPerMinute = 60 * 1000;

}  // namespace

void FrmTrap::LoadTrapOptions() {
    trapHotKey_ = HotKeyFromSetting(Rt().Settings().Read(kSettingTrapHotkey));
    trapAfterIdle_ = IdleMinutesFromSetting(Rt().Settings().Read(kSettingTrapAfterIdle));
}

bool FrmTrap::KeepQuickTraps() {
    const bool armed = Lock().HasPassword() && Api().CanHoldInput();
    tmrIdle.SetEnabled(armed && trapAfterIdle_ > 0 && Api().KnowsIdleTime());
    const std::optional<KeyChord> wanted =
        armed && Api().OffersHotKeys() ? trapHotKey_ : std::nullopt;
    if (wanted == registeredHotKey_) return true;
    ReleaseTrapHotKey();
    if (!wanted) return true;
    if (!Api().RegisterHotKey(hWnd(), kTrapHotKeyId, wanted->modifiers, wanted->key)) return false;
    registeredHotKey_ = wanted;
    return true;
}

void FrmTrap::ArmQuickTraps() {
    if (KeepQuickTraps() || refusalTold_ == trapHotKey_) return;
    refusalTold_ = trapHotKey_;
    Runtime& rt = Rt();
    const std::string text =
        "The hotkey " + KeyChordText(*trapHotKey_) +
        " is in use by another program, so it cannot trap the mouse. Kestrune runs on "
        "without it; you can choose another hotkey under Options in the tray menu.";
    rt.Post([&rt, text] { rt.MsgBox(text); });
}

void FrmTrap::ReleaseTrapHotKey() {
    if (registeredHotKey_) Api().UnregisterHotKey(hWnd(), kTrapHotKeyId);
    registeredHotKey_.reset();
}

bool FrmTrap::UseTrapOptions(const std::optional<KeyChord>& hotKey, int idleMinutes) {
    const std::optional<KeyChord> earlierHotKey = trapHotKey_;
    const int earlierIdle = trapAfterIdle_;
    trapHotKey_ = hotKey;
    trapAfterIdle_ = idleMinutes;
    if (KeepQuickTraps()) return true;
    trapHotKey_ = earlierHotKey;
    trapAfterIdle_ = earlierIdle;
    ArmQuickTraps();
    return false;
}

bool FrmTrap::MayTrapUnasked() { return !Closing() && Lock().Mode() == LockMode::Free; }

// An owner who left a dialog open and walked away is trapped all the same:
// the dialog goes first, as its Cancel would.
void FrmTrap::CancelSettingsDialogs() {
    if (FrmOptions* options = Prog().frmOptions.IfExists()) Rt().Unload(*options);
    if (FrmChangePass* dialog = Prog().frmChangePass.IfExists()) Rt().Unload(*dialog);
}

void FrmTrap::Form_HotKey(int id) {
    if (id == kTrapHotKeyId && MayTrapUnasked()) mnuTrap_Click();
}

void FrmTrap::tmrIdle_Timer() {
    const std::uint32_t limit = static_cast<std::uint32_t>(trapAfterIdle_) * kMsPerMinute;
    if (trapAfterIdle_ > 0 && Api().MillisecondsSinceInput() >= limit && MayTrapUnasked())
        mnuTrap_Click();
}

void FrmTrap::mnuOptions_Click() {
    if (Closing() || Lock().IsTrapped() || Prog().frmPass.Exists() ||
        Prog().frmChangePass.Exists() || Prog().frmOptions.Exists())
        return;
    Prog().frmOptions().ShowModal(*this);
}

}  // namespace kestrune
