// The guardian on Windows: started with a trap, told a meant end by an event.
#include "platform/win32/win32_guardian.h"

#include <cstdint>
#include <string>

#include "lock/guardian_rule.h"
#include "platform/win32/app_files.h"

namespace kestrune {

namespace {

// An inherited handle has the same value in the child as here, so its number in decimal is enough
// for HandleFrom there.
std::string HandleText(HANDLE handle) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(handle));
}

HANDLE HandleFrom(std::uint64_t number) {
    return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(number));
}

// Starts the program's own file with arguments and this process's inheritable handles.
bool StartOwnFile(const std::string& arguments) {
    const std::string file = ExecutablePath();
    // The path is quoted so that spaces in it do not split the command line's first argument.
    std::string commandLine = "\"" + file + "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    // No busy pointer for a process that shows no window.
    startup.dwFlags = STARTF_FORCEOFFFEEDBACK;
    PROCESS_INFORMATION started{};
    // Inheriting handles (TRUE) is what hands the guardian the process and event handles named in
    // its arguments.
    if (!CreateProcessA(file.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &started))
        return false;
    // Closing these handles does not end the child; this process never waits on it.
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return true;
}

}  // namespace

Win32Guardian::~Win32Guardian() {
    if (meantEnd_) CloseHandle(meantEnd_);
}

bool Win32Guardian::Arm() {
    // Already armed: no second guardian is started.
    if (meantEnd_) return true;
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    // Manual-reset, not yet set, and inheritable, so it stays signalled for the guardian once set.
    HANDLE meantEnd = CreateEventA(&inherited, TRUE, FALSE, nullptr);
    if (!meantEnd) return false;
    HANDLE self = nullptr;
    // GetCurrentProcess gives a pseudo-handle that means nothing in another process; duplicating
    // it gives a real, inheritable handle with only wait and query rights.
    if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self,
                         SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, TRUE, 0)) {
        CloseHandle(meantEnd);
        return false;
    }
    // The order restarts, process, event matches WaitAsGuardian, which takes handles[0] as the
    // process and handles[1] as the event.
    const bool started = StartOwnFile("/guard " + std::to_string(quickRestarts_) + " " +
                                      HandleText(self) + " " + HandleText(meantEnd));
    CloseHandle(self);
    // Later children (the next guardian) get their own.
    if (!started || !SetHandleInformation(meantEnd, HANDLE_FLAG_INHERIT, 0)) {
        CloseHandle(meantEnd);
        return false;
    }
    meantEnd_ = meantEnd;
    return true;
}

void Win32Guardian::Disarm() {
    if (!meantEnd_) return;
    // Set before closing, so the waiting guardian wakes on the event and counts the end as meant.
    SetEvent(meantEnd_);
    CloseHandle(meantEnd_);
    meantEnd_ = nullptr;
}

GuardianDecision WaitAsGuardian(const StartOptions& options) {
    const ULONGLONG started = GetTickCount64();
    GuardianView view;
    view.quickRestartsBefore = options.quickRestarts;
    // Any other count of handles leaves heldProgram false and nothing is waited on.
    if (options.handles.size() == 2) {
        HANDLE waits[] = {HandleFrom(options.handles[1]), HandleFrom(options.handles[0])};
        DWORD flags = 0;
        // Both numbers must be open handles in this process, and the second one waited on must be
        // a process.
        view.heldProgram = GetHandleInformation(waits[0], &flags) &&
                           GetHandleInformation(waits[1], &flags) && GetProcessId(waits[1]) != 0;
        if (view.heldProgram) {
            // The event comes first: when both are signalled, the end was meant.
            const DWORD woke = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
            if (woke == WAIT_OBJECT_0)
                view.saw = GuardianSaw::MeantEnd;
            else if (woke == WAIT_OBJECT_0 + 1)
                view.saw = WaitForSingleObject(waits[0], 0) == WAIT_OBJECT_0
                               ? GuardianSaw::MeantEnd
                               : GuardianSaw::EndUnsaid;
            CloseHandle(waits[0]);
            CloseHandle(waits[1]);
        }
    }
    // Measured over the whole wait, from the guardian's start to its decision.
    view.livedMs = static_cast<long long>(GetTickCount64() - started);
    return GuardianDecides(view);
}

}  // namespace kestrune
