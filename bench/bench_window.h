// The one window each comparison program shows, and its message loop.
#pragma once

#include <windows.h>

namespace bench {

// WM_DESTROY posts WM_QUIT, so GetMessageA returns 0 and RunMessageLoop ends once the window is
// closed; every other message gets the default handling.
inline LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A plain overlapped window, shown and brought to the foreground.
inline HWND ShowWindowTitled(HINSTANCE instance, const char* title) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = "KestruneBenchWindow";
    RegisterClassA(&windowClass);
    // The window is a fixed 300 by 200 pixels at screen position 600, 400, the same in every
    // comparison program that uses this helper.
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, title, WS_OVERLAPPEDWINDOW, 600,
                                  400, 300, 200, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    return window;
}

inline int RunMessageLoop() {
    MSG message{};
    // GetMessageA returns 0 on WM_QUIT and -1 on error, and the > 0 test leaves the loop on
    // either.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}

}  // namespace bench
