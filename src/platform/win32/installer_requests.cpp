// What the installer asks of a copy that never becomes the running one:
// ending the running copy, and removing or restoring its own autostart entry.
#include "platform/win32/installer_requests.h"

#include "forms/runtime.h"
#include "lock/autostart.h"
#include "platform/win32/app_files.h"
#include "platform/win32/one_copy.h"
#include "platform/win32/win32_autostart.h"
#include "platform/win32/windows_api.h"

namespace kestrune {

namespace {

constexpr const char* kTrappedText =
    "Kestrune is running with the mouse trapped. Free the mouse and exit Kestrune, then run the "
    "setup again.";
constexpr const char* kNoAnswerText =
    "Kestrune is running and did not close. Exit Kestrune, then run the setup again.";

}  // namespace

int EndRunningCopy(bool quiet) {
    const EndAnswer answer = AskRunningCopyToEnd();
    if (answer == EndAnswer::NoneRunning || answer == EndAnswer::Ended) return 0;
    if (!quiet)
        MessageBoxA(nullptr, answer == EndAnswer::Refused ? kTrappedText : kNoAnswerText, kAppTitle,
                    MB_OK | MB_ICONWARNING);
    return 1;
}

// The installer's uninstall: the entry goes only when it starts this very
// file; another copy's entry, or a value this program never wrote, stays.
int RemoveOwnAutostart() {
    Win32AutostartEntry entry;
    const AutostartEntry::Reading reading = entry.Read();
    if (reading.state == AutostartEntry::State::Missing) return 0;
    if (reading.state == AutostartEntry::State::Unreadable) return 1;
    if (!reading.isText || !AutostartStarts(reading.command, ExecutablePath())) return 0;
    return entry.Remove() ? 0 : 1;
}

// The installer's upgrade puts back the entry it took away for the old copy,
// when that entry started this file and nothing has set one meanwhile.
int RestoreOwnAutostart(const std::string& command) {
    const std::string exe = ExecutablePath();
    if (!AutostartStarts(command, exe)) return 0;
    Win32AutostartEntry entry;
    switch (entry.Read().state) {
        case AutostartEntry::State::Present:
            return 0;  // there still, or set again meanwhile: it stays as it is
        case AutostartEntry::State::Unreadable:
            return 1;
        case AutostartEntry::State::Missing:
            break;
    }
    return entry.Set(exe) ? 0 : 1;
}

}  // namespace kestrune
