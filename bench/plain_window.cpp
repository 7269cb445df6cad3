// A minimal Windows program: one window and its message loop.
#include "bench_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    bench::ShowWindowTitled(instance, "bench plain window");
    return bench::RunMessageLoop();
}
