// The simulated desktop operations, over the simulated screen.
#include "platform/sim/sim_desktop.h"

#include <stdexcept>

namespace kestrune::sim {

Rect SimDesktop::GetWindowRect(WindowHandle window) {
    const SimWindow* found = screen_->Find(window);
    return found ? found->rect : Rect{};
}

Rect SimDesktop::ClientRectOnScreen(WindowHandle window) {
    const SimWindow* found = screen_->Find(window);
    return found ? found->ClientRect() : Rect{};
}

void SimDesktop::ThrowIfAsked(Call call) {
    if (throwFrom_ != call) return;
    throwFrom_ = Call::None;
    throw std::runtime_error("the system failed inside a call");
}

MonitorList SimDesktop::Monitors() {
    ThrowIfAsked(Call::Monitors);
    return screen_->MeasureMonitors();
}

bool SimDesktop::IsWindowVisible(WindowHandle window) {
    const SimWindow* found = screen_->Find(window);
    return found && found->visible;
}

// As on Windows, the pointer guard holds the same rectangle as the clip.
void SimDesktop::ClipCursor(const Rect& rect) {
    ThrowIfAsked(Call::ClipCursor);
    screen_->ClipPointer(rect);
    screen_->GuardPointer(rect);
}

void SimDesktop::ReleaseCursorClip() {
    screen_->ReleaseClip();
    screen_->GuardPointer(std::nullopt);
}

void SimDesktop::SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int, int,
                              std::uint32_t flags) {
    if (insertAfter == kHwndTopmost) screen_->SetTopmost(window, true);
    if (insertAfter == kHwndNoTopmost) screen_->SetTopmost(window, false);
    if ((flags & kSwpNoMove) == 0) screen_->Move(window, x, y);
    // Without SWP_NOACTIVATE a shown window is activated too, on Windows as on Wine.
    const SimWindow* found = screen_->Find(window);
    if ((flags & kSwpNoActivate) == 0 && found && found->visible) screen_->SetForeground(window);
}

void SimDesktop::SetForegroundWindow(WindowHandle window) {
    if (screen_->Find(window)) screen_->SetForeground(window);
}

void SimDesktop::SystemParametersInfoA(std::uint32_t action, std::uint32_t uiParam, std::uint32_t*,
                                       std::uint32_t) {
    if (action != kSpiSetScreenSaverRunning) return;
    screen_->SetSystemKeysOff(uiParam != 0);
}

bool SimDesktop::ForegroundIsOurs() {
    const SimWindow* foreground = screen_->Find(screen_->Foreground());
    return foreground && foreground->Ours();
}

bool SimDesktop::SetKeyboardGuard(bool on) { return screen_->SetKeyboardHook(on); }

void SimDesktop::Shell_NotifyIconA(std::uint32_t message, const NotifyIconData& data) {
    if (message == kNimAdd) screen_->AddTrayIcon(data);
    if (message == kNimDelete) screen_->DeleteTrayIcon(data);
}

bool SimDesktop::RegisterHotKey(WindowHandle window, int id, std::uint32_t modifiers,
                                std::uint32_t key) {
    return screen_->Find(window) &&
           screen_->input.RegisterHotKey(window, id, KeyChord{modifiers, key});
}

void SimDesktop::UnregisterHotKey(WindowHandle window, int id) {
    screen_->input.UnregisterHotKey(window, id);
}

std::uint32_t SimDesktop::MillisecondsSinceInput() {
    return static_cast<std::uint32_t>(screen_->input.MillisecondsSinceInput());
}

}  // namespace kestrune::sim
