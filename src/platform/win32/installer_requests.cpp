#include "platform/win32/installer_requests.h"

#include "forms/runtime.h"
#include "lock/autostart.h"
#include "platform/win32/app_files.h"
#include "platform/win32/win32_host.h"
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
    const Win32Host::EndAnswer answer = Win32Host::AskRunningCopyToEnd();
    if (answer == Win32Host::EndAnswer::NoneRunning || answer == Win32Host::EndAnswer::Ended)
        return 0;
    if (!quiet)
        MessageBoxA(nullptr, answer == Win32Host::EndAnswer::Refused ? kTrappedText : kNoAnswerText,
                    kAppTitle, MB_OK | MB_ICONWARNING);
    return 1;
}

int RemoveOwnAutostart() {
    char command[1024] = {};
    DWORD size = sizeof command;
    const LSTATUS read = RegGetValueA(HKEY_CURRENT_USER, kRunKeyPath, kAutostartValueName,
                                      RRF_RT_REG_SZ, nullptr, command, &size);
    if (read == ERROR_FILE_NOT_FOUND) return 0;
    // A value too long or of another type is no command this program wrote.
    if (read == ERROR_MORE_DATA || read == ERROR_UNSUPPORTED_TYPE) return 0;
    if (read != ERROR_SUCCESS) return 1;
    if (!AutostartStarts(command, ExecutablePath())) return 0;
    const LSTATUS removed = RegDeleteKeyValueA(HKEY_CURRENT_USER, kRunKeyPath, kAutostartValueName);
    return removed == ERROR_SUCCESS || removed == ERROR_FILE_NOT_FOUND ? 0 : 1;
}

int RestoreOwnAutostart(const std::string& command) {
    const std::string exe = ExecutablePath();
    if (!AutostartStarts(command, exe)) return 0;
    const LSTATUS read = RegGetValueA(HKEY_CURRENT_USER, kRunKeyPath, kAutostartValueName,
                                      RRF_RT_ANY, nullptr, nullptr, nullptr);
    if (read == ERROR_SUCCESS) return 0;  // there still, or set again meanwhile: it stays as it is
    if (read != ERROR_FILE_NOT_FOUND) return 1;
    const std::string entry = AutostartCommand(exe);
    const LSTATUS written =
        RegSetKeyValueA(HKEY_CURRENT_USER, kRunKeyPath, kAutostartValueName, REG_SZ, entry.c_str(),
                        static_cast<DWORD>(entry.size() + 1));
    return written == ERROR_SUCCESS ? 0 : 1;
}

}  // namespace kestrune
