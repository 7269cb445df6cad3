// The desktop operations on the simulated screen.
#pragma once

#include "platform/desktop.h"
#include "platform/sim/sim_screen.h"

namespace kestrune::sim {

class SimDesktop : public Desktop {
public:
    explicit SimDesktop(SimScreen& screen) : screen_(&screen) {}

    bool CanHoldInput() override { return canHoldInput_; }
    // A desk like a Wayland session's, where no program holds the pointer.
    void RefuseInputHolds() { canHoldInput_ = false; }
    // Windows' words unless the desk is to speak as another system does.
    const Wording& Words() override { return *words_; }
    void UseWords(const Wording& words) { words_ = &words; }
    Rect WindowRect(WindowHandle window) override;
    Rect ClientRectOnScreen(WindowHandle window) override;
    MonitorList Monitors() override;
    bool IsShown(WindowHandle window) override;
    void HoldPointer(WindowHandle window, const Rect& rect) override;
    void FreePointer() override;
    void KeepAbove(WindowHandle window, bool above) override;
    void BringToFront(WindowHandle window) override;
    // As on Windows: the screen saver's flag (SystemKeysOff()).
    void AllowTaskSwitching(bool allowed) override;
    bool ForegroundIsOurs() override;
    bool GuardKeyboard(bool on) override;
    void ShowTrayIcon(const TrayIcon& icon) override;
    void RemoveTrayIcon(const TrayIcon& icon) override;
    bool HasNotificationArea() override { return hasNotificationArea_; }
    // A desk like stock GNOME's, with no notification area for the icon.
    void RemoveNotificationArea() { hasNotificationArea_ = false; }
    bool OffersHotKeys() override { return offersHotKeys_; }
    bool KnowsIdleTime() override { return knowsIdleTime_; }
    // A desk like a Wayland compositor's, with neither: a hotkey is refused
    // and nobody is ever idle.
    void OfferNoQuickTraps() { offersHotKeys_ = knowsIdleTime_ = false; }
    bool RegisterHotKey(WindowHandle window, int id, std::uint32_t modifiers,
                        std::uint32_t key) override;
    void UnregisterHotKey(WindowHandle window, int id) override;
    std::uint32_t MillisecondsSinceInput() override;

    // A call that fails deep inside the system: the next call of that kind
    // throws, once.
    enum class Call { None, Monitors, HoldPointer };
    void ThrowFromNext(Call call) { throwFrom_ = call; }

private:
    void ThrowIfAsked(Call call);

    SimScreen* screen_;
    bool canHoldInput_ = true;
    Call throwFrom_ = Call::None;
    bool hasNotificationArea_ = true;
    bool offersHotKeys_ = true;
    bool knowsIdleTime_ = true;
    const Wording* words_ = &kWindowsWording;
};

}  // namespace kestrune::sim
