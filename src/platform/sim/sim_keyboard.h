// The keyboard on the simulated desk. Each key goes down and up as its own
// event; a low-level hook, while set, may hold either back or hand it to the
// program's own window itself. Windows acts on its task-switching chords
// itself: they take the foreground to another window (the one used last,
// the Start menu, Task Manager). Every other key event goes on to the window
// in the foreground when it is delivered.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/sim/sim_screen.h"

namespace kestrune::sim {

class SimKeyboard {
public:
    explicit SimKeyboard(SimScreen& screen) : screen_(&screen) {}

    // Presses a chord written as "Alt+Tab", "Ctrl+Shift+Esc", "Win+R", "Apps"
    // or a single key such as "A": each key down in turn, then up in reverse.
    // Returns whether the last key's press got past the hook to the system.
    bool Press(const std::string& chord);
    // One key, by the name a chord uses; each returns whether the event got
    // past the hook to the system.
    bool Down(const std::string& key);
    bool Up(const std::string& key);
    // Every chord whose last key's press got past the hook, in order, as a
    // hook installed earlier by another program sees them.
    const std::vector<std::string>& Seen() const { return seen_; }
    // The keys the person holds down.
    const std::set<std::string>& Held() const { return held_; }
    // Keys the system has down although no one holds them: every other
    // program sees them held until they are pressed again.
    std::vector<std::string> LeftDown() const;

private:
    bool Event(const std::string& key, bool down);
    // Whether key, with the modifiers held, is a registered hotkey; if so its holder got it.
    bool PressHotKey(const std::string& key);
    void SwitchToNextWindow();
    void OpenShellWindow(const std::string& name);

    SimScreen* screen_;
    std::vector<std::string> seen_;
    std::set<std::string> held_;
};

}  // namespace kestrune::sim
