// The message loop: dialog keys (Tab, arrows, Enter, Esc, Alt+mnemonics)
// go to the form they were typed in; the rest is dispatched. A WM_QUIT ends
// no loop: any program may post one to this thread, so it is handed to the
// runtime as a request to close, and the loop goes on. Nor does a failed
// wait for the next message: a message sent from outside that the system
// could not copy in (a text of a million characters) makes GetMessage fail
// once, and the next wait goes on as before. Posted messages another program
// may have made up reach no window (outside_messages.h).
#include <cstdio>

#include "platform/win32/outside_messages.h"
#include "platform/win32/win32_host.h"

namespace kestrune {

void Win32Host::PumpPending() {
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            runtime_->QuitRequested();
        else
            DeliverMessage(message);
    }
}

namespace {

// After a failed wait, the next one waits this long first, so that a
// failure that repeats costs no busy loop.
constexpr DWORD kAfterFailedWaitMs = 10;

}  // namespace

void Win32Host::RunUntil(const std::function<bool()>& done) {
    MSG message{};
    while (!done()) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == -1) {
            char text[96];
            std::snprintf(text, sizeof text, "Kestrune: waiting for a message failed (%lu)\n",
                          GetLastError());
            OutputDebugStringA(text);
            MsgWaitForMultipleObjects(0, nullptr, FALSE, kAfterFailedWaitMs, QS_ALLINPUT);
            continue;
        }
        if (got == 0)
            runtime_->QuitRequested();
        else
            DeliverMessage(message);
    }
}

void Win32Host::DeliverMessage(MSG& message) {
    if (!TakesPosted(message.message, message.wParam, message.lParam)) return;
    HWND form = FormWindowOf(message.hwnd);
    if (form && IsDialogMessageA(form, &message)) return;
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

// Each piece of work waits for a message of its own. A queue another
// program has filled (10,000 messages) refuses that message: the work then
// waits for the next one that gets through, or for the next timer tick,
// which no full queue holds up. Another program's kRunPostedWork only runs
// the next piece sooner.
void Win32Host::Post(std::function<void()> work) {
    posted_.push_back(std::move(work));
    WakeForPostedWork();
}

void Win32Host::WakeForPostedWork() {
    if (posted_.size() > wakesPending_ && PostMessageA(appWindow_, kRunPostedWork, 0, 0))
        ++wakesPending_;
}

void Win32Host::RunNextPostedWork() {
    if (wakesPending_ > 0) --wakesPending_;
    if (posted_.empty()) return;
    std::function<void()> work = std::move(posted_.front());
    posted_.pop_front();
    WakeForPostedWork();
    work();
}

}  // namespace kestrune
