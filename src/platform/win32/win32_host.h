// The forms on a real Windows desktop: one top-level window per form, native
// controls for its controls, Windows timers, the popup menu, and the message
// loop that reports what the user does to the runtime.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "forms/form_host.h"
#include "forms/runtime.h"
#include "platform/system_events.h"
#include "platform/win32/app_icons.h"
#include "platform/win32/dialog_font.h"
#include "platform/win32/foreground_clock.h"
#include "platform/win32/form_window.h"
#include "platform/win32/windows_api.h"

namespace kestrune {

class Win32Host : public FormHost {
public:
    // fontPoints: the controls' font size; only tests of the layout change it.
    explicit Win32Host(HINSTANCE instance, int fontPoints = DialogFonts::kDesignPoints);
    ~Win32Host() override;
    Win32Host(const Win32Host&) = delete;
    Win32Host& operator=(const Win32Host&) = delete;

    void Attach(Runtime& runtime) override;
    // What the system tells the program outside its forms' events, heard by
    // the program's window and delivered through the runtime.
    void Attach(SystemEvents& events) { events_ = &events; }

    WindowHandle CreateFormWindow(Form& form) override;
    void DestroyFormWindow(Form& form) override;
    void ShowFormWindow(Form& form, Form* owner) override;
    void HideFormWindow(Form& form) override;
    void RefreshFormWindow(Form& form) override;
    void EnableFormWindow(Form& form, bool enabled) override;
    void ControlChanged(Form& form, Control& control, ControlProperty property) override;
    void SetFocusTo(Form& form, Control& control) override;

    // form_placement.cpp
    float FormTop(Form& form) override;
    float FormLeft(Form& form) override;
    void MoveForm(Form& form, float leftTwips, float topTwips) override;
    int FormWindowState(Form& form) override;
    void SetFormWindowState(Form& form, int state) override;

    IconHandle AppIcon() override;
    long long NowMs() override;
    float TwipsPerPixelX() override;

    // form_timers.cpp
    void StartTimer(Form& form, Control& timer) override;
    void StopTimer(Form& form, Control& timer) override;

    std::string TrackPopupMenu(Form& form, const std::string& menuName,
                               const std::string& defaultItem) override;

    // message_loop.cpp
    void PumpPending() override;
    void RunUntil(const std::function<bool()>& done) override;
    void Post(std::function<void()> work) override;

    void MessageBox(const std::string& text, const std::string& title) override;
    std::string ExePath() override;

private:
    // Runs the front of posted_; one is posted for each piece of work.
    static constexpr UINT kRunPostedWork = WM_APP + 1;
    // Sent to a disabled form that was activated: activate its modal form (wParam).
    static constexpr UINT kPassActivationOn = WM_APP + 2;

    // Keeps the records of destroyed windows alive while any window
    // procedure or host call that may still be using them is running.
    class RecordsInUse {
    public:
        explicit RecordsInUse(Win32Host& host);
        ~RecordsInUse();
        RecordsInUse(const RecordsInUse&) = delete;
        RecordsInUse& operator=(const RecordsInUse&) = delete;

    private:
        Win32Host* host_;
    };

    // win32_host.cpp
    void RegisterWindowClasses();
    void CreateAppWindow();
    FormWindow* Find(const Form& form);
    HWND FormWindowOf(HWND anyWindow) const;
    void LayOut(FormWindow& window);
    void SetWindowIcons(HWND window);

    // form_placement.cpp
    void PlaceOnFirstShow(FormWindow& window, HWND owner);

    // form_messages.cpp
    static LRESULT CALLBACK FormWindowProc(HWND hwnd, UINT message, WPARAM wParam,
                                           LPARAM lParam) noexcept;
    static LRESULT CALLBACK AppWindowProc(HWND hwnd, UINT message, WPARAM wParam,
                                          LPARAM lParam) noexcept;
    LRESULT OnFormMessage(FormWindow& window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnAppMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommand(FormWindow& window, WPARAM wParam);
    void OnDpiChanged(FormWindow& window);

    // form_activation.cpp
    void OnActivate(FormWindow& window, WPARAM wParam);
    HWND ModalFormOf(HWND owner) const;
    void PassActivationOn(FormWindow& window, HWND modal);
    void RestoreFocus(FormWindow& window);
    void OnNextDialogControl(FormWindow& window, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultButtonId(FormWindow& window);

    // form_timers.cpp
    void OnTimer(FormWindow& window, UINT_PTR id);
    void KillTimersOf(FormWindow& window);
    void ArmTimer(FormWindow& window, UINT_PTR id, int intervalMs, bool firstTick);
    void ArmAllTimers();

    // message_loop.cpp
    void DeliverMessage(MSG& message);
    void RunNextPostedWork();
    // Posts a wake-up for posted work that has none waiting for it.
    void WakeForPostedWork();

    HINSTANCE instance_;
    Runtime* runtime_ = nullptr;
    AppIcons icons_;
    DialogFonts fonts_;
    // Hidden top-level owner of the forms: keeps those not meant for the
    // taskbar off it, receives posted work and the shell's broadcasts.
    HWND appWindow_ = nullptr;
    UINT taskbarCreatedMessage_ = 0;
    UINT anotherCopyMessage_ = 0;
    UINT endRequestMessage_ = 0;
    SystemEvents* events_ = nullptr;
    std::map<const Form*, std::unique_ptr<FormWindow>> windows_;
    std::vector<std::unique_ptr<FormWindow>> destroyed_;
    int recordUsers_ = 0;
    std::deque<std::function<void()>> posted_;
    std::size_t wakesPending_ = 0;  // kRunPostedWork messages posted and not yet taken
    bool sessionEndAsked_ = false;  // WM_QUERYENDSESSION said yes, and no end was called off
    ForegroundClock foreground_;
};

}  // namespace kestrune
