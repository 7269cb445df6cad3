// Where the program runs from: its folder and its executable's name.
#pragma once

#include <string>

namespace kestrune {

// The full path of the running executable.
std::string ExecutablePath();

// The folder of a file path, without a trailing backslash unless it is a
// drive's root ("C:\\").
std::string FolderOf(const std::string& path);
// The file name of a path without its ".exe" (in any case).
std::string ExeBaseNameOf(const std::string& path);

}  // namespace kestrune
