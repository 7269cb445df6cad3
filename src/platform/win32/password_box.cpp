// Password boxes that answer other programs with an empty text.
#include "platform/win32/password_box.h"

#include <string_view>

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
        const std::string_view text(reinterpret_cast<const char*>(lParam));
        const auto limit =
            static_cast<std::size_t>(CallWindowProcA(original, box, EM_GETLIMITTEXT, 0, 0));
        if (text.size() > limit) {
            const SecretText cut(text.substr(0, limit));
            return CallWindowProcA(original, box, message, wParam,
                                   reinterpret_cast<LPARAM>(cut.CStr()));
        }
    }
    return CallWindowProcA(original, box, message, wParam, lParam);
}

}  // namespace

void KeepTextFromOtherPrograms(HWND box) {
    const LONG_PTR original = GetWindowLongPtrA(box, GWLP_WNDPROC);
    SetWindowLongPtrA(box, GWLP_USERDATA, original);
    SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RefuseOtherThreads));
}

void ReadOwnText(HWND box, SecretText& into) {
    // A box whose mark cannot be set answers this read with an empty text,
    // as it answers another program: no password is let out on a failure.
    SetPropA(box, kOwnReadProperty, box);
    into.Resize(static_cast<std::size_t>(GetWindowTextLengthA(box)));
    const int length = GetWindowTextA(box, into.Data(), static_cast<int>(into.Size() + 1));
    RemovePropA(box, kOwnReadProperty);
    into.Resize(static_cast<std::size_t>(length > 0 ? length : 0));
}

// The edit control keeps its text in a block of its own: a text of the same
// length written over it first replaces the password in that block, where
// an empty text alone would only end it at its first byte.
void EmptyPasswordBox(HWND box) {
    const int length = GetWindowTextLengthA(box);
    if (length > 0) {
        SecretText filler;
        filler.Resize(static_cast<std::size_t>(length));
        for (std::size_t i = 0; i < filler.Size(); ++i) filler.Data()[i] = '*';
        SetWindowTextA(box, filler.CStr());
    }
    SetWindowTextA(box, "");
}

}  // namespace kestrune
