// One running copy per session, and what other copies ask of it: the names
// they find it by, the handing over of a second start, and the installer's
// request to end.
#pragma once

#include "platform/win32/windows_api.h"

namespace kestrune {

// Held by the running copy. One copy per session: two would trap the same
// area and undo each other's settings.
inline constexpr const char* kOneCopyMutexName = "Local\\Olvenmark.Kestrune.OneCopy";
// The class of the running copy's hidden program window, which other copies look for.
inline constexpr const char* kAppWindowClassName = "KestruneApp";
// Posted by a second copy to the running copy's program window.
inline constexpr const char* kAnotherCopyMessageName = "Olvenmark.Kestrune.AnotherCopyStarted";
// Sent by the installer's copy; the answer is 1 when the running copy will end.
inline constexpr const char* kEndRequestMessageName = "Olvenmark.Kestrune.EndRequest";

// The ids this session gave those names; 0 when it could not register them.
UINT AnotherCopyMessage();
UINT EndRequestMessage();

// Run by that other copy: tells the running copy, if its window can be
// found, and lets it come to the foreground.
void HandOverToRunningCopy();

enum class EndAnswer { NoneRunning, Ended, Refused, NoAnswer };
// Run by the installer's copy: asks the running copy, if any, to end and
// waits until its process has ended.
EndAnswer AskRunningCopyToEnd();

}  // namespace kestrune
