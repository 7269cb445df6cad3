// A window of this program: it knows the program, so its handlers can reach
// the lock state and the other windows.
#pragma once

#include "forms/form.h"
#include "program/program.h"

namespace kestrune {

class ProgramForm : public Form {
public:
    ProgramForm(Program& program, FormDesign design)
        : Form(program.Rt(), std::move(design)), program_(&program) {}

    // Holds the pointer inside this window's client area, as it is now: the
    // frame does nothing a person needs, and under Wine without a window
    // manager a click on it lands on the window below. Not while no monitor
    // shows any of the window: a clip wholly off the screen would free the
    // whole screen, so the last one stays.
    void ConfineToSelf() {
        const Rect rect = Api().ClientRectOnScreen(hWnd());
        if (OnSomeMonitor(rect, program_->Monitors())) Api().HoldPointer(hWnd(), rect);
    }

    // Set once the window has started to slide away to close: what it was
    // for is decided, and it takes no further commands.
    bool Closing() const { return closing_; }
    void StartClosing() { closing_ = true; }

protected:
    Program& Prog() { return *program_; }
    LockState& Lock() { return program_->Lock; }
    Desktop& Api() { return program_->Api(); }

private:
    Program* program_;
    bool closing_ = false;
};

}  // namespace kestrune
