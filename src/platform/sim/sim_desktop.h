// The desktop operations on the simulated screen and registry.
#pragma once

#include "platform/desktop.h"
#include "platform/sim/sim_registry.h"
#include "platform/sim/sim_screen.h"

namespace kestrune::sim {

class SimDesktop : public Desktop {
public:
    SimDesktop(SimScreen& screen, SimRegistry& registry) : screen_(&screen), registry_(&registry) {}

    Rect GetWindowRect(WindowHandle window) override;
    Rect ClientRectOnScreen(WindowHandle window) override;
    MonitorList Monitors() override;
    bool IsWindowVisible(WindowHandle window) override;
    void ClipCursor(const Rect& rect) override;
    void ReleaseCursorClip() override;
    void SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int cx, int cy,
                      std::uint32_t flags) override;
    void SetForegroundWindow(WindowHandle window) override;
    void SystemParametersInfoA(std::uint32_t action, std::uint32_t uiParam, std::uint32_t* pvParam,
                               std::uint32_t winIni) override;
    bool ForegroundIsOurs() override;
    bool SetKeyboardGuard(bool on) override;
    void Shell_NotifyIconA(std::uint32_t message, const NotifyIconData& data) override;
    bool RegisterHotKey(WindowHandle window, int id, std::uint32_t modifiers,
                        std::uint32_t key) override;
    void UnregisterHotKey(WindowHandle window, int id) override;
    std::uint32_t MillisecondsSinceInput() override;

    long RegOpenKeyExA(KeyHandle root, const std::string& subKey, std::uint32_t options,
                       std::uint32_t access, KeyHandle* result) override;
    long RegCreateKeyExA(KeyHandle root, const std::string& subKey, std::uint32_t access,
                         KeyHandle* result) override;
    long RegSetValueExA(KeyHandle key, const std::string& valueName, std::uint32_t reserved,
                        std::uint32_t type, const std::uint8_t* data,
                        std::uint32_t length) override;
    long RegQueryValueExA(KeyHandle key, const std::string& valueName, std::uint32_t* type,
                          std::vector<std::uint8_t>* data) override;
    long RegDeleteValueA(KeyHandle key, const std::string& valueName) override;
    long RegCloseKey(KeyHandle key) override;

private:
    SimScreen* screen_;
    SimRegistry* registry_;
};

}  // namespace kestrune::sim
