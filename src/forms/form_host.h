// The native face of the form runtime: what a platform layer does to put
// forms on the screen, run timers and pump events. The runtime decides when;
// a host only carries it out and reports what the user did.
#pragma once

#include <functional>
#include <string>

#include "forms/control.h"
#include "platform/types.h"

namespace kestrune {

class Form;
class Runtime;

// The Windows timer floor: a 1 ms interval ticks at most this often.
inline constexpr int kTimerFloorMs = 10;

class FormHost {
public:
    virtual ~FormHost() = default;

    // The runtime to report user input and timer ticks to.
    virtual void Attach(Runtime& runtime) = 0;

    // Creates the native window and its controls, hidden; returns its handle.
    virtual WindowHandle CreateFormWindow(Form& form) = 0;
    virtual void DestroyFormWindow(Form& form) = 0;
    // Shows (and on first show places) the window and activates it.
    virtual void ShowFormWindow(Form& form, Form* owner) = 0;
    virtual void HideFormWindow(Form& form) = 0;
    virtual void RefreshFormWindow(Form& form) = 0;
    virtual void EnableFormWindow(Form& form, bool enabled) = 0;
    virtual void ControlChanged(Form& form, Control& control, ControlProperty property) = 0;
    virtual void SetFocusTo(Form& form, Control& control) = 0;

    // Outer position in screen twips.
    virtual float FormTop(Form& form) = 0;
    virtual float FormLeft(Form& form) = 0;
    virtual void MoveForm(Form& form, float leftTwips, float topTwips) = 0;
    // Minimizing or restoring raises the resize event before it returns.
    virtual int FormWindowState(Form& form) = 0;
    virtual void SetFormWindowState(Form& form, int state) = 0;

    virtual IconHandle AppIcon() = 0;
    virtual float TwipsPerPixelX() = 0;

    // A clock in milliseconds, for work done every so often.
    virtual long long NowMs() = 0;
    virtual void StartTimer(Form& form, Control& timer) = 0;
    virtual void StopTimer(Form& form, Control& timer) = 0;

    // Shows the popup menu made of the visible items of menuName at the
    // pointer; returns the chosen item's name, or "" when none was chosen.
    virtual std::string TrackPopupMenu(Form& form, const std::string& menuName,
                                       const std::string& defaultItem) = 0;

    // Delivers what is pending and returns.
    virtual void PumpPending() = 0;
    // Delivers events until done() holds.
    virtual void RunUntil(const std::function<bool()>& done) = 0;
    // Runs work from the event loop, after the current handler.
    virtual void Post(std::function<void()> work) = 0;

    virtual void MessageBox(const std::string& text, const std::string& title) = 0;

    // The full path of the program's own file, as the system started it.
    virtual std::string ExePath() = 0;
};

}  // namespace kestrune
