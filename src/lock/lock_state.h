// The process-wide lock state. Trapped is held as the text "True" or
// "False" (empty until start-up has run) and always compared as text.
#pragma once

#include <functional>
#include <string>

namespace kestrune {

inline constexpr const char* kTrue = "True";
inline constexpr const char* kFalse = "False";

class LockState {
public:
    std::string Trapped;

    bool IsTrapped() const { return Trapped == kTrue; }
    bool IsFreed() const { return Trapped == kFalse; }

    // The owner's password, plain and lower case; empty when none is set.
    // Lives only in memory.
    const std::string& CurrentPassword() const { return currentPassword_; }
    void SetCurrentPassword(const std::string& password) {
        currentPassword_ = password;
        if (passwordChanged_) passwordChanged_();
    }
    void OnPasswordChanged(std::function<void()> listener) {
        passwordChanged_ = std::move(listener);
    }

private:
    std::string currentPassword_;
    std::function<void()> passwordChanged_;
};

}  // namespace kestrune
