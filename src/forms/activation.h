// Where the activation goes when a window of the program goes away, as
// Windows passes it on: to the modal owner the window was shown over when
// the owner is shown, else to the front-most window left that is shown and not minimized, else
// nowhere. The Qt face does so itself, since X leaves the focus nowhere
// (without a window manager) or where the window manager likes, and the sim
// does so as Windows does.
#pragma once

#include <optional>
#include <vector>

#include "platform/types.h"

namespace kestrune {

struct WindowLeft {
    WindowHandle window = 0;
    bool shown = false;
    bool minimized = false;
};

// owner: the modal owner, if any; frontToBack: the windows in their stacking
// order, the one going away among them or not. 0 for nowhere.
WindowHandle ActivatedAfter(WindowHandle goingAway, const std::optional<WindowLeft>& owner,
                            const std::vector<WindowLeft>& frontToBack);

}  // namespace kestrune
