// Start-up and shutdown of the main window: restoring the password and the
// options, and writing them all back at the end.
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/ansi_text.h"
#include "forms/conversions.h"
#include "program/frm_change_pass.h"
#include "program/frm_options.h"
#include "program/frm_pass.h"
#include "program/frm_trap.h"
#include "protect/settings.h"
#include "protect/stored_password.h"

namespace kestrune {

namespace {

constexpr const char* kCloseFailedText =
    "Kestrune could not finish saving its settings as it closed; some may keep their earlier "
    "values.";
constexpr const char* kRestartedText =
    "Kestrune ended unexpectedly while the mouse was trapped, and has started again: the mouse "
    "stays trapped until your password frees it.";
constexpr const char* kUnreadablePasswordText =
    "The stored password cannot be read. Please set a new password with Change Password.";

std::string StartFailedText(const std::vector<std::string>& what) {
    std::string text = "Kestrune could not finish starting:";
    for (size_t i = 0; i < what.size(); ++i) text += (i == 0 ? " " : "; ") + what[i];
    return text + ". It runs on without them.";
}

}  // namespace

void FrmTrap::Form_Load() {
    Runtime& rt = Rt();
    // A step that fails is skipped and the next one runs; the owner is told
    // afterwards, once, what did not happen.
    std::vector<std::string> failed;
    const auto Step = [&failed](const std::string& what, const std::function<void()>& step) {
        try {
            step();
        } catch (const std::exception&) {
            failed.emplace_back(what);
        }
    };
    // Read first: setting the password below arms the hotkey and the idle check.
    Step("the hotkey and idle options could not be read", [&] { LoadTrapOptions(); });
    SecretText stored;
    Step("the stored password could not be read", [&] {
        const StoredValue value = rt.Settings().Read(kSettingPassword);
        storedPasswordUnreadable_ = value.kind == StoredValue::Kind::OtherType;
        stored.Assign(value.text);
    });
    Step("the stored password could not be read", [&] {
        SecretText plain = DecipherFromStorage(stored.View());
        // What this program stores is lower case; a stored password in any
        // other case is still the one the owner types, as the prompt lower-cases.
        LowerCaseAnsiInPlace(plain.Data(), plain.Size());
        if (!CanBeTyped(plain.View())) storedPasswordUnreadable_ = true;
        Lock().SetCurrentPassword(storedPasswordUnreadable_ ? "" : plain.View());
    });
    Step("its window could not be shown", [&] {
        Show();
        Refresh();
    });
    // A value no one could have chosen reads as off, without a word: the
    // exit writes a choosable one in its place.
    const auto optionOn = [&rt](const char* name) {
        try {
            return TextToBoolean(rt.GetSetting(name, BooleanToText(false)));
        } catch (const std::exception&) {
            return false;
        }
    };
    optTrapOnStart.SetValue(optionOn(kSettingTrapOnStart) ? 1 : 0);
    optHide.SetValue(optionOn(kSettingHideOnStart) ? 1 : 0);
    // A password no one can type would trap the owner for good. A copy
    // brought back after a crash traps all the same: the one that crashed
    // read the same settings, so it held the same password, or none when
    // it could not be read, which the empty entry frees.
    const bool restarted = Prog().StartedAfterCrash();
    const bool trapNow = restarted || (optTrapOnStart.Value() == 1 && !storedPasswordUnreadable_);
    // The trap itself is the lock's to set and cannot fail; what holds it
    // (the clip, the band, the keyboard guard) is put right after every event.
    Step("the window could not be shown as the options ask", [&] {
        if (trapNow)
            cmdTrap_Click();
        else
            SetWindowState(optHide.Value() == 1 ? kWindowStateMinimized : kWindowStateNormal);
    });
    // The autostart value itself says whether the program starts with Windows,
    // so an unreadable LoadWithWin setting can never remove it.
    Step(Api().Words().whetherStartsWithSession + std::string(" could not be read"), [&] {
        const AutostartEntry::State entry = rt.Autostart().Read().state;
        chkLoadWithWin.SetValue(entry == AutostartEntry::State::Present ? 1 : 0);
        if (entry == AutostartEntry::State::Unreadable)
            throw std::runtime_error("the autostart entry cannot be read");
    });
    Step("the tray icon could not be added", [&] {
        FillTrayIcon();
        Api().ShowTrayIcon(Prog().trayIcon);
    });
    if (restarted && Lock().IsTrapped()) rt.Post([&rt] { rt.MsgBox(kRestartedText); });
    if (storedPasswordUnreadable_) rt.Post([&rt] { rt.MsgBox(kUnreadablePasswordText); });
    if (!failed.empty()) {
        const std::string text = StartFailedText(failed);
        rt.Post([&rt, text] { rt.MsgBox(text); });
    }
}

void FrmTrap::FillTrayIcon() { Prog().trayIcon = TrayIcon{hWnd(), Icon(), "Kestrune"}; }

void FrmTrap::Form_QueryUnload(int& cancel, int unloadMode) {
    // While trapped, closing the window from outside (Alt+F4, another
    // program, the task manager) must not end the trap: it asks for the
    // password like Exit does. Closes made by the session still end the program.
    if (Lock().IsTrapped() &&
        (unloadMode == kUnloadFromControlMenu || unloadMode == kUnloadFromTaskManager)) {
        cancel = 1;
        Program& program = Prog();
        Rt().Post([&program] {
            if (FrmTrap* main = program.frmTrap.IfExists(); main && !program.frmPass.Exists())
                main->ExitRequest();
        });
        return;
    }
    try {
        RunShutdown();
    } catch (const UnsavedSettings& unsaved) {
        Rt().MsgBox(unsaved.what());
    } catch (const std::exception&) {
        Rt().MsgBox(kCloseFailedText);
        // The dialogs go too, or the program would live on without a window or an icon.
        UnloadDialogs();
    }
}

void FrmTrap::UnloadDialogs() {
    if (FrmPass* prompt = Prog().frmPass.IfExists()) Rt().Unload(*prompt);
    if (FrmChangePass* dialog = Prog().frmChangePass.IfExists()) Rt().Unload(*dialog);
    if (FrmOptions* options = Prog().frmOptions.IfExists()) Rt().Unload(*options);
}

void FrmTrap::RunShutdown() {
    tmrOnTop.SetEnabled(false);
    Prog().frmPass().tmrOnTop.SetEnabled(false);
    Prog().frmChangePass().tmrOnTop.SetEnabled(false);
    const std::vector<std::string> unsaved = SaveSettings();
    UnloadDialogs();
    if (!unsaved.empty()) throw UnsavedSettings(unsaved);
}

std::vector<std::string> FrmTrap::SaveSettings() {
    Runtime& rt = Rt();
    std::vector<std::string> unsaved;
    const auto save = [&](const char* name, const std::function<void()>& write) {
        try {
            write();
        } catch (const std::exception&) {
            unsaved.push_back(name);
        }
    };
    // A stored password that could not be read stays exactly as it was
    // until the owner sets a new one.
    if (!storedPasswordUnreadable_ || Lock().HasPassword())
        save(kSettingPassword, [&] { StorePassword(rt, Lock().CurrentPassword()); });
    AutostartEntry& autostart = rt.Autostart();
    const bool entryAsChosen =
        chkLoadWithWin.Value() == 1 ? autostart.Set(rt.ExePath()) : autostart.Remove();
    if (!entryAsChosen) unsaved.emplace_back(chkLoadWithWin.Text());
    struct Choice {
        const char* name;
        std::string value;
    };
    const Choice choices[] = {
        {kSettingTrapOnStart, BooleanToText(optTrapOnStart.Value() == 1)},
        {kSettingHideOnStart, BooleanToText(optHide.Value() == 1)},
        {kSettingLoadWithWin, std::to_string(chkLoadWithWin.Value())},
    };
    for (const Choice& choice : choices) {
        save(choice.name, [&] { rt.SaveSetting(choice.name, choice.value); });
    }
    return unsaved;
}

namespace {

std::string UnsavedSettingsText(const std::vector<std::string>& names) {
    std::string text = "These settings could not be saved and keep their earlier values:";
    for (size_t i = 0; i < names.size(); ++i) text += (i == 0 ? " " : ", ") + names[i];
    return text + ".";
}

}  // namespace

UnsavedSettings::UnsavedSettings(const std::vector<std::string>& names)
    : std::runtime_error(UnsavedSettingsText(names)) {}

}  // namespace kestrune
