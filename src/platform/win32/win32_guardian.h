// The guardian on Windows. A trap starts the program's own file again as
//   kestrune.exe /guard <restarts> <process> <event>
// inheriting two handles and nothing else: one to the program's process,
// which is signalled when the program ends however it ends, and an event
// the program sets when its end is meant. It holds no password and no
// settings: it never reads them. When the process ends without the event
// set, the guardian itself goes on as the program, trapped at once: with
// its file already loaded, that is sooner than a new process.
#pragma once

#include "lock/guardian_rule.h"
#include "lock/start_request.h"
#include "platform/guardian.h"
#include "platform/win32/windows_api.h"

namespace kestrune {

class Win32Guardian : public Guardian {
public:
    // quickRestarts: as this copy was started with, handed on to its guardian.
    explicit Win32Guardian(int quickRestarts) : quickRestarts_(quickRestarts) {}
    // Lets go of the event without setting it: a guardian still armed
    // brings the program back, as the end was not meant.
    ~Win32Guardian() override;
    Win32Guardian(const Win32Guardian&) = delete;
    Win32Guardian& operator=(const Win32Guardian&) = delete;

    bool Arm() override;
    void Disarm() override;

private:
    int quickRestarts_;
    HANDLE meantEnd_ = nullptr;  // the event, while a guardian waits
};

// The guardian's wait, run by WinMain for /guard before anything else:
// waits on the handles, lets go of them, and decides whether this process
// goes on as the program, trapped.
GuardianDecision WaitAsGuardian(const StartOptions& options);

}  // namespace kestrune
