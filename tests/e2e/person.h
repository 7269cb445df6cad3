// The owner at the keyboard and mouse: real input, through the system's input queue.
#pragma once

#include <windows.h>

#include <string>

namespace e2e {

// Moves the pointer to the control's centre and clicks there.
void Click(HWND control);
void MovePointer(int x, int y);
void Type(const std::string& text);
void PressKey(WORD virtualKey);
// One key going down (a repeat, when it is down already) or up.
void SendKey(WORD virtualKey, bool up);
void PressAltF4();
// Gives the program a moment to act on what it was sent.
void Settle(int ms = 200);

}  // namespace e2e
