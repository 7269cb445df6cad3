// A control's properties, and passing each change on to its form.
#include "forms/control.h"

#include "forms/ansi_text.h"
#include "forms/form.h"
#include "forms/runtime_error.h"

namespace kestrune {

Control::Control(Form& owner, ControlDesign design)
    : owner_(&owner),
      design_(std::move(design)),
      enabled_(design_.enabled),
      visible_(design_.visible),
      text_(design_.caption),
      value_(design_.value),
      interval_(design_.interval) {}

void Control::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Changed(ControlProperty::Enabled);
}

void Control::SetVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    Changed(ControlProperty::Visible);
}

void Control::SetText(const std::string& text) {
    std::string limited = text;
    if (design_.maxLength > 0 && limited.size() > static_cast<size_t>(design_.maxLength))
        limited.resize(static_cast<size_t>(design_.maxLength));
    if (text_ == limited) return;
    text_ = limited;
    Changed(ControlProperty::Text);
}

void Control::WipeText() {
    if (text_.empty()) return;
    kestrune::WipeText(text_);
    Changed(ControlProperty::Text);
}

void Control::TakeTextFromUser(const std::string& text) { text_ = text; }

void Control::SetValue(int value) {
    const int highest = design_.kind == ControlKind::CheckBox ? 2 : 1;
    if (value < 0 || value > highest)
        throw RuntimeError(kErrInvalidPropertyValue, "Invalid property value");
    if (value_ == value) return;
    value_ = value;
    Changed(ControlProperty::Value);
    if (design_.kind == ControlKind::OptionButton && value == 1) owner_->ClearOtherOptions(*this);
}

void Control::SetInterval(int interval) {
    if (interval < 0) throw RuntimeError(kErrInvalidPropertyValue, "Invalid property value");
    if (interval_ == interval) return;
    interval_ = interval;
    Changed(ControlProperty::Interval);
}

void Control::Changed(ControlProperty property) { owner_->ControlChanged(*this, property); }

}  // namespace kestrune
