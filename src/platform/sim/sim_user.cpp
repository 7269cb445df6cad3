#include "platform/sim/sim_user.h"

#include <cmath>

namespace kestrune::sim {

namespace {

int Pixels(int twips) { return static_cast<int>(std::lround(twips / static_cast<double>(SimHost::kTwipsPerPixel))); }

}  // namespace

Form* SimUser::UsableForm(const std::string& formName) const {
    const SimWindow* window = screen_->FindByName(formName);
    if (!window || !window->form || !window->visible || window->minimized || !window->enabled) return nullptr;
    return window->form;
}

Rect SimUser::ScreenRectOf(const std::string& formName, const std::string& controlName) const {
    const SimWindow* window = screen_->FindByName(formName);
    const ControlDesign& design = window->form->C(controlName).Design();
    const int left = window->rect.left + SimHost::kFramePixels + Pixels(design.left);
    const int top = window->rect.top + SimHost::kFramePixels + Pixels(design.top);
    return Rect{left, top, left + Pixels(design.width), top + Pixels(design.height)};
}

bool SimUser::Click(const std::string& formName, const std::string& controlName) {
    Form* form = UsableForm(formName);
    if (!form) return false;
    Control& control = form->C(controlName);
    if (control.Design().inProcessOnly || !control.Visible()) return false;
    const Rect target = ScreenRectOf(formName, controlName);
    screen_->MovePointer(Point{(target.left + target.right) / 2, (target.top + target.bottom) / 2});
    const Point at = screen_->Pointer();
    // The pointer may have been held short of the control, or another window may cover it.
    if (!target.Contains(at.x, at.y) || screen_->WindowAt(at) != form->hWnd()) return false;
    screen_->SetForeground(form->hWnd());
    if (!control.Enabled()) return false;
    runtime_->UserClicked(*form, control);
    return true;
}

bool SimUser::TypeInto(const std::string& formName, const std::string& controlName, const std::string& text) {
    Form* form = UsableForm(formName);
    if (!form || screen_->Foreground() != form->hWnd()) return false;
    Control& control = form->C(controlName);
    if (control.Kind() != ControlKind::TextBox || control.Design().inProcessOnly || !control.Enabled() ||
        !control.Visible())
        return false;
    form->SetFocusTo(control);
    runtime_->UserTyped(*form, control, text);
    return true;
}

bool SimUser::PressButton(const std::string& formName, bool defaultButton) {
    Form* form = UsableForm(formName);
    if (!form || screen_->Foreground() != form->hWnd()) return false;
    for (const auto& control : form->Controls()) {
        const ControlDesign& design = control->Design();
        if ((defaultButton ? design.isDefault : design.isCancel) && control->Enabled() && control->Visible()) {
            runtime_->UserClicked(*form, *control);
            return true;
        }
    }
    return false;
}

bool SimUser::PressEnter(const std::string& formName) { return PressButton(formName, true); }
bool SimUser::PressEsc(const std::string& formName) { return PressButton(formName, false); }

bool SimUser::Close(const std::string& formName) {
    const SimWindow* window = screen_->FindByName(formName);
    if (!window || !window->form) return false;
    runtime_->CloseRequested(*window->form, kUnloadFromControlMenu);
    return true;
}

bool SimUser::UseTrayIcon(std::uint32_t mouseMessage) {
    screen_->MovePointer(SimScreen::kTrayIconSpot);
    if (!(screen_->Pointer() == SimScreen::kTrayIconSpot)) return false;
    for (const auto& [key, icon] : screen_->TrayIcons()) {
        Form* form = host_->FormAt(icon.hWnd);
        if (!form || (icon.uFlags & kNifMessage) == 0 || icon.uCallbackMessage != kWmMouseMove) continue;
        // The icon reports the mouse message as the callback's lParam, which
        // arrives as the x coordinate of a mouse move.
        runtime_->MouseMoved(*form, 0, 0, static_cast<int>(mouseMessage), 0);
        return true;
    }
    return false;
}

}  // namespace kestrune::sim
