// The owner at the keyboard and mouse: real input, through the system's input queue.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

// The password the walk sets on its first run.
inline constexpr const char* kPassword = "Secret1";

// Moves the pointer to the control's centre and clicks there.
void Click(HWND control);
// A left click with real input, wherever the pointer is.
void ClickWhereThePointerIs();
void MovePointer(int x, int y);
// Sends the pointer to (x, y) as another program would and reads where it
// ends: (x, y) moved into heldIn when the pointer is held there (the screen
// when it is free). Wine can replay the X pointer's echo of an earlier move
// just after this one, which puts the pointer back where it was: a reading
// inside heldIn short of that place is taken again, up to three times; one
// outside heldIn never is.
POINT PointerSentTo(int x, int y, const RECT& heldIn);
// The same, to the screen's top-left corner, then to its bottom-right one.
struct FarCorners {
    POINT topLeft;
    POINT bottomRight;
};
FarCorners PointerSentToFarCorners(const RECT& heldIn);
void Type(const std::string& text);
void PressKey(WORD virtualKey);
// One key going down (a repeat, when it is down already) or up.
void SendKey(WORD virtualKey, bool up);
void PressAltF4();
// Holds the keys down in order and lets them go in reverse, as a person presses a hotkey.
void PressChord(const std::vector<WORD>& keys);
// Gives the program a moment to act on what it was sent.
void Settle(int ms = 200);
// After a close request while trapped: checks that the password prompt comes
// up and that Esc closes it. "how" names the request in the report. Returns
// whether the prompt came.
bool CheckPromptThenEsc(const std::string& how);

}  // namespace e2e
