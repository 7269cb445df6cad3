// The desktop calls the program makes, carried out by Windows itself.
#pragma once

#include "platform/desktop.h"
#include "platform/win32/cursor_clip.h"
#include "platform/win32/keyboard_guard.h"

namespace kestrune {

class Win32Desktop : public Desktop {
public:
    Rect GetWindowRect(WindowHandle window) override;
    Rect ClientRectOnScreen(WindowHandle window) override;
    MonitorList Monitors() override;
    bool IsWindowVisible(WindowHandle window) override;
    // Cheap to call on every timer tick: an unchanged clip is applied again
    // only every CursorClip::kRefreshMs. The keyboard guard's thread holds
    // the pointer in the same rectangle while the guard is on, so a change of
    // the foreground, which drops the clip, frees nothing meanwhile.
    void ClipCursor(const Rect& rect) override;
    void ReleaseCursorClip() override;
    void SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int cx, int cy,
                      std::uint32_t flags) override;
    void SetForegroundWindow(WindowHandle window) override;
    bool ForegroundIsOurs() override;
    bool CanHoldInput() override { return true; }
    const Wording& Words() override { return kWindowsWording; }
    void SystemParametersInfoA(std::uint32_t action, std::uint32_t uiParam, std::uint32_t* pvParam,
                               std::uint32_t winIni) override;
    // With the guard, other programs are kept from taking the foreground
    // (LockSetForegroundWindow), as far as Windows lets this program do that.
    bool SetKeyboardGuard(bool on) override;
    void Shell_NotifyIconA(std::uint32_t message, const NotifyIconData& data) override;
    bool HasNotificationArea() override { return true; }  // every Windows desktop has one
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
