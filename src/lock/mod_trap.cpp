#include "lock/mod_trap.h"

namespace kestrune {

void SetOnTop(Desktop& desktop, WindowHandle window) {
    desktop.SetWindowPos(window, kHwndTopmost, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize);
}

void SetNotOnTop(Desktop& desktop, WindowHandle window) {
    desktop.SetWindowPos(window, kHwndNoTopmost, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize);
}

void SystemKeysOff(Desktop& desktop) {
    std::uint32_t zero = 0;
    desktop.SystemParametersInfoA(kSpiSetScreenSaverRunning, 1, &zero, 0);
    desktop.SetKeyboardGuard(true);
}

void SystemKeysOn(Desktop& desktop) {
    std::uint32_t zero = 0;
    desktop.SystemParametersInfoA(kSpiSetScreenSaverRunning, 0, &zero, 0);
    desktop.SetKeyboardGuard(false);
}

}  // namespace kestrune
