// The autostart command for a program file, and whether a command starts it.
#include "lock/autostart.h"

#include "forms/ansi_text.h"

namespace kestrune {

std::string AutostartCommand(const std::string& exePath) { return "\"" + exePath + "\""; }

bool AutostartStarts(const std::string& command, const std::string& exePath) {
    std::string program = command;
    // As Windows reads a command line: a quote with no closing one runs to the end.
    if (!program.empty() && program.front() == '"')
        program = program.substr(1, program.find('"', 1) - 1);
    return !exePath.empty() && LowerCaseAnsi(program) == LowerCaseAnsi(exePath);
}

}  // namespace kestrune
