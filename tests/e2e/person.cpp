#include "person.h"

#include <algorithm>

#include "check.h"
#include "probe.h"

namespace e2e {

namespace {

// A button event that carries its place, as a real mouse's does: Wine can
// replay the X pointer's echo of an earlier SetCursorPos after the pointer
// was moved on, and a bare button event would then land where that left it.
void SendMouseButtonAt(POINT at, DWORD flags) {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(at.x - left, 65535, width - 1);
    input.mi.dy = MulDiv(at.y - top, 65535, height - 1);
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    SendInput(1, &input, sizeof input);
}

}  // namespace

void SendKey(WORD virtualKey, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

void Settle(int ms) { Sleep(static_cast<DWORD>(ms)); }

void MovePointer(int x, int y) {
    SetCursorPos(x, y);
    // Wine moves the X pointer on one connection and may read it back on
    // another: under load a read at once can still see the place before.
    Settle(20);
}

POINT PointerSentTo(int x, int y, const RECT& heldIn) {
    const POINT wanted{std::clamp<LONG>(x, heldIn.left, heldIn.right - 1),
                       std::clamp<LONG>(y, heldIn.top, heldIn.bottom - 1)};
    POINT at{};
    for (int tries = 0; tries < 3; ++tries) {
        MovePointer(x, y);
        at = PointerPosition();
        const bool inside = at.x >= heldIn.left && at.x < heldIn.right && at.y >= heldIn.top &&
                            at.y < heldIn.bottom;
        if (!inside || (at.x == wanted.x && at.y == wanted.y)) break;
        Settle(100);
    }
    return at;
}

FarCorners PointerSentToFarCorners(const RECT& heldIn) {
    const RECT screen = ScreenRect();
    const POINT topLeft = PointerSentTo(screen.left, screen.top, heldIn);
    return FarCorners{topLeft, PointerSentTo(screen.right - 1, screen.bottom - 1, heldIn)};
}

void ClickWhereThePointerIs() {
    INPUT input[2]{};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
}

void Click(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    const POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    MovePointer(centre.x, centre.y);
    Settle(50);
    SendMouseButtonAt(centre, MOUSEEVENTF_LEFTDOWN);
    SendMouseButtonAt(centre, MOUSEEVENTF_LEFTUP);
    Settle();
}

void PressKey(WORD virtualKey) {
    SendKey(virtualKey, false);
    SendKey(virtualKey, true);
    Settle();
}

void Type(const std::string& text) {
    for (char c : text) {
        const SHORT scan = VkKeyScanA(c);
        const WORD key = LOBYTE(scan);
        const bool shift = (HIBYTE(scan) & 1) != 0;
        if (shift) SendKey(VK_SHIFT, false);
        SendKey(key, false);
        SendKey(key, true);
        if (shift) SendKey(VK_SHIFT, true);
    }
    Settle(100);
}

void PressAltF4() {
    SendKey(VK_MENU, false);
    SendKey(VK_F4, false);
    SendKey(VK_F4, true);
    SendKey(VK_MENU, true);
    Settle();
}

void PressChord(const std::vector<WORD>& keys) {
    for (WORD key : keys) SendKey(key, false);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) SendKey(*key, true);
    Settle();
}

bool CheckPromptThenEsc(const std::string& how) {
    const HWND prompt = WaitForWindow(Window::Prompt, 3000);
    if (!Check(prompt != nullptr, how + ": the program asks for the password")) return false;
    PressKey(VK_ESCAPE);
    Check(WaitUntilGone(Window::Prompt), how + ": Esc closes the prompt");
    return true;
}

}  // namespace e2e
