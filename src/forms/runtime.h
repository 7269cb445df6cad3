// The form runtime: loads, shows and unloads forms, delivers their events
// one at a time, and offers the services the handlers use (event pump,
// message box, per-user settings, the autostart entry, the guardian, the
// program's own file).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/form.h"
#include "forms/form_host.h"
#include "platform/autostart_entry.h"
#include "platform/desktop.h"
#include "platform/guardian.h"
#include "platform/settings_store.h"

namespace kestrune {

inline constexpr const char* kAppTitle = "Kestrune";

class Runtime {
public:
    Runtime(FormHost& host, Desktop& desktop, SettingsStore& settings, AutostartEntry& autostart,
            Guardian& guardian);

    FormHost& Host() { return *host_; }
    Desktop& Api() { return *desktop_; }
    SettingsStore& Settings() { return *settings_; }
    AutostartEntry& Autostart() { return *autostart_; }
    Guardian& Guard() { return *guardian_; }

    // Lifecycle.
    void Load(Form& form);
    // Returns false when Form_QueryUnload cancelled the unload.
    bool Unload(Form& form, int unloadMode = kUnloadFromCode);
    void Show(Form& form);
    void ShowModal(Form& form, Form& owner);
    void Hide(Form& form);
    // Keeps an unloaded form's object alive until no handler can be using it.
    void Retire(std::unique_ptr<Form> form);
    // Runs until the last form has been unloaded; when the event loop ends
    // first (the system's queue failed), unloads what is left.
    void Run();
    // Unloads every form, each through its unload handlers; a form that
    // fails or refuses is destroyed all the same. No form is created after it.
    void EndAll(int unloadMode);
    bool AnyFormLoaded() const { return !loaded_.empty(); }

    // Services.
    void DoEvents();
    void MsgBox(const std::string& text);
    void Post(std::function<void()> work);
    // The stored text, or defaultValue when there is none (missing, or of another type).
    std::string GetSetting(const std::string& key, const std::string& defaultValue);
    // Raises a RuntimeError when the value cannot be written.
    void SaveSetting(const std::string& key, const std::string& value);
    std::string ExePath() { return host_->ExePath(); }
    float TwipsPerPixelX() { return host_->TwipsPerPixelX(); }
    long long NowMs() { return host_->NowMs(); }

    // Events reported by the host. Each runs its handler to the end. An
    // error no handler catches is the fault policy's to handle: without one,
    // it is reported in a message box and ends the program.
    void UserClicked(Form& form, Control& control);
    void UserTyped(Form& form, Control& control, std::string_view text);
    void TimerTicked(Form& form, Control& timer);
    void Activated(Form& form);
    void Resized(Form& form);
    void CloseRequested(Form& form, int unloadMode);
    // The session asks whether it may end: always yes, and nothing changes yet.
    bool SessionEndQueried() { return true; }
    // The session ends (ending) or the end was cancelled (nothing happens).
    void SessionEnded(bool ending);
    // The session's end has reached the program: what ends now ends with it.
    bool SessionEnding() const { return sessionEnding_; }
    // The form's window was moved, shown or hidden, by the program or by
    // another one, or activated while it waits on a modal form. The form has
    // no handler for it; the work run after each event gets to see the change.
    void WindowChanged();
    // The form's notification-area icon was used.
    void TrayIconClicked(Form& form, TrayClick click);
    // A hotkey registered for the form's window was pressed.
    void HotKeyPressed(Form& form, int id);
    // A quit was posted to the program's thread (WM_QUIT), by the system or
    // by any other program: a request to close, answered by the quit
    // handler; without one the program ends.
    void QuitRequested();
    void Deliver(const std::function<void()>& handler);
    // Work to run after every event, once its handler is done, and also
    // after a handler that failed.
    void AfterEachEvent(std::function<void()> work) { afterEachEvent_ = std::move(work); }
    // Decides on an error no handler caught (its text): true to drop the
    // event and go on, false to report it and end the program.
    void OnFault(std::function<bool(const std::string&)> policy) {
        faultPolicy_ = std::move(policy);
    }
    void OnQuit(std::function<void()> handler) { quitHandler_ = std::move(handler); }

private:
    void ForgetLoaded(Form& form);
    // Runs work; false when it failed and the program is ending.
    bool RunGuarded(const std::function<void()>& work);

    FormHost* host_;
    Desktop* desktop_;
    SettingsStore* settings_;
    AutostartEntry* autostart_;
    Guardian* guardian_;
    std::vector<Form*> loaded_;
    std::vector<std::unique_ptr<Form>> retired_;
    int handlerDepth_ = 0;
    bool ending_ = false;
    bool sessionEnding_ = false;
    std::function<void()> afterEachEvent_;
    std::function<bool(const std::string&)> faultPolicy_;
    std::function<void()> quitHandler_;
};

// A form known by name: touching it creates and loads it when it does not
// exist, and after it was unloaded a later touch creates a fresh one.
template <class FormType>
class FormSlot {
public:
    FormSlot(Runtime& runtime, std::function<std::unique_ptr<FormType>()> make)
        : runtime_(&runtime), make_(std::move(make)) {}

    FormType& operator()() {
        if (!current_ || !current_->Loaded()) {
            if (current_) runtime_->Retire(std::move(current_));
            current_ = make_();
            runtime_->Load(*current_);
        }
        return *current_;
    }
    // True while the form exists, without creating it.
    bool Exists() const { return current_ && current_->Loaded(); }
    FormType* IfExists() const { return Exists() ? current_.get() : nullptr; }

private:
    Runtime* runtime_;
    std::function<std::unique_ptr<FormType>()> make_;
    std::unique_ptr<FormType> current_;
};

}  // namespace kestrune
