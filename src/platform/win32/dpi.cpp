// Per-monitor DPI awareness, a window's DPI, and twips to pixels.
#include "platform/win32/dpi.h"

#include <cmath>

namespace kestrune {

namespace {

// The per-monitor calls arrived in Windows 10; looked up by name so that the
// program still starts on an older Windows, where the system DPI is all there is.
template <class Function>
Function User32Function(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), name)));
}

}  // namespace

void BecomeDpiAware() {
    using SetContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
    // Fails harmlessly when the manifest has already set the awareness.
    if (auto setContext = User32Function<SetContext>("SetProcessDpiAwarenessContext"))
        setContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    else
        SetProcessDPIAware();
}

UINT SystemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : kDefaultDpi;
}

UINT WindowDpi(HWND window) {
    using GetDpi = UINT(WINAPI*)(HWND);
    static const GetDpi getDpiForWindow = User32Function<GetDpi>("GetDpiForWindow");
    const UINT dpi = getDpiForWindow ? getDpiForWindow(window) : 0;
    return dpi != 0 ? dpi : SystemDpi();
}

int SystemMetricAt(int index, UINT dpi) {
    using GetMetric = int(WINAPI*)(int, UINT);
    static const GetMetric getMetricForDpi = User32Function<GetMetric>("GetSystemMetricsForDpi");
    if (getMetricForDpi) return getMetricForDpi(index, dpi);
    return MulDiv(GetSystemMetrics(index), static_cast<int>(dpi), static_cast<int>(SystemDpi()));
}

}  // namespace kestrune
