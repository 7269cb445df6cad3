// The scripted person at the simulated desk: clicks with the pointer (which
// the clip rectangle may hold back), types, presses Enter and Esc, closes
// windows and uses the notification-area icon, as far as the screen lets them.
#pragma once

#include <string>

#include "platform/runtime.h"
#include "platform/sim/sim_host.h"
#include "platform/sim/sim_screen.h"

namespace kestrune::sim {

class SimUser {
public:
    SimUser(SimScreen& screen, SimHost& host, Runtime& runtime)
        : screen_(&screen), host_(&host), runtime_(&runtime) {}

    // Each returns whether the action reached the program.
    bool Click(const std::string& formName, const std::string& controlName);
    bool TypeInto(const std::string& formName, const std::string& controlName, const std::string& text);
    bool PressEnter(const std::string& formName);
    bool PressEsc(const std::string& formName);
    // Another program (or Alt+F4) asks the window to close.
    bool Close(const std::string& formName);
    // Moves the pointer to the icon and sends its mouse message.
    bool UseTrayIcon(std::uint32_t mouseMessage);
    void MovePointer(Point to) { screen_->MovePointer(to); }

    // Where a control is on the screen, in pixels.
    Rect ScreenRectOf(const std::string& formName, const std::string& controlName) const;

private:
    Form* UsableForm(const std::string& formName) const;
    bool PressButton(const std::string& formName, bool defaultButton);

    SimScreen* screen_;
    SimHost* host_;
    Runtime* runtime_;
};

}  // namespace kestrune::sim
