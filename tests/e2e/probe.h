// Looking at the running program from outside, as another program can:
// its windows, their controls, texts, rectangles and styles.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

// The program's three windows, told apart by the texts of their controls.
enum class Window { Main, Prompt, ChangePassword, Options };

HWND FindProgramWindow(Window which);
// Waits up to timeoutMs for the window to exist and be visible (or to be gone).
HWND WaitForWindow(Window which, int timeoutMs = 5000);
bool WaitUntilGone(Window which, int timeoutMs = 5000);
// Waits up to 3 s for a popup menu of the program to show; null when none does.
HWND WaitForPopupMenu();
// Waits up to timeoutMs for the control to be enabled.
bool WaitUntilEnabled(HWND control, int timeoutMs = 5000);

// The child control whose text is text (mnemonic ampersands included).
HWND FindControl(HWND window, const std::string& text);
// The n-th edit control of the window, in creation order.
HWND FindEdit(HWND window, int n);

std::string TextOf(HWND window);  // WM_GETTEXT, as any program can send it
RECT RectOf(HWND window);
// The part inside the window's frame, in screen pixels: where a trapped pointer is held.
RECT ClientRectOf(HWND window);
bool IsTopmost(HWND window);
bool IsShown(HWND window);
bool IsChecked(HWND control);
DWORD ProcessOf(HWND window);
// Whether the process has not ended yet.
bool StillRuns(DWORD processId);

// Every top-level window of the process and every child of each.
std::vector<HWND> AllWindowsOf(DWORD processId);

RECT CurrentClip();
POINT PointerPosition();
RECT ScreenRect();

bool SameRect(const RECT& a, const RECT& b);
// The window is shown and the clip is its client area.
bool HeldIn(HWND window);
std::string Describe(const RECT& rect);

}  // namespace e2e
