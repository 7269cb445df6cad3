// The form runtime's native face on the simulated screen: each form's window,
// its place, focus and state, the popup menu and message boxes. Timers,
// posted work and the scripted user's actions go on its clock (sim_clock.h).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/form_host.h"
#include "forms/runtime.h"
#include "forms/twips.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_screen.h"
#include "platform/system_events.h"

namespace kestrune::sim {

struct PopupShown {
    std::vector<std::string> items;  // names of the visible items, separators included
    std::string defaultItem;
};

class SimHost : public FormHost {
public:
    // The fixed dialog frame around every form's client area.
    static constexpr int kFramePixels = 3;

    explicit SimHost(SimScreen& screen);

    // FormHost.
    void Attach(Runtime& runtime) override { runtime_ = &runtime; }
    WindowHandle CreateFormWindow(Form& form) override;
    void DestroyFormWindow(Form& form) override;
    void ShowFormWindow(Form& form, Form* owner) override;
    void HideFormWindow(Form& form) override;
    void RefreshFormWindow(Form&) override {}
    void EnableFormWindow(Form& form, bool enabled) override;
    void ControlChanged(Form&, Control&, ControlProperty) override {}
    void SetFocusTo(Form& form, Control& control) override;
    float FormTop(Form& form) override;
    float FormLeft(Form& form) override;
    void MoveForm(Form& form, float leftTwips, float topTwips) override;
    int FormWindowState(Form& form) override;
    void SetFormWindowState(Form& form, int state) override;
    IconHandle AppIcon() override { return kAppIcon; }
    float TwipsPerPixelX() override { return TwipsPerPixel(dpi_); }
    long long NowMs() override { return clock_.Now(); }
    void StartTimer(Form& form, Control& timer) override;
    void StopTimer(Form&, Control& timer) override { clock_.StopTimer(timer); }
    std::string TrackPopupMenu(Form& form, const std::string& menuName,
                               const std::string& defaultItem) override;
    void PumpPending() override;
    void RunUntil(const std::function<bool()>& done) override { clock_.RunUntil(done); }
    void Post(std::function<void()> work) override { clock_.Post(std::move(work)); }
    void MessageBox(const std::string& text, const std::string& title) override;
    std::string ExePath() override { return exePath_; }

    // The system's dots per inch (96 unless told); set before the program starts.
    void SetDpi(int dpi) { dpi_ = dpi; }
    // Screen positions are in twips at the system's scale.
    int Pixels(float twips) const { return TwipsToPixels(twips, dpi_); }
    // A window's controls are laid out at the scale of the window.
    int PixelsIn(const SimWindow& window, float twips) const {
        return TwipsToPixels(twips, DpiOf(window));
    }
    // The tray icon of a form's window was used, as the shell reports it
    // (also when another program makes it up).
    void TrayIconClicked(WindowHandle handle, TrayClick click);

    // The clock and the script.
    long long Now() const { return clock_.Now(); }
    void At(long long timeMs, std::function<void()> action) {
        clock_.At(timeMs, std::move(action));
    }
    void After(long long delayMs, std::function<void()> action) {
        clock_.After(delayMs, std::move(action));
    }
    // Runs the action a person's moment after the named form is next shown.
    void WhenShown(const std::string& formName, std::function<void()> action);
    // Delivers everything that falls due in the next ms milliseconds.
    void RunFor(long long ms) { clock_.RunFor(ms); }

    // What the system tells the program outside its forms' events, delivered
    // through the runtime as the Windows layer delivers it: here the displays
    // changing (WM_DISPLAYCHANGE).
    void Attach(SystemEvents& events) { events_ = &events; }

    // What the system sends. A quit (WM_QUIT posted from outside, to the
    // program's thread) reaches the runtime as a close request, as the
    // Windows layer's loops hand it on.
    void PostQuit() {
        Post([this] { runtime_->QuitRequested(); });
    }
    bool QueryEndSession() { return runtime_->SessionEndQueried(); }
    void EndSession(bool ending) { runtime_->SessionEnded(ending); }

    // What a person sees.
    Form* FormAt(WindowHandle handle) const;
    Form* FormNamed(const std::string& name) const;
    std::string FocusedControl(Form& form) const;
    const std::vector<std::string>& MessageBoxes() const { return messageBoxes_; }
    const std::optional<PopupShown>& LastPopup() const { return lastPopup_; }
    void ChooseFromNextPopup(const std::string& item) { popupChoice_ = item; }
    // The next popup menu fails, as when the system is out of menu resources.
    void FailNextPopup() { failNextPopup_ = true; }
    bool TimerRunning(const Form& form, const std::string& timerName) const {
        return clock_.TimerRunning(form, timerName);
    }
    int PumpCount() const { return pumps_; }
    // When the foreground window last changed, which drops any clip.
    long long ForegroundChangedAt() const { return foregroundChangedAt_; }

    void SetExePath(const std::string& path) { exePath_ = path; }

private:
    static constexpr IconHandle kAppIcon = 0x2001;
    static constexpr long long kReactionMs = 50;

    // All the host keeps of a form, made with its window and erased with it
    // in one piece: nothing of an unloaded form's window reaches the next
    // one, and what is asked of a form without a window goes nowhere, as on Windows.
    struct FormRecord {
        WindowHandle handle = 0;
        float leftTwips = 0.0f, topTwips = 0.0f;
        int windowState = kWindowStateNormal;
        Rect restoredRect;  // while minimized
        std::string focus;  // the focused control's name
        bool placed = false;
    };

    FormRecord* RecordOf(const Form& form);
    const FormRecord* RecordOf(const Form& form) const;
    WindowHandle HandleOf(const Form& form) const;
    int DpiOf(const SimWindow& window) const { return window.dpi != 0 ? window.dpi : dpi_; }
    Rect OuterRect(const FormDesign& design, int left, int top, int dpi) const;
    // A window whose monitor has another scale gets WM_DPICHANGED and is laid
    // out again at that scale, its top-left corner where it was.
    void FollowMonitorScale(WindowHandle handle);
    void OnActivated(WindowHandle handle);
    Form* ModalFormOf(const Form& owner) const;
    void Place(Form& form, Form* owner);
    void MoveForegroundAwayFrom(WindowHandle handle);

    SimScreen* screen_;
    Runtime* runtime_ = nullptr;
    SimClock clock_{[this](Form& form, Control& timer) {
        if (runtime_) runtime_->TimerTicked(form, timer);
    }};
    std::map<std::string, std::vector<std::function<void()>>> whenShown_;
    std::map<const Form*, FormRecord> forms_;  // the forms that have a window
    int dpi_ = 96;
    std::vector<std::string> messageBoxes_;
    std::optional<PopupShown> lastPopup_;
    std::optional<std::string> popupChoice_;
    bool failNextPopup_ = false;
    std::string exePath_ = "C:\\Program Files\\Kestrune\\kestrune.exe";
    int pumps_ = 0;
    long long foregroundChangedAt_ = 0;
    bool foregroundOurs_ = false;
    SystemEvents* events_ = nullptr;
};

}  // namespace kestrune::sim
