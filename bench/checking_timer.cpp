// A window whose 10 ms timer looks at the clip and at its own rectangle but
// applies nothing: the least a poll that notices a dropped clip can cost.
#include "bench_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    HWND window = bench::ShowWindowTitled(instance, "bench checking timer");
    SetTimer(window, 1, 10, nullptr);
    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER) {
            RECT clip{}, rect{};
            GetClipCursor(&clip);
            GetWindowRect(window, &rect);
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
