// Start-up and shutdown of the main window: restoring the password and the
// options, and writing them all back at the end.
#include <exception>
#include <functional>

#include "dialogs/frm_change_pass.h"
#include "dialogs/frm_pass.h"
#include "lock/frm_trap.h"
#include "platform/conversions.h"
#include "protect/settings.h"
#include "protect/stored_password.h"

namespace kestrune {

namespace {

constexpr const char* kRunKeyPath = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kAutostartValueName = "Kestrune";
constexpr size_t kTrayTipSize = 64;

// A start-up step that fails is skipped and the next one runs.
void Step(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

}  // namespace

void FrmTrap::Form_Load() {
    Runtime& rt = Rt();
    Step([&] { Text1.SetText(rt.GetSetting(kSettingsApp, kSettingsSection, kSettingPassword, "")); });
    Step([&] { DecipherFromStorage(*this); });
    Step([&] { Lock().SetCurrentPassword(Text1.Text()); });
    Step([&] { Command2.SetEnabled(!Lock().CurrentPassword().empty()); });
    Step([&] { Lock().Trapped = kFalse; });
    Step([&] {
        Show();
        Refresh();
    });
    Step([&] {
        optTrapOnStart.SetValue(TextToBoolean(rt.GetSetting(kSettingsApp, kSettingsSection, kSettingTrapOnStart, kFalse)));
    });
    Step([&] {
        optHide.SetValue(TextToBoolean(rt.GetSetting(kSettingsApp, kSettingsSection, kSettingHideOnStart, kFalse)));
    });
    Step([&] {
        if (optTrapOnStart.Value() == 1)
            Command2_Click();
        else
            SetWindowState(optHide.Value() == 1 ? kWindowStateMinimized : kWindowStateNormal);
    });
    Step([&] { chkLoadWithWin.SetValue(TextToInteger(rt.GetSetting(kSettingsApp, kSettingsSection, kSettingLoadWithWin, "0"))); });
    Step([&] { tmrOnTop.SetEnabled(Lock().IsTrapped()); });
    Step([&] { FillTrayIconData(); });
    Step([&] { Api().Shell_NotifyIconA(kNimAdd, Prog().TrayIconData); });
}

void FrmTrap::FillTrayIconData() {
    NotifyIconData& data = Prog().TrayIconData;
    data.cbSize = kNotifyIconDataSize;
    data.hWnd = hWnd();
    data.uID = 1;
    data.uFlags = kNifMessage | kNifIcon | kNifTip;
    data.uCallbackMessage = kTrayIconCallbackMessage;
    data.hIcon = Icon();
    data.szTip = std::string("Kestrune") + '\0';
    data.szTip.resize(kTrayTipSize, ' ');
}

void FrmTrap::Form_QueryUnload(int& cancel, int unloadMode) {
    // While trapped, closing the window from outside (Alt+F4, another
    // program, the task manager) must not end the trap: it asks for the
    // password like Exit does. Closes made by the session still end the program.
    if (Lock().IsTrapped() && (unloadMode == kUnloadFromControlMenu || unloadMode == kUnloadFromTaskManager)) {
        cancel = 1;
        Program& program = Prog();
        Rt().Post([&program] {
            if (FrmTrap* main = program.frmTrap.IfExists(); main && !program.frmPass.Exists()) main->ExitRequest();
        });
        return;
    }
    try {
        RunShutdown();
    } catch (const std::exception&) {
        Rt().MsgBox("QueryUnload");
        // The dialogs go too, or the program would live on without a window or an icon.
        UnloadDialogs();
    }
}

void FrmTrap::UnloadDialogs() {
    if (FrmPass* prompt = Prog().frmPass.IfExists()) Rt().Unload(*prompt);
    if (FrmChangePass* dialog = Prog().frmChangePass.IfExists()) Rt().Unload(*dialog);
}

void FrmTrap::RunShutdown() {
    Runtime& rt = Rt();
    tmrOnTop.SetEnabled(false);
    Prog().frmPass().tmrOnTop.SetEnabled(false);
    Prog().frmChangePass().tmrOnTop.SetEnabled(false);
    StorePassword(rt, *this, Text1.Text());
    if (chkLoadWithWin.Value() == 1) {
        WriteAutostartEntry();
    } else {
        if (!regApi_) regApi_ = std::make_unique<CRegAPI>(Api());
        regApi_->Root = kHKeyCurrentUser;
        regApi_->KeyPrefix = "Software\\Microsoft\\Windows\\";
        regApi_->DeleteSetting("CurrentVersion", "Run", kAutostartValueName);
    }
    rt.SaveSetting(kSettingsApp, kSettingsSection, kSettingTrapOnStart, BooleanToText(optTrapOnStart.Value() == 1));
    rt.SaveSetting(kSettingsApp, kSettingsSection, kSettingHideOnStart, BooleanToText(optHide.Value() == 1));
    rt.SaveSetting(kSettingsApp, kSettingsSection, kSettingLoadWithWin, std::to_string(chkLoadWithWin.Value()));
    UnloadDialogs();
}

void FrmTrap::WriteAutostartEntry() {
    std::string folder = Rt().AppPath();
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    // The Run value is a command line: quoted, so a path with spaces names this program and no other.
    const std::string command = "\"" + folder + Rt().ExeName() + ".exe\"";
    WriteUserKeyValue(kRunKeyPath, kAutostartValueName, command, kRegSz);
}

void FrmTrap::WriteUserKeyValue(const std::string& keyPath, const std::string& valueName, const RegistryData& value,
                                std::uint32_t type) {
    KeyHandle key = 0;
    Api().RegOpenKeyExA(kHKeyCurrentUser, keyPath, 0, kKeyAccess0x3F, &key);
    RegWriteValue(Api(), key, valueName, type, value);
    Api().RegCloseKey(key);
}

}  // namespace kestrune
