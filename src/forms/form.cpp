// A form's controls made from its design, its events routed to its handlers,
// and its geometry passed on to the host.
#include "forms/form.h"

#include "forms/runtime.h"
#include "forms/runtime_error.h"

namespace kestrune {

// The controls are built here, in design order. A derived form's control members are initialized
// after this constructor returns, so their C(name) lookups find them.
Form::Form(Runtime& runtime, FormDesign design) : runtime_(&runtime), design_(std::move(design)) {
    for (const ControlDesign& control : design_.controls)
        controls_.push_back(std::make_unique<Control>(*this, control));
}

// A linear search by name that returns the first match. An unknown name raises
// kErrInvalidProcedureCall.
Control& Form::C(const std::string& name) {
    for (auto& control : controls_)
        if (control->Name() == name) return *control;
    throw RuntimeError(kErrInvalidProcedureCall, design_.name + " has no control " + name);
}

// 0 stands for no icon on a form designed without one.
IconHandle Form::Icon() const { return design_.hasIcon ? runtime_->Host().AppIcon() : 0; }
// const_cast is needed because the host's queries take a non-const Form.
int Form::WindowState() const { return runtime_->Host().FormWindowState(const_cast<Form&>(*this)); }
void Form::SetWindowState(int state) { runtime_->Host().SetFormWindowState(*this, state); }
float Form::Top() const { return runtime_->Host().FormTop(const_cast<Form&>(*this)); }
float Form::Left() const { return runtime_->Host().FormLeft(const_cast<Form&>(*this)); }
// The host moves only both coordinates at once, so the current Left is read back and kept; SetLeft
// does the same with Top.
void Form::SetTop(float twips) { runtime_->Host().MoveForm(*this, Left(), twips); }
void Form::SetLeft(float twips) { runtime_->Host().MoveForm(*this, twips, Top()); }
void Form::Move(float leftTwips, float topTwips) {
    runtime_->Host().MoveForm(*this, leftTwips, topTwips);
}

void Form::Show() { runtime_->Show(*this); }
void Form::ShowModal(Form& owner) { runtime_->ShowModal(*this, owner); }
void Form::Hide() { runtime_->Hide(*this); }
void Form::Refresh() { runtime_->Host().RefreshFormWindow(*this); }
void Form::SetFocusTo(Control& control) { runtime_->Host().SetFocusTo(*this, control); }

void Form::PopupMenu(const std::string& menuName, const std::string& defaultItem) {
    const std::string chosen = runtime_->Host().TrackPopupMenu(*this, menuName, defaultItem);
    // An empty answer means nothing was chosen. A chosen name is looked up with C and then raised
    // as that item's click.
    if (!chosen.empty()) RaiseClick(C(chosen));
}

// Handlers are keyed by control name. A control with no registered handler is ignored.
void Form::RaiseClick(Control& control) {
    auto handler = clickHandlers_.find(control.Name());
    if (handler != clickHandlers_.end()) handler->second();
}

void Form::RaiseTimer(Control& timer) {
    auto handler = timerHandlers_.find(timer.Name());
    if (handler != timerHandlers_.end()) handler->second();
}

void Form::OnClick(const Control& control, std::function<void()> handler) {
    // Registering again for the same name replaces the earlier handler.
    clickHandlers_[control.Name()] = std::move(handler);
}

void Form::OnTimer(const Control& timer, std::function<void()> handler) {
    timerHandlers_[timer.Name()] = std::move(handler);
}

void Form::ControlChanged(Control& control, ControlProperty property) {
    // Before the form is loaded there is no native window or timer to update, so only the
    // Control's own state changes.
    if (!loaded_) return;
    FormHost& host = runtime_->Host();
    if (control.Kind() == ControlKind::Timer) {
        host.StopTimer(*this, control);
        // Any change to a timer restarts it: it is stopped and then started again only when it is
        // enabled with a positive interval, so setting Interval to 0 leaves it stopped.
        if (control.Enabled() && control.Interval() > 0) host.StartTimer(*this, control);
        return;
    }
    host.ControlChanged(*this, control, property);
}

void Form::ClearOtherOptions(Control& selected) {
    // This walks every option button in the form's whole control list, whatever container holds
    // it, and sets each one except the selected one to 0.
    for (auto& control : controls_)
        if (control.get() != &selected && control->Kind() == ControlKind::OptionButton)
            control->SetValue(0);
}

}  // namespace kestrune
