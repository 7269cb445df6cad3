// The main window as designed: its frame, buttons, options, timers and the
// notification-area popup menu.
#pragma once

#include "forms/form.h"
#include "platform/wording.h"

namespace kestrune {

// Every control of the main window, in design order (the menu items in menu
// order), and the one place each name is written (forms/control_designs.h
// tells how the list is read). Positions and sizes are in twips.
#define KESTRUNE_FRM_TRAP_CONTROLS(X)                                                 \
    X(fraBorder, Frame, 30, -60, 5970, 1140)                                          \
    X(cmdExit, Button, "E&xit", 412, 195, 960, 345, 4)                                \
    X(cmdTrap, Button, "&Trap Mouse", 1552, 195, 1140, 345, 3)                        \
    X(cmdFree, Button, "&Free Mouse", 2857, 195, 1140, 345, 2, false)                 \
    X(cmdChangePassword, Button, "Change &Password", 4132, 195, 1500, 345, 1)         \
    X(chkLoadWithWin, CheckBox, words.startWithSession, 176, 675, 2250, 195, 5)       \
    X(optHide, OptionButton, "Hide on startup", 2509, 675, 1380, 195, 6)              \
    X(optTrapOnStart, OptionButton, "Trap Mouse on startup", 3964, 675, 1905, 195, 7) \
    X(cmdHide, Button, "Hide", 5355, 900, 570, 255, 0)                                \
    X(tmrOnTop, Timer, 1, false)                                                      \
    /* looks every few seconds whether the person has been away long enough: */       \
    /* a free program stays as cheap as an idle one */                                \
    X(tmrIdle, Timer, 5000, false)                                                    \
    X(mnuShow, MenuItem, "&Show")                                                     \
    X(mnuHide, MenuItem, "&Hide")                                                     \
    X(mnuSplit, MenuItem, "-")                                                        \
    X(mnuTrap, MenuItem, "&Trap Mouse")                                               \
    X(mnuOptions, MenuItem, "&Options...")                                            \
    X(mnuSplit2, MenuItem, "-")                                                       \
    X(mnuExit, MenuItem, "E&xit")

// words: the system's own, for the autostart check box.
FormDesign FrmTrapDesign(const Wording& words);

}  // namespace kestrune
