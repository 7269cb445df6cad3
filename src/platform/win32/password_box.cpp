#include "platform/win32/password_box.h"

namespace kestrune {

namespace {

bool ReadsText(UINT message) {
    return message == WM_GETTEXT || message == WM_GETTEXTLENGTH || message == EM_GETLINE;
}

// The box's own procedure is kept in its GWLP_USERDATA, which edit controls
// leave to the program.
LRESULT CALLBACK RefuseOtherThreads(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(box, GWLP_USERDATA));
    if (ReadsText(message) && (InSendMessageEx(nullptr) & ISMEX_SEND)) {
        if (message == WM_GETTEXT && wParam > 0 && lParam) reinterpret_cast<char*>(lParam)[0] = '\0';
        return 0;
    }
    return CallWindowProcA(original, box, message, wParam, lParam);
}

}  // namespace

void KeepTextFromOtherPrograms(HWND box) {
    const LONG_PTR original = GetWindowLongPtrA(box, GWLP_WNDPROC);
    SetWindowLongPtrA(box, GWLP_USERDATA, original);
    SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RefuseOtherThreads));
}

}  // namespace kestrune
