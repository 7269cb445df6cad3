// The Options dialog as designed.
#pragma once

#include <string>

#include "forms/form.h"

namespace kestrune {

// Every control of the dialog, in design order, and the one place each name
// is written (forms/control_designs.h tells how the list is read); the rows
// and the builders that keep a row's controls in line are those of
// frm_options_design.cpp. Positions and sizes are in twips.
#define KESTRUNE_FRM_OPTIONS_CONTROLS(X)                                                \
    X(chkHotKey, Check, "Trap Mouse with the &hotkey:", 180, kHotKeyRow, 2700, 0)       \
    X(chkCtrl, Check, "&Ctrl", 420, kChordCheckTop, 720, 1)                             \
    X(chkAlt, Check, "A&lt", 1200, kChordCheckTop, 660, 2)                              \
    X(chkShift, Check, "&Shift", 1920, kChordCheckTop, 780, 3)                          \
    X(lblKey, RowLabel, "&Key:", 2820, kChordRow, 540)                                  \
    X(txtKey, Box, 3420, kChordRow, 660, 3, 4)                                          \
    X(lblIdle, RowLabel, "Trap Mouse &after", 180, kIdleRow, 1440)                      \
    X(txtIdle, Box, 1680, kIdleRow, 540, 3, 5)                                          \
    X(lblMinutes, RowLabel, "minutes without input (0: never)", 2310, kIdleRow, 2640)   \
    /* wraps, and grows down, where the desktop lacks a quick trap: */                  \
    X(lblLacked, Label, lacked, 180, kButtonRow, 2520, 375)                             \
    X(cmdOkay, DefaultButton, "Okay", 2790, kButtonRow, kButtonWidth, kButtonHeight, 6) \
    X(cmdCancel, CancelButton, "Cancel", 3930, kButtonRow, kButtonWidth, kButtonHeight, 7)

// lacked: what Options says the desktop lacks (QuickTrapsLackedText), laid
// out with the rest; empty on a desktop that has both quick traps.
FormDesign FrmOptionsDesign(const std::string& lacked = "");

}  // namespace kestrune
