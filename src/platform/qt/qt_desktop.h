// What every Linux face does the same way, through the Qt forms: where the
// program's windows lie and whether they are shown, as Qt knows it, the
// tray icon, and a Linux desktop's words. Each face adds the hold, the
// monitors, the hotkey and idle time in its own system's way.
#pragma once

#include "platform/desktop.h"

namespace kestrune {

class QtHost;

class QtDesktop : public Desktop {
public:
    explicit QtDesktop(QtHost& host) : host_(&host) {}

    const Wording& Words() override { return kLinuxWording; }
    Rect WindowRect(WindowHandle window) override;
    Rect ClientRectOnScreen(WindowHandle window) override;
    bool IsShown(WindowHandle window) override;
    void ShowTrayIcon(const TrayIcon& icon) override;
    void RemoveTrayIcon(const TrayIcon& icon) override;
    bool HasNotificationArea() override;

protected:
    QtHost* host_;
};

}  // namespace kestrune
