// A control's properties, and passing each change on to its form.
#include "forms/control.h"

#include "forms/ansi_text.h"
#include "forms/form.h"
#include "forms/runtime_error.h"

namespace kestrune {

// holdsSecret_ is fixed here by whether the design has a password character, and it decides for
// good whether the text lives in text_ or secret_.
Control::Control(Form& owner, ControlDesign design)
    : owner_(&owner),
      design_(std::move(design)),
      enabled_(design_.enabled),
      visible_(design_.visible),
      holdsSecret_(design_.passwordChar != 0),
      value_(design_.value),
      interval_(design_.interval) {
    // The design's caption becomes the starting text through Store, so a password box keeps it in
    // its SecretText.
    Store(design_.caption);
}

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

void Control::SetText(std::string_view text) {
    // Text from code is cut to maxLength first, so a 40-character string in a box limited to 32
    // keeps 32; TakeTextFromUser instead keeps input whole.
    if (design_.maxLength > 0) text = text.substr(0, static_cast<size_t>(design_.maxLength));
    if (Text() == text) return;
    Store(text);
    Changed(ControlProperty::Text);
}

void Control::WipeText() {
    if (Text().empty()) return;
    if (holdsSecret_)
        secret_.Wipe();
    else
        text_.clear();
    Changed(ControlProperty::Text);
}

void Control::LowerCaseText() {
    const bool changed = holdsSecret_ ? LowerCaseAnsiInPlace(secret_.Data(), secret_.Size())
                                      : LowerCaseAnsiInPlace(text_.data(), text_.size());
    if (changed) Changed(ControlProperty::Text);
}

void Control::TakeTextFromUser(std::string_view text) { Store(text); }

void Control::Store(std::string_view text) {
    if (holdsSecret_)
        secret_.Assign(text);
    else
        text_.assign(text);
}

void Control::SetValue(int value) {
    // Check boxes accept 0 to 2 and every other kind 0 or 1; anything outside these ranges throws
    // before the value changes.
    const int highest = design_.kind == ControlKind::CheckBox ? 2 : 1;
    if (value < 0 || value > highest)
        throw RuntimeError(kErrInvalidPropertyValue, "Invalid property value");
    if (value_ == value) return;
    value_ = value;
    Changed(ControlProperty::Value);
    // Selecting an option button asks the form to clear the others only after this button's own
    // change notice has gone out.
    if (design_.kind == ControlKind::OptionButton && value == 1) owner_->ClearOtherOptions(*this);
}

void Control::SetInterval(int interval) {
    if (interval < 0) throw RuntimeError(kErrInvalidPropertyValue, "Invalid property value");
    if (interval_ == interval) return;
    interval_ = interval;
    Changed(ControlProperty::Interval);
}

// Every property change goes through here to the owning form, which the control holds by pointer
// and never reseats.
void Control::Changed(ControlProperty property) { owner_->ControlChanged(*this, property); }

}  // namespace kestrune
