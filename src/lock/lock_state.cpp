// The lock state's writers and the password it holds.
#include "lock/lock_state.h"

#include "forms/ansi_text.h"

namespace kestrune {

LockState::~LockState() = default;

// Only a free lock traps. An ended lock never traps again, and a second Trap raises no change.
void LockState::Trap() {
    if (mode_ != LockMode::Free) return;
    mode_ = LockMode::Trapped;
    Changed();
}

bool LockState::Free(std::string_view entry) {
    if (!Matches(entry)) return false;
    // A matching entry returns true even when not trapped, but only a trapped lock changes mode
    // and notifies.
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

// Only the entry is lowered; the held password is compared as stored, so it must already be lower
// case.
bool LockState::Matches(std::string_view entry) const {
    SecretText lowered(entry);
    LowerCaseAnsiInPlace(lowered.Data(), lowered.Size());
    return lowered.View() == password_.View();
}

void LockState::SetCurrentPassword(std::string_view password) {
    password_.Assign(password);
    Changed();
}

// With no listener set, changes go unannounced.
void LockState::Changed() const {
    if (changed_) changed_();
}

}  // namespace kestrune
