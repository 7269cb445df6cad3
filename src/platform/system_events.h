// What the system tells the program outside its forms' events: the shell
// restarted, the displays changed, another copy started, the session came
// back, another program asks it to end. A host hears these in its own way
// and delivers each through the runtime, as it delivers a form's events.
#pragma once

namespace kestrune {

class SystemEvents {
public:
    virtual ~SystemEvents() = default;

    // Explorer (re)started and the tray lost every icon.
    virtual void ShellRestarted() = 0;
    // A monitor was added or removed, or a resolution, a work area or a scale changed.
    virtual void DisplaysChanged() = 0;
    // Another copy of the program was started and handed over to this one.
    virtual void AnotherCopyStarted() = 0;
    // The session was unlocked or connected again, or the machine woke up.
    virtual void SessionResumed() = 0;
    // Another program (the installer) asks this one to end; returns whether it will.
    virtual bool EndRequested() = 0;
};

}  // namespace kestrune
