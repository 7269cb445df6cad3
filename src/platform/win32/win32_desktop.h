// The desktop calls the program makes, carried out by Windows itself.
#pragma once

#include "platform/desktop.h"
#include "platform/win32/cursor_clip.h"
#include "platform/win32/keyboard_guard.h"

namespace kestrune {

class Win32Desktop : public Desktop {
public:
    Rect WindowRect(WindowHandle window) override;
    Rect ClientRectOnScreen(WindowHandle window) override;
    MonitorList Monitors() override;
    bool IsShown(WindowHandle window) override;
    // Cheap to call on every timer tick: an unchanged clip is applied again
    // only every CursorClip::kRefreshMs. The keyboard guard's thread holds
    // the pointer in the same rectangle while the guard is on, so a change of
    // the foreground, which drops the clip, frees nothing meanwhile.
    void HoldPointer(WindowHandle window, const Rect& rect) override;
    void FreePointer() override;
    void KeepAbove(WindowHandle window, bool above) override;
    void BringToFront(WindowHandle window) override;
    bool ForegroundIsOurs() override;
    bool CanHoldInput() override { return true; }
    const Wording& Words() override { return kWindowsWording; }
    // Tells the system a screen saver runs (SPI_SETSCREENSAVERRUNNING), which
    // only Windows 95 and 98 take as "no task switching"; on any Windows the
    // keyboard guard holds the keys back.
    void AllowTaskSwitching(bool allowed) override;
    // With the guard, other programs are kept from taking the foreground
    // (LockSetForegroundWindow), as far as Windows lets this program do that.
    bool GuardKeyboard(bool on) override;
    void ShowTrayIcon(const TrayIcon& icon) override;
    void RemoveTrayIcon(const TrayIcon& icon) override;
    bool HasNotificationArea() override { return true; }  // every Windows desktop has one
    bool OffersHotKeys() override { return true; }
    bool KnowsIdleTime() override { return true; }
    bool RegisterHotKey(WindowHandle window, int id, std::uint32_t modifiers,
                        std::uint32_t key) override;
    void UnregisterHotKey(WindowHandle window, int id) override;
    std::uint32_t MillisecondsSinceInput() override;

private:
    CursorClip clip_;
    // Gone with the desktop, so no way out of the program leaves the keys held back.
    KeyboardGuard keyboardGuard_{SetLowLevelKeyboardHook, SetLowLevelMouseHook};
};

}  // namespace kestrune
