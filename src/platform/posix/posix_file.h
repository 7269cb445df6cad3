// Whole files and folders through POSIX calls, for the stores that keep
// the program's files: a file read whole, a file replaced whole so that a
// reader finds the old bytes or the new ones and never a mix, and the
// folders it lives in made when missing.
#pragma once

#include <sys/types.h>

#include <string>

namespace kestrune::posix {

// dir and name joined by one slash.
std::string JoinPath(const std::string& dir, const std::string& name);

struct FileRead {
    enum class State { Missing, Unreadable, Read };
    State state = State::Missing;
    std::string bytes;  // the whole file when Read
};

// The file at path: Missing when there is none (ENOENT), Unreadable when
// there is something that cannot be read whole as a file (no permission,
// a folder in its place, a read error).
FileRead ReadWholeFile(const std::string& path);

// Makes the folder at path with mode when it is missing, and every missing
// folder above it with the same mode. A folder that is there keeps its mode.
// False when a folder cannot be made or something else is in the way.
bool MakeFolders(const std::string& path, mode_t mode);

// Makes bytes the whole of the file at path: written into a new file in the
// same folder, set to exactly mode (whatever the umask), synced to disk, then
// renamed over path. False when any step fails; path is then as it was and
// the new file is gone.
bool ReplaceFile(const std::string& path, const std::string& bytes, mode_t mode);

}  // namespace kestrune::posix
