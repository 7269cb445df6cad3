// The main window: the commands, the start-up options and the tray popup
// menu.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "lock/key_chord.h"
#include "program/frm_trap_design.h"
#include "program/program_form.h"

namespace kestrune {

// Some settings could not be written at exit; what() names them for the owner.
class UnsavedSettings : public std::runtime_error {
public:
    explicit UnsavedSettings(const std::vector<std::string>& names);
};

class FrmTrap : public ProgramForm {
public:
    explicit FrmTrap(Program& program);

    KESTRUNE_FRM_TRAP_CONTROLS(KESTRUNE_CONTROL_MEMBER)

    // Start-up and shutdown.
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    // Tray icon and hiding.
    void Form_Unload(int& cancel) override;
    void Form_Resize() override;
    void Form_TrayIconClick(TrayClick click) override;
    void cmdHide_Click();
    void mnuShow_Click();
    void mnuHide_Click();
    void mnuTrap_Click();
    void mnuExit_Click();
    // Trapping.
    void cmdTrap_Click();
    void tmrOnTop_Timer();
    // Freeing and exiting.
    void cmdFree_Click();
    void cmdExit_Click();
    void ExitRequest();
    // Changing the password.
    void cmdChangePassword_Click();

    // Trapping without the mouse (frm_trap_quick.cpp).
    void Form_HotKey(int id) override;
    void tmrIdle_Timer();
    void mnuOptions_Click();
    // The hotkey that traps (none when off) and the idle minutes (0: off) in use.
    const std::optional<KeyChord>& TrapHotKey() const { return trapHotKey_; }
    int TrapAfterIdle() const { return trapAfterIdle_; }
    // Puts the Options dialog's choice in use. False, with the earlier
    // hotkey kept, when the system refuses the new hotkey.
    bool UseTrapOptions(const std::optional<KeyChord>& hotKey, int idleMinutes);
    // Holds the hotkey and runs the idle check while a password is set, and
    // only then; tells the owner once when the system refuses the hotkey.
    void ArmQuickTraps();

    // Enables what may be used in the lock state: Trap Mouse while free with
    // a password set, Free Mouse while trapped, and while trapped nothing
    // that hides the window or changes what the next start does.
    void ShowLockState();
    // Writes the password and the options as the shutdown does, and changes
    // nothing else; returns the names of those that could not be written.
    std::vector<std::string> SaveSettings();

private:
    void ShowFromTray();
    // Show while the window is hidden; Hide while it is shown and the pointer free.
    void ShowWindowMenus(bool minimized);
    void RunShutdown();
    void UnloadDialogs();
    void FillTrayIcon();

    void LoadTrapOptions();
    // Whether the hotkey or the idle time may trap now (they are armed only
    // while a password is set): the pointer is free and the program not ending.
    bool MayTrapUnasked();
    // Closes Options and Change Password as if cancelled, for a trap.
    void CancelSettingsDialogs();
    // ArmQuickTraps without a word; false when the system refused the hotkey.
    bool KeepQuickTraps();
    void ReleaseTrapHotKey();

    std::optional<KeyChord> trapHotKey_;
    int trapAfterIdle_ = 0;
    std::optional<KeyChord> registeredHotKey_;
    std::optional<KeyChord> refusalTold_;  // the refused hotkey the owner has been told of
    // The stored password was of the wrong kind or deciphered to text no one
    // can type: the program runs without one and leaves the stored value alone.
    bool storedPasswordUnreadable_ = false;
};

}  // namespace kestrune
