// The kind of desktop session, from the environment's values.
#include "platform/posix/session_kind.h"

#include <cstring>

namespace kestrune::posix {
namespace {

// a and b the same bytes, ASCII letters compared without regard to case;
// other bytes (UTF-8 among them) compared as they are.
bool SameIgnoringAsciiCase(const char* a, const char* b) {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (lower(*a) != lower(*b)) return false;
    }
    return *a == *b;
}

}  // namespace

bool IsWaylandSession(const char* waylandDisplay, const char* xdgSessionType) {
    if (waylandDisplay != nullptr && waylandDisplay[0] != '\0') return true;
    return xdgSessionType != nullptr && SameIgnoringAsciiCase(xdgSessionType, "wayland");
}

std::string WaylandSocketPath(const char* runtimeDir, const std::string& waylandDisplay) {
    if (waylandDisplay.starts_with('/')) return waylandDisplay;
    return std::string(runtimeDir ? runtimeDir : "") + '/' + waylandDisplay;
}

}  // namespace kestrune::posix
