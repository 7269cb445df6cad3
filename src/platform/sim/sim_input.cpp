// Simulated input: the time of the last input, and hotkeys registered by
// windows.
#include "platform/sim/sim_input.h"

namespace kestrune::sim {

bool SimInput::RegisterHotKey(WindowHandle window, int id, const KeyChord& chord) {
    if (hotKeys_.contains(Key(chord))) return false;
    // Registering an id the window already uses fails on Windows too.
    for (const auto& [key, holder] : hotKeys_)
        if (holder.window == window && holder.id == id) return false;
    hotKeys_[Key(chord)] = Holder{window, id};
    return true;
}

void SimInput::UnregisterHotKey(WindowHandle window, int id) {
    std::erase_if(hotKeys_, [&](const auto& entry) {
        return entry.second.window == window && entry.second.id == id;
    });
}

void SimInput::ForgetWindow(WindowHandle window) {
    std::erase_if(hotKeys_, [&](const auto& entry) { return entry.second.window == window; });
}

bool SimInput::PressHotKey(const KeyChord& chord) {
    const auto found = hotKeys_.find(Key(chord));
    if (found == hotKeys_.end()) return false;
    if (hotKeyListener_) hotKeyListener_(found->second.window, found->second.id);
    return true;
}

}  // namespace kestrune::sim
