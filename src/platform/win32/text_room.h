// The room a native control needs for its text: the text as the control's own
// font draws it (the mnemonic '&' not drawn), plus what the control draws
// around it. A push button draws its raised edge and, inside that, the focus
// rectangle on each side; a check box or option button draws its box, then a
// gap of half a character, then the text; a text box holds one line inside
// its sunken edge; a label is its text. Frames and pictures need nothing for
// text (0 by 0): a frame grows with what it holds, a picture is its icon.
#pragma once

#include "forms/control.h"

namespace kestrune {

struct TextExtent {
    int width = 0;   // of the caption; a text box's own text is not measured
    int height = 0;  // of a line in the control's font
    int averageCharWidth = 0;
};

// What Windows draws around text, in pixels at the control's DPI.
struct ControlMetrics {
    int checkBox = 0;  // the side of a check box's or option button's box
    int edgeX = 0;     // a 3-D edge's width and height
    int edgeY = 0;
};

struct NeededRoom {
    int width = 0;
    int height = 0;
    bool operator==(const NeededRoom&) const = default;
};

NeededRoom NeededSize(ControlKind kind, TextExtent text, ControlMetrics metrics);

}  // namespace kestrune
