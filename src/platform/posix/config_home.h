// Where the user's config folder is: the folder under which the program
// keeps its settings and the system looks for autostart entries.
#pragma once

#include <optional>
#include <string>

namespace kestrune::posix {

// The config folder from the values of $XDG_CONFIG_HOME and $HOME (nullptr
// when unset): $XDG_CONFIG_HOME, else $HOME/.config. A value that is empty
// or not an absolute path counts as unset, as the XDG base directory rules
// ask. None when neither gives a folder.
std::optional<std::string> ConfigHome(const char* xdgConfigHome, const char* home);

// The state folder by the same rule: $XDG_STATE_HOME, else $HOME/.local/state.
std::optional<std::string> StateHome(const char* xdgStateHome, const char* home);

}  // namespace kestrune::posix
