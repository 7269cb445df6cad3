// The guardian: a second process, started with a trap, that waits on the
// program and starts it again trapped when it ends without saying first that
// the end is meant (lock/guardian_rule.h says when). It is given no password
// and no settings. The platform layer owns how it is started, how it waits
// and how it is told; the program only arms it and stands it down.
#pragma once

namespace kestrune {

class Guardian {
public:
    virtual ~Guardian() = default;

    // A trap starts: a guardian now waits on the program. True when one
    // runs; false when none could be started.
    virtual bool Arm() = 0;
    // The trap's end is meant: the guardian ends and brings nothing back.
    // Should the word not reach a guardian still running, it brings the
    // program back trapped at its next end, which the password frees: a
    // failure here errs on the side of the trap.
    virtual void Disarm() = 0;
};

}  // namespace kestrune
