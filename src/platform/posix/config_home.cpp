// The user's config folder, chosen from the environment's values.
#include "platform/posix/config_home.h"

#include "platform/posix/posix_file.h"

namespace kestrune::posix {
namespace {

// Covers both nullptr and an empty string, whose first byte is '\0'.
bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

}  // namespace

std::optional<std::string> ConfigHome(const char* xdgConfigHome, const char* home) {
    // The value is returned as given, with no trailing slash removed.
    if (IsAbsolute(xdgConfigHome)) return std::string(xdgConfigHome);
    if (IsAbsolute(home)) return JoinPath(home, ".config");
    return std::nullopt;
}

std::optional<std::string> StateHome(const char* xdgStateHome, const char* home) {
    if (IsAbsolute(xdgStateHome)) return std::string(xdgStateHome);
    // Two joins build $HOME/.local/state.
    if (IsAbsolute(home)) return JoinPath(JoinPath(home, ".local"), "state");
    return std::nullopt;
}

}  // namespace kestrune::posix
