#include "lock/autostart.h"

#include "platform/ansi_text.h"

namespace kestrune {

std::string AutostartCommand(std::string folder, const std::string& exeName) {
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    return "\"" + folder + exeName + ".exe\"";
}

bool AutostartStarts(const std::string& command, const std::string& exePath) {
    std::string program = command;
    if (!program.empty() && program.front() == '"') {
        const size_t closing = program.find('"', 1);
        if (closing == std::string::npos) return false;
        program = program.substr(1, closing - 1);
    }
    return !exePath.empty() && LowerCaseAnsi(program) == LowerCaseAnsi(exePath);
}

}  // namespace kestrune
