// What the simulated system keeps about input beyond where it goes: the
// system-wide hotkeys windows have registered, and when the person last
// pressed a key or moved the mouse.
#pragma once

#include <functional>
#include <map>
#include <utility>

#include "lock/key_chord.h"
#include "platform/types.h"

namespace kestrune::sim {

class SimInput {
public:
    // Registers chord for the window; false when any window, of this program
    // or another, holds it already, as RegisterHotKey refuses it.
    bool RegisterHotKey(WindowHandle window, int id, const KeyChord& chord);
    void UnregisterHotKey(WindowHandle window, int id);
    // A destroyed window's hotkeys go with it.
    void ForgetWindow(WindowHandle window);
    // Told of a registered chord pressed: the holder's window and id.
    void OnHotKey(std::function<void(WindowHandle, int)> listener) {
        hotKeyListener_ = std::move(listener);
    }
    // The chord goes to its holder and to nothing else; false when no one holds it.
    bool PressHotKey(const KeyChord& chord);

    // The clock the times are read from (the host's virtual clock).
    void SetClock(std::function<long long()> now) { now_ = std::move(now); }
    // The person pressed a key, moved the mouse or clicked.
    void NoteInput() { lastInputAt_ = now_ ? now_() : 0; }
    long long MillisecondsSinceInput() const { return (now_ ? now_() : 0) - lastInputAt_; }

private:
    struct Holder {
        WindowHandle window = 0;
        int id = 0;
    };
    static std::pair<std::uint32_t, std::uint32_t> Key(const KeyChord& chord) {
        return {chord.modifiers, chord.key};
    }

    std::map<std::pair<std::uint32_t, std::uint32_t>, Holder> hotKeys_;
    std::function<void(WindowHandle, int)> hotKeyListener_;
    std::function<long long()> now_;
    long long lastInputAt_ = 0;
};

}  // namespace kestrune::sim
