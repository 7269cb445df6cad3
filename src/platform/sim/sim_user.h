// The scripted person at the simulated desk: clicks with the pointer (which
// the clip rectangle may hold back), types, presses Enter and Esc, closes
// windows and uses the notification-area icon, as far as the screen lets them.
#pragma once

#include <string>

#include "forms/runtime.h"
#include "platform/sim/sim_host.h"
#include "platform/sim/sim_screen.h"

namespace kestrune::sim {

class SimUser {
public:
    SimUser(SimScreen& screen, SimHost& host, Runtime& runtime)
        : screen_(&screen), host_(&host), runtime_(&runtime) {}

    // Each returns whether the action reached the program.
    // Aims at the control and clicks it, unless the pointer cannot get there
    // or another window covers it.
    bool Click(const std::string& formName, const std::string& controlName);
    // Moves the pointer towards the point (the clip may hold it short) and
    // clicks wherever it is: the window the click lands on is activated (the
    // desktop when there is none) and the control under it, if any, takes the click.
    // Returns whether a control of the program took it.
    bool ClickAt(Point to);
    // Types text into the box, up to the box's limit, as a keyboard does.
    bool TypeInto(const std::string& formName, const std::string& controlName,
                  const std::string& text);
    // Another program sets the box's text (WM_SETTEXT): no limit holds it back.
    bool SetTextFromOutside(const std::string& formName, const std::string& controlName,
                            const std::string& text);
    bool PressEnter(const std::string& formName);
    bool PressEsc(const std::string& formName);
    // Moves the focus to the next control in tab order.
    bool PressTab(const std::string& formName);
    // Another program (or Alt+F4) asks the window to close.
    bool Close(const std::string& formName);
    // Moves the pointer to the icon and uses it.
    bool UseTrayIcon(TrayClick click);
    void MovePointer(Point to);

    // Where a control is on the screen, in pixels.
    Rect ScreenRectOf(const std::string& formName, const std::string& controlName) const;

private:
    Form* UsableForm(const std::string& formName) const;
    Rect ScreenRectOf(const SimWindow& window, const ControlDesign& design) const;
    Control* ControlAt(Form& form, Point at) const;
    bool PressButton(const std::string& formName, bool defaultButton);

    SimScreen* screen_;
    SimHost* host_;
    Runtime* runtime_;
};

}  // namespace kestrune::sim
