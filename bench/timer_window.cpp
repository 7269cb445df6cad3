// A window whose one 10 ms timer does nothing: what any program that polls
// at Windows' timer floor costs.
#include "bench_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    HWND window = bench::ShowWindowTitled(instance, "bench timer window");
    SetTimer(window, 1, 10, nullptr);  // WM_TIMER goes to DefWindowProc, which does nothing with it
    return bench::RunMessageLoop();
}
