// What kestrune.exe is asked to do by its command line. Started with none it
// runs as usual; the installer starts the installed copy with a switch:
//   /close              ask the running copy, if any, to end as Exit would;
//   /close /quiet       the same, without a message when it is refused;
//   /uninstall-cleanup  remove the autostart entry if it starts this copy;
//   /restore-autostart <command>
//                       after an upgrade, write the autostart entry again if
//                       <command>, the entry found before it, started this copy.
// And the program starts itself with one while the pointer is trapped
// (lock/guardian_rule.h):
//   /guard <restarts> <handle>...
//                       wait on the copy the handles (the platform's, as
//                       decimal numbers) lead to, as its guardian, and go on
//                       as the program, trapped, should it end unsaid.
//                       <restarts>: the quick restarts in a row before it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrune {

enum class StartRequest {
    Run,
    EndRunningCopy,
    RemoveOwnAutostart,
    RestoreOwnAutostart,
    Guard,
    RunTrapped  // what a guardian goes on as; no switch asks for it
};

struct StartOptions {
    StartRequest request = StartRequest::Run;
    bool quiet = false;
    std::string command;  // what follows /restore-autostart, quotes and inner spaces kept
    // /guard: the count first, then the handles. A word that is not a
    // decimal number leaves the count 0 and no handles at all.
    int quickRestarts = 0;
    std::vector<std::uint64_t> handles;
};

// Switches start with '/', '-' or "--" and are read without regard to case;
// the first request counts, other words are ignored.
StartOptions ReadCommandLine(const std::string& commandLine);

// What a copy started to run does, from what asking the system for the
// one-copy lock told it: the first copy runs, a later one hands over to the
// running copy and ends. When no lock could be had at all, the system cannot
// say which this is and the copy does not start: two copies would fight over
// the pointer's clip and the settings, which is worse than none starting.
enum class OneCopyStart { Run, HandOver, Refuse };
OneCopyStart StartAsOneCopy(bool lockHad, bool heldBefore);

inline constexpr const char* kOneCopyUnknownMessage =
    "Kestrune could not check whether another copy of it is already running, so it has not "
    "started. Try again; if this keeps happening, restart Windows.";

}  // namespace kestrune
