// The autostart entry under the user's Run key: read, set, removed, compared.
#include "lock/autostart.h"

#include <cstdint>
#include <vector>

#include "forms/ansi_text.h"

namespace kestrune {

namespace {

constexpr std::uint32_t kKeyQueryValue = 0x0001;
constexpr std::uint32_t kKeySetValue = 0x0002;

// The Run key, open for the time of one operation.
class RunKey {
public:
    RunKey(Desktop& desktop, std::uint32_t access) : desktop_(&desktop) {
        opened_ = desktop.RegOpenKeyExA(kHKeyCurrentUser, kRunKeyPath, 0, access, &key_);
    }
    ~RunKey() {
        if (opened_ == kErrorSuccess) desktop_->RegCloseKey(key_);
    }
    RunKey(const RunKey&) = delete;
    RunKey& operator=(const RunKey&) = delete;

    long Opened() const { return opened_; }
    KeyHandle Handle() const { return key_; }

private:
    Desktop* desktop_;
    KeyHandle key_ = 0;
    long opened_;
};

}  // namespace

std::string AutostartCommand(const std::string& exePath) { return "\"" + exePath + "\""; }

bool AutostartStarts(const std::string& command, const std::string& exePath) {
    std::string program = command;
    // As Windows reads a command line: a quote with no closing one runs to the end.
    if (!program.empty() && program.front() == '"')
        program = program.substr(1, program.find('"', 1) - 1);
    return !exePath.empty() && LowerCaseAnsi(program) == LowerCaseAnsi(exePath);
}

AutostartEntry::Reading AutostartEntry::Read() {
    RunKey run(*desktop_, kKeyQueryValue);
    // Every profile has a Run key: one that cannot be opened cannot be read.
    if (run.Opened() != kErrorSuccess) return {State::Unreadable, false, {}};
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
    const long result = desktop_->RegQueryValueExA(run.Handle(), kAutostartValueName, &type, &data);
    if (result == kErrorFileNotFound) return {State::Missing, false, {}};
    if (result != kErrorSuccess) return {State::Unreadable, false, {}};
    Reading reading{State::Present, type == kRegSz, {}};
    if (reading.isText) {
        std::string text(data.begin(), data.end());
        reading.command = text.substr(0, text.find('\0'));
    }
    return reading;
}

bool AutostartEntry::Set(const std::string& exePath) {
    // Without its own path the program cannot name itself.
    if (exePath.empty()) return false;
    const std::string command = AutostartCommand(exePath);
    {
        RunKey run(*desktop_, kKeySetValue);
        if (run.Opened() != kErrorSuccess) return false;
        const std::vector<std::uint8_t> data(command.c_str(), command.c_str() + command.size() + 1);
        if (desktop_->RegSetValueExA(run.Handle(), kAutostartValueName, 0, kRegSz, data.data(),
                                     static_cast<std::uint32_t>(data.size())) != kErrorSuccess)
            return false;
    }
    const Reading now = Read();
    return now.state == State::Present && now.isText && now.command == command;
}

bool AutostartEntry::Remove() {
    {
        RunKey run(*desktop_, kKeySetValue);
        if (run.Opened() == kErrorSuccess)
            desktop_->RegDeleteValueA(run.Handle(), kAutostartValueName);
    }
    return Read().state == State::Missing;
}

}  // namespace kestrune
