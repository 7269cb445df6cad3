// Notices the program could not show because the session was ending: kept
// in a file of the user's state folder and shown at the next start. The
// session's end waits on nobody, so a settings file that could not be
// written is told then, not in a box that would hold the end up.
#pragma once

#include <string>

namespace kestrune::posix {

// The file under the state folder (config_home.h).
std::string LeftNoticesPath(const std::string& stateHome);

// Adds a notice to the file, made with its folders when missing, readable
// by its owner only. False when it cannot be kept.
bool LeaveNotice(const std::string& path, const std::string& text);

// The notices left, one after another, and the file removed; empty when
// there are none. A file that cannot be read is left as it is.
std::string TakeLeftNotices(const std::string& path);

}  // namespace kestrune::posix
