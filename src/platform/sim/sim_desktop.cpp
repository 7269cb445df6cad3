// The simulated desktop operations, over the simulated screen.
#include "platform/sim/sim_desktop.h"

#include <stdexcept>

namespace kestrune::sim {

// A handle the screen does not know gives an empty Rect rather than failing, and
// ClientRectOnScreen below does the same.
Rect SimDesktop::WindowRect(WindowHandle window) {
    const SimWindow* found = screen_->Find(window);
    return found ? found->rect : Rect{};
}

Rect SimDesktop::ClientRectOnScreen(WindowHandle window) {
    const SimWindow* found = screen_->Find(window);
    return found ? found->ClientRect() : Rect{};
}

// The armed failure is cleared before the throw, so ThrowFromNext(Call::Monitors) makes only the
// next Monitors call throw and later ones succeed; Call::None matches no caller, as each passes
// Monitors or HoldPointer.
void SimDesktop::ThrowIfAsked(Call call) {
    if (throwFrom_ != call) return;
    throwFrom_ = Call::None;
    throw std::runtime_error("the system failed inside a call");
}

MonitorList SimDesktop::Monitors() {
    ThrowIfAsked(Call::Monitors);
    return screen_->MeasureMonitors();
}

bool SimDesktop::IsShown(WindowHandle window) {
    const SimWindow* found = screen_->Find(window);
    return found && found->visible;
}

// As on Windows, the pointer guard holds the same rectangle as the clip.
void SimDesktop::HoldPointer(WindowHandle, const Rect& rect) {
    // The throw comes before the screen is touched, so a failed hold leaves neither clip nor guard
    // set.
    ThrowIfAsked(Call::HoldPointer);
    screen_->ClipPointer(rect);
    screen_->GuardPointer(rect);
}

// Undoes both halves HoldPointer sets, and has no ThrowIfAsked check, so freeing never throws.
void SimDesktop::FreePointer() {
    screen_->ReleaseClip();
    screen_->GuardPointer(std::nullopt);
}

void SimDesktop::KeepAbove(WindowHandle window, bool above) { screen_->SetTopmost(window, above); }

void SimDesktop::BringToFront(WindowHandle window) {
    // A handle not on the screen is ignored rather than made the foreground.
    if (screen_->Find(window)) screen_->SetForeground(window);
}

void SimDesktop::AllowTaskSwitching(bool allowed) { screen_->SetSystemKeysOff(!allowed); }

bool SimDesktop::ForegroundIsOurs() {
    // A foreground handle the screen cannot find counts as not ours.
    const SimWindow* foreground = screen_->Find(screen_->Foreground());
    return foreground && foreground->Ours();
}

bool SimDesktop::GuardKeyboard(bool on) { return screen_->SetKeyboardHook(on); }

void SimDesktop::ShowTrayIcon(const TrayIcon& icon) { screen_->AddTrayIcon(icon); }

void SimDesktop::RemoveTrayIcon(const TrayIcon& icon) { screen_->DeleteTrayIcon(icon); }

bool SimDesktop::RegisterHotKey(WindowHandle window, int id, std::uint32_t modifiers,
                                std::uint32_t key) {
    // Refused without touching the input when the desk offers no hotkeys or the window is unknown;
    // otherwise SimInput refuses a chord already taken or an id the window already uses.
    return offersHotKeys_ && screen_->Find(window) &&
           screen_->input.RegisterHotKey(window, id, KeyChord{modifiers, key});
}

void SimDesktop::UnregisterHotKey(WindowHandle window, int id) {
    screen_->input.UnregisterHotKey(window, id);
}

std::uint32_t SimDesktop::MillisecondsSinceInput() {
    // As where nobody tells the idle time: never idle.
    if (!knowsIdleTime_) return 0;
    // The input measures idle time on the clock the host hands it, so this grows only as simulated
    // time passes.
    return static_cast<std::uint32_t>(screen_->input.MillisecondsSinceInput());
}

}  // namespace kestrune::sim
