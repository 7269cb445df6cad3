// A password box that keeps its text from other programs. Windows refuses
// other processes WM_GETTEXT on a password box; Wine hands the text over,
// so the box refuses such requests itself.
#pragma once

#include "platform/win32/windows_api.h"

namespace kestrune {

// Makes the box answer text requests sent from other threads (the program
// reads its boxes on its one window thread) with an empty text.
void KeepTextFromOtherPrograms(HWND box);

}  // namespace kestrune
