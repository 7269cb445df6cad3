// The simulated host's forms: their windows on the simulated screen, placed,
// shown, activated and moved as the Windows layer does it.
#include "platform/sim/sim_host.h"

#include <algorithm>
#include <cmath>

#include "forms/activation.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "forms/runtime_error.h"

namespace kestrune::sim {

SimHost::SimHost(SimScreen& screen) : screen_(&screen) {
    // Window changes of windows with no form, such as other programs', are ignored; a form's
    // window first follows its monitor's scale, then the runtime hears of the change.
    screen_->OnActivate([this](WindowHandle handle) { OnActivated(handle); });
    screen_->OnWindowChanged([this](WindowHandle handle) {
        if (!FormAt(handle)) return;
        FollowMonitorScale(handle);
        if (runtime_) runtime_->WindowChanged();
    });
    // Idle time is measured on the simulated clock, not real time.
    screen_->input.SetClock([this] { return clock_.Now(); });
    // WM_HOTKEY is posted: the program sees it when it next takes its messages.
    screen_->input.OnHotKey([this](WindowHandle handle, int id) {
        Post([this, handle, id] {
            // The form is looked up when the posted work runs, so a window destroyed after the
            // press yields nothing.
            if (Form* form = FormAt(handle); form && runtime_) runtime_->HotKeyPressed(*form, id);
        });
    });
    screen_->OnDisplayChange([this] {
        // Reaches the program only once both SystemEvents and a runtime are attached, and then
        // through the runtime's Deliver.
        if (events_ && runtime_) runtime_->Deliver([this] { events_->DisplaysChanged(); });
    });
}

Rect SimHost::OuterRect(const FormDesign& design, int left, int top, int dpi) const {
    // For example, a client width of 4800 twips at 96 dpi (15 twips a pixel) is 320 pixels, so the
    // window is 326 wide with a 3-pixel frame on each side.
    const int width = TwipsToPixels(design.clientWidth, dpi) + 2 * kFramePixels;
    const int height = TwipsToPixels(design.clientHeight, dpi) + 2 * kFramePixels;
    return Rect{left, top, left + width, top + height};
}

void SimHost::FollowMonitorScale(WindowHandle handle) {
    SimWindow* window = screen_->Find(handle);
    // Hidden or minimized windows keep their scale here and are measured again on a later change.
    if (!window->visible || window->minimized) return;
    const int monitorDpi = screen_->DpiAt(window->rect);
    // A monitor reporting 0 falls back to the system dpi, as DpiOf does for a window never
    // rescaled, so both sides compare alike.
    const int dpi = monitorDpi != 0 ? monitorDpi : dpi_;
    if (dpi == DpiOf(*window)) return;
    window->dpi = dpi;
    screen_->Place(handle,
                   OuterRect(window->form->Design(), window->rect.left, window->rect.top, dpi));
}

void SimHost::OnActivated(WindowHandle handle) {
    // Stamped for every activation, ours or another program's.
    foregroundChangedAt_ = clock_.Now();
    Form* form = FormAt(handle);
    // The program hears that it lost the foreground (WM_ACTIVATEAPP) once
    // the change is done, and nothing when it moves between two others.
    if (foregroundOurs_ && !form && runtime_) Post([this] { runtime_->WindowChanged(); });
    foregroundOurs_ = form != nullptr;
    // The runtime hears of activations of its own forms only.
    if (!form || !runtime_) return;
    // A form waiting on a modal one is of no use to the person: as the Windows
    // layer does, the activation goes on to the modal form, once this one is done.
    if (!screen_->Find(handle)->enabled) {
        // With no modal form found, only WindowChanged is reported and the disabled window keeps
        // the foreground.
        if (Form* modal = ModalFormOf(*form)) {
            const WindowHandle modalHandle = HandleOf(*modal);
            Post([this, handle, modalHandle] {
                const SimWindow* owner = screen_->Find(handle);
                const SimWindow* shown = screen_->Find(modalHandle);
                // The redirect is dropped if, by the time it runs, the foreground has moved on,
                // the owner was enabled again, or the modal form is hidden or gone.
                if (screen_->Foreground() == handle && owner && !owner->enabled && shown &&
                    shown->visible)
                    screen_->SetForeground(modalHandle);
            });
        }
        runtime_->WindowChanged();
        return;
    }
    runtime_->Activated(*form);
}

Form* SimHost::ModalFormOf(const Form& owner) const {
    // The first match in forms_ order, which is by Form address, wins when several modal forms
    // share an owner.
    for (const auto& [form, record] : forms_) {
        const SimWindow* window = screen_->Find(record.handle);
        if (form->ModalOwner() == &owner && window && window->visible && window->enabled)
            return const_cast<Form*>(form);
    }
    return nullptr;
}

void SimHost::TrayIconClicked(WindowHandle handle, TrayClick click) {
    Form* form = FormAt(handle);
    if (form && runtime_) runtime_->TrayIconClicked(*form, click);
}

SimHost::FormRecord* SimHost::RecordOf(const Form& form) {
    const auto found = forms_.find(&form);
    return found == forms_.end() ? nullptr : &found->second;
}

const SimHost::FormRecord* SimHost::RecordOf(const Form& form) const {
    const auto found = forms_.find(&form);
    return found == forms_.end() ? nullptr : &found->second;
}

WindowHandle SimHost::HandleOf(const Form& form) const {
    const FormRecord* record = RecordOf(form);
    // 0 stands for a form that has no window record.
    return record ? record->handle : 0;
}

Form* SimHost::FormAt(WindowHandle handle) const {
    const SimWindow* window = screen_->Find(handle);
    return window ? window->form : nullptr;
}

Form* SimHost::FormNamed(const std::string& name) const {
    const SimWindow* window = screen_->FindByName(name);
    return window ? window->form : nullptr;
}

WindowHandle SimHost::CreateFormWindow(Form& form) {
    // The window starts at the origin at the system scale; Place sets its position on the first
    // show. Any earlier record for the form is replaced.
    const WindowHandle handle =
        screen_->AddWindow(form.Name(), OuterRect(form.Design(), 0, 0, dpi_), &form);
    screen_->Find(handle)->frame = kFramePixels;
    FormRecord fresh;
    fresh.handle = handle;
    forms_[&form] = fresh;
    return handle;
}

void SimHost::DestroyFormWindow(Form& form) {
    const WindowHandle handle = HandleOf(form);
    // Timers stop and the record goes first, so no tick reaches a form without a window; hiding
    // before MoveForegroundAwayFrom lets it pass over this window.
    clock_.StopTimersOf(form);
    forms_.erase(&form);
    screen_->SetVisible(handle, false);
    MoveForegroundAwayFrom(handle);
    screen_->RemoveWindow(handle);
}

void SimHost::Place(Form& form, Form* owner) {
    const FormDesign& design = form.Design();
    const Rect size = screen_->Find(HandleOf(form))->rect;
    const MonitorList monitors = screen_->Monitors();
    std::optional<OwnerPlace> on;
    // The owner counts only for CenterOwner; other forms are placed on the first monitor's work
    // area, which requires at least one monitor.
    if (design.startPosition == StartPosition::CenterOwner && owner) {
        const Rect owned = screen_->Find(HandleOf(*owner))->rect;
        on = OwnerPlace{owned, MonitorOf(owned, monitors)->workArea};
    }
    const Rect placed = FirstShownAt(size, monitors.front().workArea, on);
    // Pixels are turned into twips at the system scale and MoveForm turns them back with Pixels:
    // at 96 dpi a left of 100 becomes 1500 twips and again 100.
    const float twipsPerPixel = TwipsPerPixelX();
    MoveForm(form, static_cast<float>(placed.left) * twipsPerPixel,
             static_cast<float>(placed.top) * twipsPerPixel);
    // Set only here, so each window is placed once; a window made anew starts unplaced.
    RecordOf(form)->placed = true;
}

void SimHost::ShowFormWindow(Form& form, Form* owner) {
    FormRecord& record = *RecordOf(form);
    const WindowHandle handle = record.handle;
    const bool firstShow = !record.placed;
    if (firstShow) Place(form, owner);
    screen_->SetVisible(handle, true);
    // A window is sized when it first appears, and says so.
    if (firstShow && runtime_) runtime_->Resized(form);
    screen_->BringToFront(handle);
    // Only when no focus is held, so a form shown again keeps its focus. The lowest non-negative
    // tabIndex among enabled, visible controls wins, the earliest on a tie: with indices 2, -1 and
    // 0 the control at 0 takes focus.
    if (record.focus.empty()) {
        const Control* first = nullptr;
        for (const auto& control : form.Controls()) {
            const int tab = control->Design().tabIndex;
            if (tab >= 0 && control->Enabled() && control->Visible() &&
                (!first || tab < first->Design().tabIndex))
                first = control.get();
        }
        if (first) record.focus = first->Name();
    }
    screen_->SetForeground(handle);
    const auto waiting = whenShown_.find(form.Name());
    if (waiting == whenShown_.end()) return;
    // Each waiting action runs kReactionMs later in the order queued, and is erased so it runs for
    // this show only; actions queued afterwards wait for the next show.
    for (auto& action : waiting->second) clock_.After(kReactionMs, std::move(action));
    whenShown_.erase(waiting);
}

void SimHost::HideFormWindow(Form& form) {
    const WindowHandle handle = HandleOf(form);
    screen_->SetVisible(handle, false);
    MoveForegroundAwayFrom(handle);
}

void SimHost::MoveForegroundAwayFrom(WindowHandle handle) {
    // Only a window holding the foreground hands it on; ActivatedAfter picks the next from the
    // modal owner, if still loaded, and every window front to back with its visibility and
    // minimized state.
    if (screen_->Foreground() != handle) return;
    const auto left = [this](WindowHandle window) {
        const SimWindow* found = screen_->Find(window);
        return WindowLeft{window, found && found->visible, found && found->minimized};
    };
    const Form* form = FormAt(handle);
    std::optional<WindowLeft> owner;
    if (form && form->ModalOwner() && form->ModalOwner()->Loaded())
        owner = left(HandleOf(*form->ModalOwner()));
    std::vector<WindowLeft> frontToBack;
    for (WindowHandle other : screen_->ZOrder()) frontToBack.push_back(left(other));
    screen_->SetForeground(ActivatedAfter(handle, owner, frontToBack));
}

void SimHost::EnableFormWindow(Form& form, bool enabled) {
    // An unknown handle is ignored.
    if (SimWindow* window = screen_->Find(HandleOf(form))) window->enabled = enabled;
}

void SimHost::SetFocusTo(Form& form, Control& control) {
    if (FormRecord* record = RecordOf(form)) record->focus = control.Name();
}

float SimHost::FormTop(Form& form) {
    const FormRecord* record = RecordOf(form);
    if (!record) return 0.0f;
    // A minimized form reports the screen's minimized position in twips, not its stored place.
    if (record->windowState == kWindowStateMinimized)
        return SimScreen::kMinimizedPosition * TwipsPerPixelX();
    return record->topTwips;
}

float SimHost::FormLeft(Form& form) {
    const FormRecord* record = RecordOf(form);
    if (!record) return 0.0f;
    if (record->windowState == kWindowStateMinimized)
        return SimScreen::kMinimizedPosition * TwipsPerPixelX();
    return record->leftTwips;
}

void SimHost::MoveForm(Form& form, float leftTwips, float topTwips) {
    FormRecord* record = RecordOf(form);
    if (!record) return;
    record->leftTwips = leftTwips, record->topTwips = topTwips;
    // For example, a form minimized from a 300 by 200 window and moved to 1500, 1500 twips at 96
    // dpi gets the restored rect (100, 100, 400, 300), while the window stays at the minimized
    // position.
    if (record->windowState == kWindowStateMinimized) {
        // Moved while minimized: it is restored to the new place.
        Rect& restored = record->restoredRect;
        restored = Rect{Pixels(leftTwips), Pixels(topTwips), Pixels(leftTwips) + restored.Width(),
                        Pixels(topTwips) + restored.Height()};
        return;
    }
    screen_->Move(record->handle, Pixels(leftTwips), Pixels(topTwips));
}

int SimHost::FormWindowState(Form& form) {
    const FormRecord* record = RecordOf(form);
    return record ? record->windowState : kWindowStateNormal;
}

void SimHost::SetFormWindowState(Form& form, int state) {
    FormRecord* record = RecordOf(form);
    // Setting the state it already has does nothing and reports no resize.
    if (!record || record->windowState == state) return;
    record->windowState = state;
    const WindowHandle handle = record->handle;
    SimWindow* window = screen_->Find(handle);
    window->minimized = state == kWindowStateMinimized;
    if (state == kWindowStateMinimized) {
        // Saved before the move away, so restoring returns to it; any state other than minimized
        // moves the window to the top-left corner saved at the last minimize.
        record->restoredRect = window->rect;
        screen_->Move(handle, SimScreen::kMinimizedPosition, SimScreen::kMinimizedPosition);
        MoveForegroundAwayFrom(handle);
    } else {
        screen_->Move(handle, record->restoredRect.left, record->restoredRect.top);
    }
    if (runtime_) runtime_->Resized(form);
}

void SimHost::StartTimer(Form& form, Control& timer) {
    if (!RecordOf(form)) return;
    // Intervals under kTimerFloorMs are raised to it; a form without a window starts no timer.
    clock_.StartTimer(form, timer, std::max(timer.Interval(), kTimerFloorMs));
}

std::string SimHost::TrackPopupMenu(Form& form, const std::string& menuName,
                                    const std::string& defaultItem) {
    (void)menuName;
    // One failure only: the flag clears before the throw, and a failed popup records nothing.
    if (failNextPopup_) {
        failNextPopup_ = false;
        throw RuntimeError(kErrInvalidProcedureCall, "The menu could not be shown");
    }
    // Every visible menu item of the form, in Controls order, is offered, whatever menuName is
    // given.
    PopupShown popup{{}, defaultItem};
    for (const auto& control : form.Controls())
        if (control->Kind() == ControlKind::MenuItem && control->Visible())
            popup.items.push_back(control->Name());
    lastPopup_ = popup;
    // The choice is used up by this popup either way; none set, or one not among the visible
    // items, returns the empty string as a dismissed menu does.
    const std::string choice = popupChoice_.value_or("");
    popupChoice_.reset();
    const bool offered =
        std::find(popup.items.begin(), popup.items.end(), choice) != popup.items.end();
    return offered ? choice : "";
}

void SimHost::MessageBox(const std::string& text, const std::string& title) {
    // Recorded as "title: text"; nothing is shown or waited on.
    messageBoxes_.push_back(title + ": " + text);
}

void SimHost::WhenShown(const std::string& formName, std::function<void()> action) {
    // Keyed by name, so an action can be queued before the form has a window.
    whenShown_[formName].push_back(std::move(action));
}

void SimHost::PumpPending() {
    // Counts every pump, even one with nothing due.
    ++pumps_;
    clock_.Pump();
}

std::string SimHost::FocusedControl(Form& form) const {
    const FormRecord* record = RecordOf(form);
    // Empty when the form has no window or nothing has focus.
    return record ? record->focus : "";
}

}  // namespace kestrune::sim
