// The lock state, and its one writer: the pointer is trapped by Trap() and
// freed only by Free() with the owner's password, or by the program's end.
// Everything else the trap needs (timers, buttons, the clip, the keyboard
// guard, the foreground) is derived from it after every event, so no
// handler can leave the lock half set.
//
// The owner's plain password is kept here for the run, in a SecretText:
// locked in memory, wiped when replaced and when the lock goes. The boxes it
// is typed into hold it only until they are emptied.
#pragma once

#include <functional>
#include <string_view>

#include "forms/secret_text.h"

namespace kestrune {

enum class LockMode { Free, Trapped, Ended };

class LockState {
public:
    LockState() = default;
    ~LockState();
    LockState(const LockState&) = delete;
    LockState& operator=(const LockState&) = delete;

    LockMode Mode() const { return mode_; }
    bool IsTrapped() const { return mode_ == LockMode::Trapped; }

    // Traps the pointer; the program's windows follow after this event.
    void Trap();
    // Frees the pointer when entry is the owner's password, in any case;
    // true when it was. A wrong entry changes nothing.
    bool Free(std::string_view entry);
    // The program ends: nothing is held any more, and nothing traps again.
    void End();

    // Whether entry is the owner's password, in any case.
    bool Matches(std::string_view entry) const;
    bool HasPassword() const { return !password_.Empty(); }
    // Plain and lower case; empty when none is set. For storing it, enciphered.
    std::string_view CurrentPassword() const { return password_.View(); }
    // The earlier one is wiped. Stored by the caller: the lock writes nothing.
    void SetCurrentPassword(std::string_view password);

    // Told after every change of the mode or the password.
    void OnChange(std::function<void()> listener) { changed_ = std::move(listener); }

private:
    void Changed() const;

    LockMode mode_ = LockMode::Free;
    SecretText password_;
    std::function<void()> changed_;
};

}  // namespace kestrune
