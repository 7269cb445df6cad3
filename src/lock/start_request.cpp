#include "lock/start_request.h"

#include <sstream>

#include "platform/ansi_text.h"

namespace kestrune {

StartOptions ReadCommandLine(const std::string& commandLine) {
    StartOptions options;
    bool requested = false;
    std::istringstream words(commandLine);
    std::string word;
    while (words >> word) {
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
        }
    }
    return options;
}

}  // namespace kestrune
