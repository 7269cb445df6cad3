// What the installer runs the installed kestrune.exe for. Each returns the
// process's exit code: 0 when done, 1 when not, so the installer stops and
// rolls back.
#pragma once

namespace kestrune {

// Asks the running copy, if any, to end as Exit would. A trapped copy
// refuses; unless quiet the owner is then told to free and close it first.
int EndRunningCopy(bool quiet);

// Removes the autostart entry when it starts this copy; one that starts
// another program is left alone.
int RemoveOwnAutostart();

}  // namespace kestrune
