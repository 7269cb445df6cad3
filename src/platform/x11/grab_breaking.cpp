/*
 * Works out from the text of _XKB_RULES_NAMES whether the layout's options include
 * grab:break_actions. GrabBreakingKeysOn skips the first four NUL-ended fields and takes the fifth
 * up to its NUL or the end. It then compares each comma-separated option whole, so an option that
 * only begins with the name does not count.
 */
#include "platform/x11/grab_breaking.h"

#include <algorithm>
#include <cstddef>

namespace kestrune {

namespace {

constexpr std::size_t kOptionsField = 4;
constexpr std::string_view kBreakActions = "grab:break_actions";

}  // namespace

bool GrabBreakingKeysOn(std::string_view rulesNames) {
    // The options field: after the fourth NUL, up to the fifth or the end.
    std::string_view rest = rulesNames;
    // Four NULs must be found; a text with four fields or fewer returns false here.
    for (std::size_t field = 0; field < kOptionsField; ++field) {
        const std::size_t end = rest.find('\0');
        if (end == std::string_view::npos) return false;
        rest.remove_prefix(end + 1);
    }
    const std::string_view options = rest.substr(0, rest.find('\0'));
    // start may equal options.size(), so an empty field or a trailing comma tests an empty item.
    // For example, "a,grab:break_actions" gives "a", then start 2, then the rest up to the size,
    // which matches.
    for (std::size_t start = 0; start <= options.size();) {
        const std::size_t comma = std::min(options.find(',', start), options.size());
        if (options.substr(start, comma - start) == kBreakActions) return true;
        start = comma + 1;
    }
    return false;
}

}  // namespace kestrune
