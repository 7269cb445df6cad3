// The main window's tray icon and hiding: minimizing hides the window
// completely, and a double click on the icon or its menu brings it back.
#include <exception>

#include "program/frm_trap.h"

namespace kestrune {

namespace {

constexpr const char* kTrayFailedText =
    "The tray menu could not be shown. Please try again in a moment.";

}  // namespace

void FrmTrap::Form_TrayIconClick(TrayClick click) {
    try {
        switch (click) {
            case TrayClick::DoubleClick:
                ShowFromTray();
                break;
            case TrayClick::ContextMenu:
                if (mnuShow.Visible()) {
                    Api().BringToFront(hWnd());
                    PopupMenu("mnuFile", mnuShow.Name());
                } else {
                    PopupMenu("mnuFile", mnuHide.Name());
                }
                break;
            case TrayClick::Click:
                break;
        }
    } catch (const std::exception&) {
        Rt().MsgBox(kTrayFailedText);
    }
}

void FrmTrap::ShowFromTray() {
    SetWindowState(kWindowStateNormal);
    Api().BringToFront(hWnd());
    Show();
}

void FrmTrap::ShowWindowMenus(bool minimized) {
    mnuShow.SetVisible(minimized);
    mnuTrap.SetVisible(Api().CanHoldInput());
    mnuHide.SetVisible(!minimized && !Lock().IsTrapped());
    mnuOptions.SetVisible(!Lock().IsTrapped());
}

void FrmTrap::Form_Resize() {
    const bool minimized = WindowState() == kWindowStateMinimized;
    // Hidden, the window comes back through the icon; where the desktop has
    // no notification area for one, it stays minimized in the taskbar or dock.
    if (minimized && Api().HasNotificationArea()) Hide();
    ShowWindowMenus(minimized);
}

void FrmTrap::cmdHide_Click() {
    if (Lock().IsTrapped()) return;  // a trapped window is never hidden
    SetWindowState(kWindowStateMinimized);
    ShowWindowMenus(true);
}

void FrmTrap::mnuHide_Click() { cmdHide_Click(); }

void FrmTrap::mnuShow_Click() {
    ShowFromTray();
    ShowWindowMenus(false);
}

void FrmTrap::mnuTrap_Click() {
    // The owner wants the trap: an open dialog goes as if cancelled.
    CancelSettingsDialogs();
    mnuShow_Click();
    cmdTrap_Click();
}

void FrmTrap::mnuExit_Click() {
    mnuShow_Click();
    ExitRequest();
}

}  // namespace kestrune
