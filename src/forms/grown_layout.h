// A form's controls laid out again for the text they show: the design's
// rectangles are the least each control gets, and a control whose text needs
// more room gets it. What it grows by pushes the controls after it in its
// row to the right, and those under it in its column down; a column (the
// controls that share a left edge) keeps that edge, a row (a shared top
// edge) its top. A container grows to keep its margins around what it
// holds, and the form grows to keep its own. Where every text fits, nothing
// moves. All in pixels.
#pragma once

#include <vector>

#include "platform/types.h"

namespace kestrune {

struct LayoutItem {
    Rect design;
    int neededWidth = 0;  // what its text needs; 0: nothing
    int neededHeight = 0;
    bool container = false;  // holds the items whose design lies within it
};

struct GrownLayout {
    std::vector<Rect> rects;  // one per item, in order
    int clientWidth = 0;
    int clientHeight = 0;
};

GrownLayout GrowToFit(const std::vector<LayoutItem>& items, int clientWidth, int clientHeight);

}  // namespace kestrune
