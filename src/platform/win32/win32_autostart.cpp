// The autostart entry as the value "Kestrune" of the user's Run key: read,
// written as the program's quoted path, and deleted.
#include "platform/win32/win32_autostart.h"

#include "lock/autostart.h"
#include "platform/win32/registry_key.h"

namespace kestrune {

AutostartEntry::Reading Win32AutostartEntry::Read() {
    const RegistryKey run(runKeyPath_, KEY_QUERY_VALUE, RegistryKey::How::OpenExisting);
    if (run.Opened() != ERROR_SUCCESS) return {State::Unreadable, false, {}};
    DWORD type = 0;
    std::string bytes;
    const LSTATUS result = run.Query(kAutostartValueName, &type, &bytes);
    if (result == ERROR_FILE_NOT_FOUND) return {State::Missing, false, {}};
    if (result != ERROR_SUCCESS) return {State::Unreadable, false, {}};
    if (type != REG_SZ) return {State::Present, false, {}};
    return {State::Present, true, TextUpToNul(bytes)};
}

bool Win32AutostartEntry::Set(const std::string& exePath) {
    // Without its own path the program cannot name itself.
    if (exePath.empty()) return false;
    const std::string command = AutostartCommand(exePath);
    {
        const RegistryKey run(runKeyPath_, KEY_SET_VALUE, RegistryKey::How::OpenExisting);
        if (run.SetText(kAutostartValueName, command) != ERROR_SUCCESS) return false;
    }
    const Reading now = Read();
    return now.state == State::Present && now.isText && now.command == command;
}

bool Win32AutostartEntry::Remove() {
    {
        // Whether the delete went through (or found nothing to delete) is
        // what the entry reads as afterwards.
        const RegistryKey run(runKeyPath_, KEY_SET_VALUE, RegistryKey::How::OpenExisting);
        run.DeleteValue(kAutostartValueName);
    }
    return Read().state == State::Missing;
}

}  // namespace kestrune
