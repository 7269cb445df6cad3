// Password boxes that answer other programs with an empty text.
#include "platform/win32/password_box.h"

#include <vector>

namespace kestrune {

namespace {

// Set on a box while the program reads it itself: that read is a plain call
// on this thread, but InSendMessageEx still reports the message another
// program sent, which the thread may be handling at that moment.
constexpr const char* kOwnReadProperty = "Kestrune.OwnRead";

bool ReadsText(UINT message) {
    return message == WM_GETTEXT || message == WM_GETTEXTLENGTH || message == EM_GETLINE;
}

// Windows never copies out of a password box; the program never changes a
// mask once the box is set up.
bool AlwaysRefused(UINT message) {
    return message == WM_COPY || message == WM_CUT || message == EM_SETPASSWORDCHAR;
}

// The box's own procedure is kept in its GWLP_USERDATA, which edit controls
// leave to the program.
LRESULT CALLBACK RefuseOtherThreads(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(box, GWLP_USERDATA));
    if (AlwaysRefused(message)) return 0;
    if (ReadsText(message) && !GetPropA(box, kOwnReadProperty) &&
        (InSendMessageEx(nullptr) & ISMEX_SEND)) {
        if (message == WM_GETTEXT && wParam > 0 && lParam)
            reinterpret_cast<char*>(lParam)[0] = '\0';
        return 0;
    }
    if (message == WM_SETTEXT && lParam) {
        const std::string text(reinterpret_cast<const char*>(lParam));
        const auto limit =
            static_cast<std::size_t>(CallWindowProcA(original, box, EM_GETLIMITTEXT, 0, 0));
        if (text.size() > limit)
            return CallWindowProcA(original, box, message, wParam,
                                   reinterpret_cast<LPARAM>(text.substr(0, limit).c_str()));
    }
    return CallWindowProcA(original, box, message, wParam, lParam);
}

}  // namespace

void KeepTextFromOtherPrograms(HWND box) {
    const LONG_PTR original = GetWindowLongPtrA(box, GWLP_WNDPROC);
    SetWindowLongPtrA(box, GWLP_USERDATA, original);
    SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RefuseOtherThreads));
}

std::string OwnTextOf(HWND box) {
    // A box whose mark cannot be set answers this read with an empty text,
    // as it answers another program: no password is let out on a failure.
    SetPropA(box, kOwnReadProperty, box);
    std::vector<char> text(static_cast<std::size_t>(GetWindowTextLengthA(box)) + 1);
    const int length = GetWindowTextA(box, text.data(), static_cast<int>(text.size()));
    RemovePropA(box, kOwnReadProperty);
    return std::string(text.data(), static_cast<std::size_t>(length > 0 ? length : 0));
}

}  // namespace kestrune
