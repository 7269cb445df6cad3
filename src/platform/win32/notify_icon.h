// The program's tray record in the form Shell_NotifyIconA takes.
#pragma once

#include "platform/types.h"
#include "platform/win32/windows_api.h"

namespace kestrune {

// The shell is told the size of the version-1 layout, which is the record the
// program fills (window, id, flags, callback message, icon, 64-byte tip), and
// the 64-byte tip is what the shell then reads.
static_assert(NOTIFYICONDATAA_V1_SIZE == kNotifyIconDataSize,
              "the program's record size must be the Windows version-1 size");

// The tip is copied byte for byte, cut to 63 bytes and always NUL-terminated.
NOTIFYICONDATAA ToNotifyIconDataA(const NotifyIconData& data);

}  // namespace kestrune
