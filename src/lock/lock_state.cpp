// The lock state's writers and the password it holds.
#include "lock/lock_state.h"

#include "forms/ansi_text.h"

namespace kestrune {

LockState::~LockState() { WipeText(password_); }

void LockState::Trap() {
    if (mode_ != LockMode::Free) return;
    mode_ = LockMode::Trapped;
    Changed();
}

bool LockState::Free(const std::string& entry) {
    if (!Matches(entry)) return false;
    if (mode_ == LockMode::Trapped) {
        mode_ = LockMode::Free;
        Changed();
    }
    return true;
}

void LockState::End() {
    if (mode_ == LockMode::Ended) return;
    mode_ = LockMode::Ended;
    Changed();
}

bool LockState::Matches(const std::string& entry) const {
    std::string lowered = LowerCaseAnsi(entry);
    const bool same = lowered == password_;
    WipeText(lowered);
    return same;
}

void LockState::SetCurrentPassword(const std::string& password) {
    WipeText(password_);
    password_ = password;
    Changed();
}

void LockState::Changed() const {
    if (changed_) changed_();
}

}  // namespace kestrune
