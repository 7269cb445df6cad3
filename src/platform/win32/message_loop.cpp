// The message loop: dialog keys (Tab, arrows, Enter, Esc, Alt+mnemonics)
// go to the form they were typed in; the rest is dispatched. A WM_QUIT ends
// no loop: any program may post one to this thread, so it is handed to the
// runtime as a request to close, and the loop goes on.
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

void Win32Host::RunUntil(const std::function<bool()>& done) {
    MSG message{};
    while (!done()) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == -1) return;
        if (got == 0)
            runtime_->QuitRequested();
        else
            DeliverMessage(message);
    }
}

void Win32Host::DeliverMessage(MSG& message) {
    HWND form = FormWindowOf(message.hwnd);
    if (form && IsDialogMessageA(form, &message)) return;
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

void Win32Host::Post(std::function<void()> work) {
    posted_.push_back(std::move(work));
    PostMessageA(appWindow_, kRunPostedWork, 0, 0);
}

void Win32Host::RunNextPostedWork() {
    if (posted_.empty()) return;
    std::function<void()> work = std::move(posted_.front());
    posted_.pop_front();
    work();
}

}  // namespace kestrune
