// What the installer runs the installed kestrune.exe for. Each returns the
// process's exit code: 0 when done, 1 when not, so the installer stops and
// rolls back.
#pragma once

#include <string>

namespace kestrune {

// Asks the running copy, if any, to end as Exit would. A trapped copy
// refuses; unless quiet the owner is then told to free and close it first.
int EndRunningCopy(bool quiet);

// Removes the autostart entry when it starts this copy; one that starts
// another program is left alone.
int RemoveOwnAutostart();

// After an upgrade: writes the autostart entry for this copy again when
// command, the entry found before the upgrade, started this copy and the
// entry is gone now (Wine drops it while it removes the old version).
int RestoreOwnAutostart(const std::string& command);

}  // namespace kestrune
