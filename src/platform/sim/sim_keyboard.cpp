// The simulated keyboard: keys down and up, through the keyboard guard's
// rule, to the program's own window, the foreground window or the system.
#include "platform/sim/sim_keyboard.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "lock/key_chord.h"

namespace kestrune::sim {

namespace {

std::vector<std::string> Split(const std::string& chord) {
    std::vector<std::string> keys;
    std::istringstream parts(chord);
    std::string part;
    while (std::getline(parts, part, '+')) keys.push_back(part);
    return keys;
}

// The virtual-key code of a key name: a letter or digit, or one of the named keys.
std::uint32_t VirtualKey(const std::string& name) {
    static const std::pair<const char*, std::uint32_t> kNamed[] = {
        {"Alt", kVkLMenu}, {"Ctrl", kVkLControl}, {"Shift", kVkLShift},
        {"Win", kVkLWin},  {"Tab", kVkTab},       {"Esc", kVkEscape},
        {"Apps", kVkApps}, {"Enter", 0x0D},       {"Space", 0x20},
    };
    for (const auto& [text, key] : kNamed)
        if (name == text) return key;
    // Letters, digits and the function keys, by the names the settings use.
    if (const std::optional<std::uint32_t> key = KeyCodeOf(name)) return *key;
    throw std::invalid_argument("no such key: " + name);
}

enum class Effect { None, NextWindow, StartMenu, TaskManager, ContextMenu };

// What Windows itself does when key goes down with the modifiers it has
// down; None for keys it leaves to the foreground window.
Effect SystemEffect(const std::string& key, const std::vector<std::uint32_t>& down) {
    const auto with = [&](std::uint32_t modifier) {
        return std::count(down.begin(), down.end(), modifier) != 0;
    };
    if (key == "Win" || with(kVkLWin)) return Effect::StartMenu;
    if (key == "Apps") return Effect::ContextMenu;
    if (key == "Tab" && with(kVkLMenu)) return Effect::NextWindow;
    if (key == "Esc" && with(kVkLControl) && with(kVkLShift)) return Effect::TaskManager;
    if (key == "Esc" && with(kVkLControl)) return Effect::StartMenu;
    if (key == "Esc" && with(kVkLMenu)) return Effect::NextWindow;
    return Effect::None;
}

}  // namespace

bool SimKeyboard::Press(const std::string& chord) {
    const std::vector<std::string> keys = Split(chord);
    bool last = false;
    for (const std::string& key : keys) last = Down(key);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) Up(*key);
    if (last) seen_.push_back(chord);
    return last;
}

bool SimKeyboard::Down(const std::string& key) { return Event(key, true); }

bool SimKeyboard::Up(const std::string& key) { return Event(key, false); }

bool SimKeyboard::Event(const std::string& key, bool down) {
    screen_->input.NoteInput();
    const std::uint32_t virtualKey = VirtualKey(key);
    if (down) {
        held_.insert(key);
    } else {
        held_.erase(key);
    }
    switch (screen_->HookRoute(virtualKey, down)) {
        case KeyRoute::Nowhere:
            return false;
        case KeyRoute::Ours:
            if (const WindowHandle focus = screen_->OurFocus())
                screen_->RecordInput(focus, key + (down ? " down" : " up"));
            return false;
        case KeyRoute::System:
            break;
    }
    screen_->KeyInFlight();
    const Effect effect = down ? SystemEffect(key, screen_->SystemKeysDown()) : Effect::None;
    screen_->SetSystemKeyDown(virtualKey, down);
    if (down && effect == Effect::None && PressHotKey(key)) return true;
    switch (effect) {
        case Effect::NextWindow:
            SwitchToNextWindow();
            break;
        case Effect::StartMenu:
            OpenShellWindow("Start");
            break;
        case Effect::TaskManager:
            OpenShellWindow("Task Manager");
            break;
        case Effect::ContextMenu:  // opens over the foreground window, which keeps the foreground
            break;
        case Effect::None:
            screen_->RecordInput(screen_->Foreground(), key + (down ? " down" : " up"));
            break;
    }
    return true;
}

// A registered hotkey goes to the window that holds it, not to the foreground.
bool SimKeyboard::PressHotKey(const std::string& key) {
    const std::optional<std::uint32_t> code = KeyCodeOf(key);
    if (!code) return false;
    KeyChord chord{0, *code};
    if (held_.count("Ctrl") != 0) chord.modifiers |= kModControl;
    if (held_.count("Alt") != 0) chord.modifiers |= kModAlt;
    if (held_.count("Shift") != 0) chord.modifiers |= kModShift;
    return screen_->input.PressHotKey(chord);
}

std::vector<std::string> SimKeyboard::LeftDown() const {
    std::vector<std::string> left;
    for (std::uint32_t virtualKey : screen_->SystemKeysDown()) {
        const bool held = std::any_of(held_.begin(), held_.end(), [&](const std::string& key) {
            return VirtualKey(key) == virtualKey;
        });
        if (!held) left.push_back(std::to_string(virtualKey));
    }
    return left;
}

// The front-most other window (the one used last, near enough) comes to the
// front and takes the foreground.
void SimKeyboard::SwitchToNextWindow() {
    for (WindowHandle handle : screen_->ZOrder()) {
        const SimWindow* window = screen_->Find(handle);
        if (handle == screen_->Foreground() || !window->visible || window->minimized) continue;
        screen_->BringToFront(handle);
        screen_->SetForeground(handle);
        return;
    }
}

void SimKeyboard::OpenShellWindow(const std::string& name) {
    const SimWindow* existing = screen_->FindByName(name);
    const WindowHandle shell =
        existing ? existing->handle : screen_->AddWindow(name, Rect{0, 0, 320, 480}, nullptr);
    screen_->SetVisible(shell, true);
    screen_->BringToFront(shell);
    screen_->SetForeground(shell);
}

}  // namespace kestrune::sim
