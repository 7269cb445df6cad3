#include "platform/sim/sim_keyboard.h"

#include <set>
#include <sstream>

namespace kestrune::sim {

namespace {

struct Chord {
    std::set<std::string> modifiers;
    std::string key;

    bool With(const std::string& modifier) const { return modifiers.count(modifier) != 0; }
};

Chord Parse(const std::string& text) {
    Chord chord;
    std::istringstream parts(text);
    std::string part;
    while (std::getline(parts, part, '+')) {
        if (!chord.key.empty()) chord.modifiers.insert(chord.key);
        chord.key = part;
    }
    return chord;
}

enum class Effect { None, NextWindow, StartMenu, TaskManager, ContextMenu };

// What Windows itself does with the chord; None for keys it leaves to the
// foreground window.
Effect SystemEffect(const Chord& chord) {
    if (chord.key == "Win" || chord.With("Win")) return Effect::StartMenu;
    if (chord.key == "Apps") return Effect::ContextMenu;
    if (chord.key == "Tab" && chord.With("Alt")) return Effect::NextWindow;
    if (chord.key == "Esc" && chord.With("Ctrl") && chord.With("Shift")) return Effect::TaskManager;
    if (chord.key == "Esc" && chord.With("Ctrl")) return Effect::StartMenu;
    if (chord.key == "Esc" && chord.With("Alt")) return Effect::NextWindow;
    return Effect::None;
}

}  // namespace

bool SimKeyboard::Press(const std::string& text) {
    const Effect effect = SystemEffect(Parse(text));
    if (effect != Effect::None && screen_->KeyboardGuarded()) return false;
    seen_.push_back(text);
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
        case Effect::None:
            break;
    }
    return true;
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
