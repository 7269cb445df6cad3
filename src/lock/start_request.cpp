// The command line's requests, and whether this copy runs or hands over.
#include "lock/start_request.h"

#include <algorithm>

#include "forms/ansi_text.h"

namespace kestrune {

StartOptions ReadCommandLine(const std::string& commandLine) {
    constexpr const char* kBlanks = " \t";
    StartOptions options;
    bool requested = false;
    size_t end = 0;
    for (size_t start = commandLine.find_first_not_of(kBlanks); start != std::string::npos;
         start = commandLine.find_first_not_of(kBlanks, end)) {
        end = std::min(commandLine.find_first_of(kBlanks, start), commandLine.size());
        const std::string word = commandLine.substr(start, end - start);
        if (word.size() < 2 || (word.front() != '/' && word.front() != '-')) continue;
        const std::string name = LowerCaseAnsi(word.substr(1));
        if (name == "quiet") {
            options.quiet = true;
        } else if (!requested && name == "close") {
            options.request = StartRequest::EndRunningCopy;
            requested = true;
        } else if (!requested && name == "uninstall-cleanup") {
            options.request = StartRequest::RemoveOwnAutostart;
            requested = true;
        } else if (!requested && name == "restore-autostart") {
            options.request = StartRequest::RestoreOwnAutostart;
            const size_t from = commandLine.find_first_not_of(kBlanks, end);
            if (from != std::string::npos)
                options.command =
                    commandLine.substr(from, commandLine.find_last_not_of(kBlanks) + 1 - from);
            break;
        }
    }
    return options;
}

OneCopyStart StartAsOneCopy(bool lockHad, bool heldBefore) {
    if (!lockHad) return OneCopyStart::Refuse;
    return heldBefore ? OneCopyStart::HandOver : OneCopyStart::Run;
}

}  // namespace kestrune
