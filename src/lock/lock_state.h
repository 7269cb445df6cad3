// The process-wide lock state. Trapped is held as the text "True" or
// "False" (empty until start-up has run) and always compared as text.
#pragma once

#include <string>

namespace kestrune {

inline constexpr const char* kTrue = "True";
inline constexpr const char* kFalse = "False";

struct LockState {
    std::string Trapped;
    // The owner's password, plain and lower case; empty when none is set.
    // Lives only in memory.
    std::string CurrentPassword;

    bool IsTrapped() const { return Trapped == kTrue; }
    bool IsFreed() const { return Trapped == kFalse; }
};

}  // namespace kestrune
