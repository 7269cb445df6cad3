// The command line's requests, and whether this copy runs or hands over.
#include "lock/start_request.h"

#include <algorithm>
#include <vector>

#include "forms/ansi_text.h"

namespace kestrune {

namespace {

// The decimal numbers in words; none when any word is something else.
std::vector<std::uint64_t> Numbers(const std::vector<std::string>& words) {
    // Nineteen digits stay below 2^64, so std::stoull cannot throw out_of_range here.
    constexpr size_t kMaxDigits = 19;  // below 2^64
    std::vector<std::uint64_t> numbers;
    for (const std::string& word : words) {
        // One bad word empties the whole result, not just that word.
        if (word.empty() || word.size() > kMaxDigits ||
            !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return {};
        numbers.push_back(std::stoull(word));
    }
    return numbers;
}

// The count and the handles after /guard.
void ReadGuardWords(const std::vector<std::string>& words, StartOptions& options) {
    const std::vector<std::uint64_t> numbers = Numbers(words);
    // With no words or any bad word, the count stays 0 and there are no handles.
    if (numbers.empty()) return;
    // Capped at 1000 before the cast so the count fits in an int.
    options.quickRestarts = static_cast<int>(std::min<std::uint64_t>(numbers.front(), 1000));
    // The numbers after the count are handles; there may be none.
    options.handles.assign(numbers.begin() + 1, numbers.end());
}

}  // namespace

StartOptions ReadCommandLine(const std::string& commandLine) {
    constexpr const char* kBlanks = " \t";
    StartOptions options;
    bool requested = false;
    // Carried across iterations: each search resumes after the word just read.
    size_t end = 0;
    for (size_t start = commandLine.find_first_not_of(kBlanks); start != std::string::npos;
         start = commandLine.find_first_not_of(kBlanks, end)) {
        // find_first_of gives npos for the last word; min clamps it to the line's end.
        end = std::min(commandLine.find_first_of(kBlanks, start), commandLine.size());
        const std::string word = commandLine.substr(start, end - start);
        // A single character such as "/", or any word not starting with '/' or '-', is skipped.
        if (word.size() < 2 || (word.front() != '/' && word.front() != '-')) continue;
        const std::string name =
            LowerCaseAnsi(word.substr(word.size() > 2 && word.starts_with("--") ? 2 : 1));
        // Read anywhere on the line, before or after a request, and never counts as one.
        if (name == "quiet") {
            options.quiet = true;
        } else if (!requested && name == "close") {
            options.request = StartRequest::EndRunningCopy;
            requested = true;
        } else if (!requested && name == "uninstall-cleanup") {
            options.request = StartRequest::RemoveOwnAutostart;
            requested = true;
        } else if (!requested && name == "guard") {
            options.request = StartRequest::Guard;
            std::vector<std::string> rest;
            // Every remaining word goes to ReadGuardWords, switch-like ones too, and any such word
            // voids all the numbers.
            for (size_t from = commandLine.find_first_not_of(kBlanks, end);
                 from != std::string::npos; from = commandLine.find_first_not_of(kBlanks, end)) {
                end = std::min(commandLine.find_first_of(kBlanks, from), commandLine.size());
                rest.push_back(commandLine.substr(from, end - from));
            }
            ReadGuardWords(rest, options);
            // The guard request ends the scan, so no later word is read as a switch.
            break;
        } else if (!requested && name == "restore-autostart") {
            options.request = StartRequest::RestoreOwnAutostart;
            // The rest of the line, from its first to its last non-blank, is kept verbatim. With
            // nothing after the switch, command stays empty.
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
    // With no lock at all the copy refuses, whatever heldBefore says.
    if (!lockHad) return OneCopyStart::Refuse;
    return heldBefore ? OneCopyStart::HandOver : OneCopyStart::Run;
}

}  // namespace kestrune
