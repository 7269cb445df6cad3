// A password box that keeps its text from other programs. Windows refuses
// other processes WM_GETTEXT on a password box; Wine hands the text over,
// so the box refuses such requests itself.
#pragma once

#include "forms/secret_text.h"

#include "platform/win32/windows_api.h"

namespace kestrune {

// Makes the box answer text requests sent from other threads with an empty
// text, refuse to copy or cut its text and to change its mask, and hold text
// set from outside to its length limit, as typing does.
void KeepTextFromOtherPrograms(HWND box);

// The program's own read of a box's text, straight into a SecretText. It is
// never refused, not even while the thread is handling a message another
// program sent (a WM_SETTEXT whose change notice makes the program read the box).
void ReadOwnText(HWND box, SecretText& into);

// Empties a password box, overwriting its text first where the box keeps it.
void EmptyPasswordBox(HWND box);

}  // namespace kestrune
