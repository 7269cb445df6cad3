// What the Windows host keeps for each loaded form, and finding a control's
// native window.
#include "platform/win32/form_window.h"

#include <algorithm>

namespace kestrune {

namespace {

template <class Predicate>
NativeControl* FindNative(std::vector<NativeControl>& controls, Predicate matches) {
    auto found = std::find_if(controls.begin(), controls.end(), matches);
    return found == controls.end() ? nullptr : &*found;
}

}  // namespace

NativeControl* FormWindow::WithId(int id) {
    return FindNative(controls, [id](const NativeControl& native) { return native.id == id; });
}

NativeControl* FormWindow::WithHwnd(HWND control) {
    if (!control) return nullptr;
    return FindNative(controls,
                      [control](const NativeControl& native) { return native.hwnd == control; });
}

NativeControl* FormWindow::For(const Control& control) {
    return FindNative(
        controls, [&control](const NativeControl& native) { return native.control == &control; });
}

}  // namespace kestrune
