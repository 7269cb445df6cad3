// The keyboard on the simulated desk. Windows acts on its task-switching
// chords itself: they take the foreground to another window (the one used
// last, the Start menu, Task Manager) unless a low-level hook holds them back.
// Every other key goes on to the window in the foreground.
#pragma once

#include <string>
#include <vector>

#include "platform/sim/sim_screen.h"

namespace kestrune::sim {

class SimKeyboard {
public:
    explicit SimKeyboard(SimScreen& screen) : screen_(&screen) {}

    // Presses a chord written as "Alt+Tab", "Ctrl+Shift+Esc", "Win+R", "Apps"
    // or a single key such as "A"; returns whether it got past the hook.
    bool Press(const std::string& chord);
    // Every chord that got past the hook, in order, as a hook installed
    // earlier by another program sees them.
    const std::vector<std::string>& Seen() const { return seen_; }

private:
    void SwitchToNextWindow();
    void OpenShellWindow(const std::string& name);

    SimScreen* screen_;
    std::vector<std::string> seen_;
};

}  // namespace kestrune::sim
