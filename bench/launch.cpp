// Starts a program and reports, tab-separated, the milliseconds until it
// shows a window and its peak working set in KiB two seconds later; then
// ends it.
//
//   bench-launch <program.exe>
#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <string>

namespace {

// Passed to FindShownWindow through EnumWindows' LPARAM: the started process's id in, and whether
// a visible window of it was met out.
struct Search {
    DWORD processId;
    bool found;
};

// Returning FALSE stops EnumWindows at the first visible window owned by the process; TRUE moves
// on to the next top-level window.
BOOL CALLBACK FindShownWindow(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<Search*>(lParam);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == search->processId && IsWindowVisible(window)) {
        search->found = true;
        return FALSE;
    }
    return TRUE;
}

// Ticks elapsed times 1000 over ticks per second; for example, 30 000 ticks at 10 MHz give 3 ms.
double MsSince(const LARGE_INTEGER& start) {
    LARGE_INTEGER now{}, frequency{};
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench-launch <program.exe>\n");
        return 2;
    }
    std::string commandLine = std::string("\"") + argv[1] + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    LARGE_INTEGER start{};
    // The clock starts before CreateProcessA, so the reported time includes creating the process.
    QueryPerformanceCounter(&start);
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "bench-launch: cannot start %s\n", argv[1]);
        return 1;
    }
    Search search{process.dwProcessId, false};
    // Polls about every millisecond and gives up after 30 s, leaving found false for a program
    // that never shows a window.
    while (!search.found && MsSince(start) < 30000) {
        EnumWindows(FindShownWindow, reinterpret_cast<LPARAM>(&search));
        if (!search.found) Sleep(1);
    }
    const double visibleMs = MsSince(start);
    Sleep(2000);
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory);
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 5000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // The process is ended and its handles are closed before this report, so a program that showed
    // no window is not left running.
    if (!search.found) {
        std::fprintf(stderr, "bench-launch: %s showed no window\n", argv[1]);
        return 1;
    }
    std::printf("%.0f\t%llu\n", visibleMs,
                static_cast<unsigned long long>(memory.PeakWorkingSetSize / 1024));
    return 0;
}
