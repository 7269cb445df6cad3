// The naive way to hold the pointer: clip it to the window every millisecond.
#include "bench_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    HWND window = bench::ShowWindowTitled(instance, "bench naive clip");
    MSG message{};
    for (;;) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) return 0;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        RECT rect{};
        GetWindowRect(window, &rect);
        ClipCursor(&rect);
        Sleep(1);
    }
}
