// The simulated autostart entry: one value in memory, and refusals on request.
#include "platform/sim/sim_autostart.h"

#include "lock/autostart.h"

namespace kestrune::sim {

AutostartEntry::Reading SimAutostart::Read() {
    if (denied_) return {State::Unreadable, false, {}};
    if (!entry_) return {State::Missing, false, {}};
    if (!entry_->isText) return {State::Present, false, {}};
    // As on Windows, a stored text ends at its first NUL.
    return {State::Present, true, entry_->data.substr(0, entry_->data.find('\0'))};
}

bool SimAutostart::Set(const std::string& exePath) {
    if (exePath.empty() || denied_ || failWrites_) return false;
    const std::string command = AutostartCommand(exePath);
    entry_ = SimValue::Text(command);
    const Reading now = Read();
    return now.state == State::Present && now.isText && now.command == command;
}

bool SimAutostart::Remove() {
    if (!denied_ && !failWrites_) entry_.reset();
    return Read().state == State::Missing;
}

std::optional<std::string> SimAutostart::Command() const {
    if (!entry_ || !entry_->isText) return std::nullopt;
    return entry_->data;
}

}  // namespace kestrune::sim
