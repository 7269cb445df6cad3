// Whether the X server lets a key break every grab, from the keyboard
// layout's options as the root window names them.
//
// XKB binds two server actions to keys when the layout has the option
// grab:break_actions: Ctrl+Alt+Keypad / ends every pointer and keyboard
// grab (XF86Ungrab), Ctrl+Alt+Keypad * kills each client that holds one
// (XF86ClearGrab). Any program may switch the option on at any time
// (setxkbmap -option grab:break_actions), and it is written to the root
// window's _XKB_RULES_NAMES. The X server itself once had switches of its
// own for these keys, AllowDeactivateGrabs and AllowClosedownGrabs in
// xorg.conf; the extension that let a client read them (XFree86-Misc) is
// gone from current servers, which leave the keys to the layout alone, so
// the layout's options are all a client can learn.
#pragma once

#include <string_view>

namespace kestrune {

// What _XKB_RULES_NAMES holds (type STRING): five fields, each ended by a
// NUL (the last may lack it): the rules file, the model, the layout, the
// variant and the options, comma-separated. True when grab:break_actions is
// among the options; false for anything else, fewer fields or none.
bool GrabBreakingKeysOn(std::string_view rulesNames);

// What the owner is told, in the held window, when a trap starts with those
// keys on and each time they come on during one.
inline constexpr const char* kGrabBreakingNotice =
    "This keyboard layout lets Ctrl+Alt+Keypad / and Ctrl+Alt+Keypad * break any program's hold "
    "on the pointer and the keyboard (its grab:break_actions option). Kestrune takes its hold "
    "back at once, and starts again trapped if those keys end it, but while the option is on, "
    "another program can press them too.";

}  // namespace kestrune
