// Finding the running copy and asking things of it, from another copy.
#include "platform/win32/one_copy.h"

namespace kestrune {

UINT AnotherCopyMessage() { return RegisterWindowMessageA(kAnotherCopyMessageName); }

UINT EndRequestMessage() { return RegisterWindowMessageA(kEndRequestMessageName); }

namespace {

// The running copy's program window; it may still be starting, so it gets a moment to make it.
HWND FindRunningCopy() {
    constexpr int kTries = 20;
    constexpr DWORD kWaitMs = 100;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (HWND running = FindWindowA(kAppWindowClassName, nullptr)) return running;
        Sleep(kWaitMs);
    }
    return nullptr;
}

}  // namespace

void HandOverToRunningCopy() {
    if (HWND running = FindRunningCopy()) {
        DWORD processId = 0;
        GetWindowThreadProcessId(running, &processId);
        AllowSetForegroundWindow(processId);
        PostMessageA(running, AnotherCopyMessage(), 0, 0);
    }
}

namespace {

enum class OneCopy { Runs, Gone, Unknown };

// The running copy holds the one-copy mutex until its process has ended, so
// the name is there exactly as long as a copy runs (or is still ending).
OneCopy LookForOneCopy() {
    HANDLE oneCopy = OpenMutexA(SYNCHRONIZE, FALSE, kOneCopyMutexName);
    if (oneCopy) {
        CloseHandle(oneCopy);
        return OneCopy::Runs;
    }
    return GetLastError() == ERROR_FILE_NOT_FOUND ? OneCopy::Gone : OneCopy::Unknown;
}

}  // namespace

// Several askers may come at once (installers, scripts): the first one's
// request ends the copy, and each of the others either asks a copy that is
// already ending (which says yes), or finds its window gone, or gets no
// answer from a window on its way out. All of them then wait for the
// process to end, or for the mutex to go, and are told the truth.
EndAnswer AskRunningCopyToEnd() {
    // Exit slides the window away and writes the settings: seconds at most.
    constexpr UINT kAnswerWaitMs = 5000;
    constexpr DWORD kEndWaitMs = 30000;
    constexpr DWORD kLookEveryMs = 50;
    const ULONGLONG until = GetTickCount64() + kEndWaitMs;
    const auto waitedLongEnough = [until] { return GetTickCount64() >= until; };
    switch (LookForOneCopy()) {
        case OneCopy::Gone:
            return EndAnswer::NoneRunning;
        case OneCopy::Unknown:
            return EndAnswer::NoAnswer;
        case OneCopy::Runs:
            break;
    }
    // The window may still be starting, or already gone while the process ends.
    HWND running = nullptr;
    while (!(running = FindWindowA(kAppWindowClassName, nullptr))) {
        const OneCopy copy = LookForOneCopy();
        if (copy == OneCopy::Gone) return EndAnswer::Ended;
        if (copy == OneCopy::Unknown || waitedLongEnough()) return EndAnswer::NoAnswer;
        Sleep(kLookEveryMs);
    }
    DWORD processId = 0;
    GetWindowThreadProcessId(running, &processId);
    HANDLE process = processId ? OpenProcess(SYNCHRONIZE, FALSE, processId) : nullptr;
    DWORD_PTR granted = 0;
    const bool answered = SendMessageTimeoutA(running, EndRequestMessage(), 0, 0, SMTO_ABORTIFHUNG,
                                              kAnswerWaitMs, &granted) != 0;
    // A window on its way out answers no; a window still there means it.
    if (answered && granted != 1 && IsWindow(running)) {
        if (process) CloseHandle(process);
        return EndAnswer::Refused;
    }
    // Granted, or no answer from a window that may be on its way out: the
    // copy has ended once its process has, or once the mutex is gone.
    EndAnswer answer = EndAnswer::NoAnswer;
    if (process) {
        const ULONGLONG now = GetTickCount64();
        const DWORD left = now < until ? static_cast<DWORD>(until - now) : 0;
        if (WaitForSingleObject(process, left) == WAIT_OBJECT_0) answer = EndAnswer::Ended;
        CloseHandle(process);
        // The process ends after its mutex goes: nothing more to wait for.
        if (answer == EndAnswer::Ended || waitedLongEnough()) return answer;
    }
    for (;;) {
        const OneCopy copy = LookForOneCopy();
        if (copy == OneCopy::Gone) return EndAnswer::Ended;
        if (copy == OneCopy::Unknown || waitedLongEnough()) return EndAnswer::NoAnswer;
        Sleep(kLookEveryMs);
    }
}

}  // namespace kestrune
