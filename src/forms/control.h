// A designed control of a form: its design (declared once, as data) and the
// properties the program reads and sets while it runs. Setting a property
// tells the owning form, which passes the change on to the native window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "forms/secret_text.h"

namespace kestrune {

class Form;

enum class ControlKind {
    Button,
    TextBox,
    CheckBox,
    OptionButton,
    Label,
    Frame,
    Picture,
    Timer,
    MenuItem
};

struct ControlDesign {
    ControlKind kind = ControlKind::Button;
    std::string name;
    std::string caption;                           // caption, or the text of a text box
    int left = 0, top = 0, width = 0, height = 0;  // twips, within the form's client area
    bool enabled = true;
    bool visible = true;
    int tabIndex = -1;       // -1: takes no focus
    bool isDefault = false;  // Enter clicks it
    bool isCancel = false;   // Esc clicks it
    char passwordChar = 0;
    int maxLength = 0;  // 0: no limit
    int interval = 0;   // timers, milliseconds
    int value = 0;      // check box 0/1/2, option button 0/1
    bool centered = false;
};

// Which property changed, so a native layer can update only that.
enum class ControlProperty { Enabled, Visible, Text, Value, Interval };

class Control {
public:
    Control(Form& owner, ControlDesign design);

    const ControlDesign& Design() const { return design_; }
    const std::string& Name() const { return design_.name; }
    ControlKind Kind() const { return design_.kind; }
    Form& Owner() const { return *owner_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // Caption of buttons, labels and menu items; text of text boxes.
    std::string_view Text() const {
        return holdsSecret_ ? secret_.View() : std::string_view(text_);
    }
    // The same, ending in a NUL, for the system calls that want one.
    const char* TextCStr() const { return holdsSecret_ ? secret_.CStr() : text_.c_str(); }
    void SetText(std::string_view text);
    int Value() const { return value_; }
    void SetValue(int value);
    int Interval() const { return interval_; }
    void SetInterval(int interval);

    // Empties the text, overwriting what it held first: for a box that held a password.
    void WipeText();
    // Replaces the text by its lower-case form, in place.
    void LowerCaseText();
    // A password box: its text is a SecretText, never copied into ordinary
    // memory.
    bool HoldsSecret() const { return holdsSecret_; }

    // Input from the native control: updates the property without echoing it
    // back. Kept whole even past the box's limit, which holds back typing
    // only: another program can set any text, and what reads the box must
    // see what is there, to refuse it rather than take a part of it.
    void TakeTextFromUser(std::string_view text);

private:
    void Changed(ControlProperty property);
    void Store(std::string_view text);

    Form* owner_;
    ControlDesign design_;
    bool enabled_;
    bool visible_;
    bool holdsSecret_;
    std::string text_;
    SecretText secret_;
    int value_;
    int interval_;
};

}  // namespace kestrune
