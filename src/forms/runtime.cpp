// The form runtime: loading and unloading forms, delivering one event at a
// time, and what happens to an error that no handler caught.
#include "forms/runtime.h"

#include <algorithm>
#include <exception>

#include "forms/runtime_error.h"

namespace kestrune {

namespace {

void ForEachTimer(Form& form, const std::function<void(Control&)>& action) {
    for (auto& control : form.Controls())
        if (control->Kind() == ControlKind::Timer) action(*control);
}

}  // namespace

Runtime::Runtime(FormHost& host, Desktop& desktop, SettingsStore& settings,
                 AutostartEntry& autostart, Guardian& guardian)
    : host_(&host),
      desktop_(&desktop),
      settings_(&settings),
      autostart_(&autostart),
      guardian_(&guardian) {
    host_->Attach(*this);
}

void Runtime::Load(Form& form) {
    if (form.Loaded() || ending_) return;
    form.MarkLoaded(host_->CreateFormWindow(form));
    loaded_.push_back(&form);
    ForEachTimer(form, [&](Control& timer) {
        if (timer.Enabled() && timer.Interval() > 0) host_->StartTimer(form, timer);
    });
    form.Form_Load();
}

bool Runtime::Unload(Form& form, int unloadMode) {
    if (!form.Loaded()) return true;
    if (form.Unloading()) return true;  // already on its way out
    int cancel = 0;
    form.MarkUnloading(true);
    form.Form_QueryUnload(cancel, unloadMode);
    if (cancel == 0 && form.Loaded()) form.Form_Unload(cancel);
    if (cancel != 0 || !form.Loaded()) {
        form.MarkUnloading(false);
        return cancel == 0;
    }
    ForEachTimer(form, [&](Control& timer) { host_->StopTimer(form, timer); });
    // The owner of a modal form must be usable again before the form goes,
    // or the platform hands the activation to another program.
    if (Form* owner = form.ModalOwner(); owner && owner->Loaded())
        host_->EnableFormWindow(*owner, true);
    host_->DestroyFormWindow(form);
    form.MarkUnloaded();
    form.MarkUnloading(false);
    ForgetLoaded(form);
    return true;
}

void Runtime::ForgetLoaded(Form& form) {
    loaded_.erase(std::remove(loaded_.begin(), loaded_.end(), &form), loaded_.end());
}

void Runtime::Show(Form& form) {
    Load(form);
    if (!form.Loaded()) return;
    // Marked first: showing activates the form, and its events see it shown.
    form.MarkVisible(true);
    host_->ShowFormWindow(form, nullptr);
}

void Runtime::ShowModal(Form& form, Form& owner) {
    Load(form);
    if (!form.Loaded()) return;
    form.MarkModalOwner(&owner);
    host_->EnableFormWindow(owner, false);
    form.MarkVisible(true);
    host_->ShowFormWindow(form, &owner);
    host_->RunUntil([&form] { return !form.Loaded(); });
}

void Runtime::Hide(Form& form) {
    Load(form);
    form.MarkVisible(false);
    host_->HideFormWindow(form);
}

void Runtime::Retire(std::unique_ptr<Form> form) {
    if (handlerDepth_ == 0) return;  // nothing can be using it: let it go now
    retired_.push_back(std::move(form));
}

void Runtime::Run() {
    host_->RunUntil([this] { return loaded_.empty(); });
    if (!loaded_.empty()) Deliver([this] { EndAll(kUnloadFromCode); });
}

void Runtime::EndAll(int unloadMode) {
    ending_ = true;
    while (!loaded_.empty()) {
        Form& form = *loaded_.front();
        try {
            Unload(form, unloadMode);
        } catch (const std::exception&) {
        }
        if (!form.Loaded()) continue;
        host_->DestroyFormWindow(form);
        form.MarkUnloaded();
        ForgetLoaded(form);
    }
}

void Runtime::SessionEnded(bool ending) {
    if (!ending) return;
    sessionEnding_ = true;
    Deliver([this] { EndAll(kUnloadFromSessionEnd); });
}

void Runtime::DoEvents() { host_->PumpPending(); }

void Runtime::MsgBox(const std::string& text) { host_->MessageBox(text, kAppTitle); }

void Runtime::Post(std::function<void()> work) {
    host_->Post([this, work = std::move(work)] { Deliver(work); });
}

std::string Runtime::GetSetting(const std::string& key, const std::string& defaultValue) {
    const StoredValue stored = settings_->Read(key);
    return stored.kind == StoredValue::Kind::Text ? stored.text : defaultValue;
}

void Runtime::SaveSetting(const std::string& key, const std::string& value) {
    if (!settings_->Write(key, value))
        throw RuntimeError(kErrInvalidProcedureCall, "The setting " + key + " could not be saved");
}

void Runtime::Deliver(const std::function<void()>& handler) {
    ++handlerDepth_;
    // The work after each event runs also when the handler failed: it is
    // what puts right whatever the handler left half done.
    if (RunGuarded(handler) && afterEachEvent_) RunGuarded(afterEachEvent_);
    if (--handlerDepth_ == 0) retired_.clear();
}

bool Runtime::RunGuarded(const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const std::exception& error) {
        if (faultPolicy_ && faultPolicy_(error.what())) return true;
        // Nothing may go on: report it and end. The unload handlers still run.
        host_->MessageBox(error.what(), kAppTitle);
        EndAll(kUnloadFromCode);
        return false;
    }
}

void Runtime::QuitRequested() {
    Deliver([this] {
        if (quitHandler_)
            quitHandler_();
        else
            EndAll(kUnloadFromCode);
    });
}

void Runtime::UserClicked(Form& form, Control& control) {
    Deliver([&] {
        if (!form.Loaded() || !control.Enabled()) return;
        if (control.Kind() == ControlKind::OptionButton) control.SetValue(1);
        if (control.Kind() == ControlKind::CheckBox) control.SetValue(control.Value() == 1 ? 0 : 1);
        form.RaiseClick(control);
    });
}

void Runtime::UserTyped(Form& form, Control& control, std::string_view text) {
    if (form.Loaded()) control.TakeTextFromUser(text);
}

void Runtime::TimerTicked(Form& form, Control& timer) {
    Deliver([&] {
        if (form.Loaded() && timer.Enabled()) form.RaiseTimer(timer);
    });
}

void Runtime::Activated(Form& form) {
    // A form on its way out takes no activation: its handler would start
    // again what the unload has just stopped.
    Deliver([&] {
        if (form.Loaded() && !form.Unloading()) form.Form_Activate();
    });
}

void Runtime::Resized(Form& form) {
    Deliver([&] {
        if (form.Loaded()) form.Form_Resize();
    });
}

void Runtime::CloseRequested(Form& form, int unloadMode) {
    Deliver([&] { Unload(form, unloadMode); });
}

void Runtime::WindowChanged() {
    Deliver([] {});
}

void Runtime::TrayIconClicked(Form& form, TrayClick click) {
    Deliver([&] {
        if (form.Loaded()) form.Form_TrayIconClick(click);
    });
}

void Runtime::HotKeyPressed(Form& form, int id) {
    Deliver([&] {
        if (form.Loaded()) form.Form_HotKey(id);
    });
}

}  // namespace kestrune
