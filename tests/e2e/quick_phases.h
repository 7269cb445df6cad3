// Trapping without the mouse, with real input: the hotkey at a hidden
// program, the Options dialog from the tray, and the trap after idle time.
#pragma once

#include <string>

namespace e2e {

// Runs the named phase; false when there is no such phase.
bool RunQuickTrapPhase(const std::string& name);

}  // namespace e2e
