// The topmost band and the screen-saver switch for the system keys.
#include "lock/mod_trap.h"

namespace kestrune {

// Changing the band must not activate the window: an activation arriving
// while a dialog closes would hand the pointer back to the dialog on its way out.
constexpr std::uint32_t kBandOnly = kSwpNoMove | kSwpNoSize | kSwpNoActivate;

void SetOnTop(Desktop& desktop, WindowHandle window) {
    desktop.SetWindowPos(window, kHwndTopmost, 0, 0, 0, 0, kBandOnly);
}

void SetNotOnTop(Desktop& desktop, WindowHandle window) {
    desktop.SetWindowPos(window, kHwndNoTopmost, 0, 0, 0, 0, kBandOnly);
}

void SystemKeysOff(Desktop& desktop) {
    std::uint32_t zero = 0;
    desktop.SystemParametersInfoA(kSpiSetScreenSaverRunning, 1, &zero, 0);
}

void SystemKeysOn(Desktop& desktop) {
    std::uint32_t zero = 0;
    desktop.SystemParametersInfoA(kSpiSetScreenSaverRunning, 0, &zero, 0);
    desktop.SetKeyboardGuard(false);
}

}  // namespace kestrune
