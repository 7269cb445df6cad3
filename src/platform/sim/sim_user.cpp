// The simulated person: clicks, typing and keys, where a person could reach.
#include "platform/sim/sim_user.h"

#include <algorithm>
#include <vector>

namespace kestrune::sim {

// Returns the form only when its window exists, carries a form, is shown, not minimized and
// enabled; otherwise null. Each action a person takes through the window therefore fails at this
// point for a hidden, minimized or disabled window.
Form* SimUser::UsableForm(const std::string& formName) const {
    const SimWindow* window = screen_->FindByName(formName);
    if (!window || !window->form || !window->visible || window->minimized || !window->enabled)
        return nullptr;
    return window->form;
}

// Design units become pixels through the host's scale for this window, offset by the window's
// screen corner plus the frame. A control at design left L lands at window.rect.left +
// kFramePixels + PixelsIn(L), and its right edge, which is exclusive, is that plus
// PixelsIn(width).
Rect SimUser::ScreenRectOf(const SimWindow& window, const ControlDesign& design) const {
    const int left = window.rect.left + SimHost::kFramePixels +
                     host_->PixelsIn(window, static_cast<float>(design.left));
    const int top = window.rect.top + SimHost::kFramePixels +
                    host_->PixelsIn(window, static_cast<float>(design.top));
    return Rect{left, top, left + host_->PixelsIn(window, static_cast<float>(design.width)),
                top + host_->PixelsIn(window, static_cast<float>(design.height))};
}

// Expects a window with a form under formName and a control under controlName. Click calls it only
// after UsableForm has found the form.
Rect SimUser::ScreenRectOf(const std::string& formName, const std::string& controlName) const {
    const SimWindow* window = screen_->FindByName(formName);
    return ScreenRectOf(*window, window->form->C(controlName).Design());
}

// The front-most control under the point that a person can see: the frame is drawn behind all
// others.
Control* SimUser::ControlAt(Form& form, Point at) const {
    // Every hit overwrites found, so the last hit in Controls() order counts as front-most. Hidden
    // controls, timers, menu items and frames are never returned.
    const SimWindow* window = screen_->Find(form.hWnd());
    if (!window) return nullptr;
    Control* found = nullptr;
    for (const auto& control : form.Controls()) {
        const ControlDesign& design = control->Design();
        if (!control->Visible() || control->Kind() == ControlKind::Timer ||
            control->Kind() == ControlKind::MenuItem || control->Kind() == ControlKind::Frame)
            continue;
        if (ScreenRectOf(*window, design).Contains(at.x, at.y)) found = control.get();
    }
    return found;
}

// The move is noted as input before the pointer goes, so it counts even when the clip holds the
// pointer short.
void SimUser::MovePointer(Point to) {
    screen_->input.NoteInput();
    screen_->MovePointer(to);
}

// Aims at the centre: a target from (10,20) to (110,60) gives (60,40). It then checks two things
// before clicking: that the pointer really got inside the target, and that the form's own window
// is what lies under it.
bool SimUser::Click(const std::string& formName, const std::string& controlName) {
    Form* form = UsableForm(formName);
    if (!form) return false;
    Control& control = form->C(controlName);
    if (!control.Visible()) return false;
    const Rect target = ScreenRectOf(formName, controlName);
    const Point centre{(target.left + target.right) / 2, (target.top + target.bottom) / 2};
    MovePointer(centre);
    const Point at = screen_->Pointer();
    // The pointer may have been held short of the control, or another window may cover it.
    if (!target.Contains(at.x, at.y) || screen_->WindowAt(at) != form->hWnd()) return false;
    return ClickAt(at);
}

// Order matters. A click the screen holds back reaches nothing. Otherwise the window under the
// pointer is activated, the target is checked again, and then the click is recorded. Only buttons,
// check boxes and option buttons are handed to the runtime as clicks.
bool SimUser::ClickAt(Point to) {
    MovePointer(to);
    const Point at = screen_->Pointer();
    if (screen_->HoldsBackClickAt(at)) return false;
    const WindowHandle under = screen_->ClickTargetAt(at);
    screen_->SetForeground(under);
    // The activation may have changed what is under the pointer.
    if (screen_->ClickTargetAt(at) != under) return false;
    screen_->RecordInput(under, screen_->Clip() ? "click" : "click with the pointer free");
    const SimWindow* window = screen_->Find(under);
    if (!window || !window->form || !window->enabled) return false;
    Form* form = window->form;
    Control* control = ControlAt(*form, at);
    if (!control || !control->Enabled()) return false;
    // A text box takes the focus from the click and counts as reached, but the runtime gets no
    // click event for it.
    if (control->Kind() == ControlKind::TextBox) {
        form->SetFocusTo(*control);
        return true;
    }
    if (control->Kind() != ControlKind::Button && control->Kind() != ControlKind::CheckBox &&
        control->Kind() != ControlKind::OptionButton)
        return false;
    runtime_->UserClicked(*form, *control);
    return true;
}

// Needs the form in the foreground. A maxLength of 0 means no limit. A limit of 5 delivers "abcde"
// of "abcdefg".
bool SimUser::TypeInto(const std::string& formName, const std::string& controlName,
                       const std::string& text) {
    screen_->input.NoteInput();
    Form* form = UsableForm(formName);
    if (!form || screen_->Foreground() != form->hWnd()) return false;
    Control& control = form->C(controlName);
    if (control.Kind() != ControlKind::TextBox || !control.Enabled() || !control.Visible())
        return false;
    form->SetFocusTo(control);
    // The box takes no more than its limit from the keyboard.
    const auto limit = static_cast<std::size_t>(control.Design().maxLength);
    const std::string_view typed = text;
    runtime_->UserTyped(*form, control, limit > 0 ? typed.substr(0, limit) : typed);
    return true;
}

// Only a loaded form is needed: visibility, foreground, enabled state and maxLength do not apply.
bool SimUser::SetTextFromOutside(const std::string& formName, const std::string& controlName,
                                 const std::string& text) {
    Form* form = host_->FormNamed(formName);
    if (!form || !form->Loaded()) return false;
    Control& control = form->C(controlName);
    if (control.Kind() != ControlKind::TextBox) return false;
    runtime_->UserTyped(*form, control, text);
    return true;
}

// Enter first tries the focused push button. Failing that, the first enabled, visible control in
// Controls() order that is the default (Enter) or cancel (Esc) button is clicked. If there is
// none, it returns false.
bool SimUser::PressButton(const std::string& formName, bool defaultButton) {
    screen_->input.NoteInput();
    Form* form = UsableForm(formName);
    if (!form || screen_->Foreground() != form->hWnd()) return false;
    // Enter presses the push button that has the focus, else the default one.
    if (defaultButton) {
        const std::string focused = host_->FocusedControl(*form);
        for (const auto& control : form->Controls())
            if (control->Name() == focused && control->Kind() == ControlKind::Button &&
                control->Enabled() && control->Visible()) {
                runtime_->UserClicked(*form, *control);
                return true;
            }
    }
    for (const auto& control : form->Controls()) {
        const ControlDesign& design = control->Design();
        if ((defaultButton ? design.isDefault : design.isCancel) && control->Enabled() &&
            control->Visible()) {
            runtime_->UserClicked(*form, *control);
            return true;
        }
    }
    return false;
}

bool SimUser::PressEnter(const std::string& formName) { return PressButton(formName, true); }

// Enabled, visible controls with tabIndex >= 0 are sorted by that index; equal indexes come out in
// no set order. With indexes 0, 2, 5 and focus on 5, the focus wraps to 0. A focus outside the
// list also goes to the first.
bool SimUser::PressTab(const std::string& formName) {
    screen_->input.NoteInput();
    Form* form = UsableForm(formName);
    if (!form || screen_->Foreground() != form->hWnd()) return false;
    std::vector<Control*> order;
    for (const auto& control : form->Controls())
        if (control->Design().tabIndex >= 0 && control->Enabled() && control->Visible())
            order.push_back(control.get());
    if (order.empty()) return false;
    std::sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
        return a->Design().tabIndex < b->Design().tabIndex;
    });
    const std::string focused = host_->FocusedControl(*form);
    auto current = std::find_if(order.begin(), order.end(),
                                [&](const Control* c) { return c->Name() == focused; });
    Control* next =
        current == order.end() || current + 1 == order.end() ? order.front() : *(current + 1);
    form->SetFocusTo(*next);
    return true;
}
bool SimUser::PressEsc(const std::string& formName) { return PressButton(formName, false); }

// Any window that has a form is asked to close, shown or not, with the control-menu reason.
bool SimUser::Close(const std::string& formName) {
    const SimWindow* window = screen_->FindByName(formName);
    if (!window || !window->form) return false;
    runtime_->CloseRequested(*window->form, kUnloadFromControlMenu);
    return true;
}

// Fails when the clip keeps the pointer off the icon's spot. Otherwise the first tray icon whose
// owner is one of the program's forms takes the click.
bool SimUser::UseTrayIcon(TrayClick click) {
    MovePointer(SimScreen::kTrayIconSpot);
    if (!(screen_->Pointer() == SimScreen::kTrayIconSpot)) return false;
    for (const auto& [owner, icon] : screen_->TrayIcons()) {
        if (!host_->FormAt(owner)) continue;
        host_->TrayIconClicked(owner, click);
        return true;
    }
    return false;
}

}  // namespace kestrune::sim
