// A form laid out again for its text: the design is the least, a control
// whose text needs more gets it, and what it grows by moves the controls
// after it and the form around them; where every text fits, nothing moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/grown_layout.h"

namespace kestrune {

namespace {

// A form of 200x100 in the manner of the main window: a frame around two
// rows, three buttons over a check box and an option, and a small button
// low at the right.
constexpr int kFrame = 0, kExit = 1, kTrap = 2, kFree = 3, kCheck = 4, kOption = 5, kHide = 6;
std::vector<LayoutItem> MainLike() {
    return {
        LayoutItem{{2, 0, 196, 96}, 0, 0, true}, LayoutItem{{10, 10, 60, 30}, 40, 20},  // kExit
        LayoutItem{{70, 10, 120, 30}, 40, 20},                                          // kTrap
        LayoutItem{{130, 10, 180, 30}, 40, 20},                                         // kFree
        LayoutItem{{10, 40, 90, 55}, 70, 15},                                           // kCheck
        LayoutItem{{100, 40, 180, 55}, 70, 15},                                         // kOption
        LayoutItem{{150, 70, 190, 90}, 30, 20},                                         // kHide
    };
}

Rect Moved(Rect r, int dx, int dy, int growX = 0, int growY = 0) {
    return Rect{r.left + dx, r.top + dy, r.right + dx + growX, r.bottom + dy + growY};
}

struct GrowCase {
    std::string what;
    std::vector<std::pair<int, Rect>> needs;     // item, needed {0,0,width,height}
    std::vector<std::pair<int, Rect>> expected;  // item, where it ends up
    int clientWidth, clientHeight;
};

class Grown : public ::testing::TestWithParam<GrowCase> {};

TEST_P(Grown, EachTextGetsItsRoomAndNothingElseMoves) {
    const GrowCase& c = GetParam();
    std::vector<LayoutItem> items = MainLike();
    for (const auto& [item, need] : c.needs) {
        items[static_cast<size_t>(item)].neededWidth = need.right;
        items[static_cast<size_t>(item)].neededHeight = need.bottom;
    }
    const GrownLayout layout = GrowToFit(items, 200, 100);
    std::vector<Rect> expected;
    for (const LayoutItem& item : MainLike()) expected.push_back(item.design);
    for (const auto& [item, rect] : c.expected) expected[static_cast<size_t>(item)] = rect;
    ASSERT_EQ(layout.rects.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(c.what + ", item " + std::to_string(i));
        EXPECT_EQ(layout.rects[i].left, expected[i].left);
        EXPECT_EQ(layout.rects[i].top, expected[i].top);
        EXPECT_EQ(layout.rects[i].right, expected[i].right);
        EXPECT_EQ(layout.rects[i].bottom, expected[i].bottom);
    }
    EXPECT_EQ(layout.clientWidth, c.clientWidth) << c.what;
    EXPECT_EQ(layout.clientHeight, c.clientHeight) << c.what;
}

const Rect kCheckDesign{10, 40, 90, 55}, kOptionDesign{100, 40, 180, 55};
const Rect kHideDesign{150, 70, 190, 90}, kFreeDesign{130, 10, 180, 30};

INSTANTIATE_TEST_SUITE_P(
    GrowToFit, Grown,
    ::testing::Values(
        GrowCase{"every text fits: the design as it is", {}, {}, 200, 100},
        GrowCase{"a text exactly as wide as its control: nothing moves",
                 {{kCheck, {0, 0, 80, 15}}},
                 {},
                 200,
                 100},
        GrowCase{"the check box needs 20 more: the option after it moves over, and the "
                 "frame and the form widen by what now reaches past the button below",
                 {{kCheck, {0, 0, 100, 15}}},
                 {{kCheck, Moved(kCheckDesign, 0, 0, 20)},
                  {kOption, Moved(kOptionDesign, 20, 0)},
                  {kFrame, Rect{2, 0, 206, 96}}},
                 210,
                 100},
        GrowCase{"the last button needs 5 more, and the button below reaches further: "
                 "the frame and the form have room for it as they are",
                 {{kFree, {0, 0, 55, 20}}},
                 {{kFree, Moved(kFreeDesign, 0, 0, 5)}},
                 200,
                 100},
        GrowCase{"the option needs 10 more height: the button under it moves down, the "
                 "check box beside it, in its row, keeps its place and its height",
                 {{kOption, {0, 0, 80, 25}}},
                 {{kOption, Moved(kOptionDesign, 0, 0, 0, 10)},
                  {kHide, Moved(kHideDesign, 0, 10)},
                  {kFrame, Rect{2, 0, 196, 106}}},
                 200,
                 110},
        GrowCase{"the first button needs 20 more: the buttons after it in its row move "
                 "along, and the check box under it, sharing its left edge, stays",
                 {{kExit, {0, 0, 70, 20}}},
                 {{kExit, Rect{10, 10, 80, 30}},
                  {kTrap, Rect{90, 10, 140, 30}},
                  {kFree, Rect{150, 10, 200, 30}},
                  {kFrame, Rect{2, 0, 206, 96}}},
                 210,
                 100}));

TEST(GrowToFit, AColumnKeepsItsLeftEdgeWhenOneLabelBeforeItGrows) {
    // Three labels, each before a box; the boxes share their left edge.
    std::vector<LayoutItem> items = {
        LayoutItem{{50, 0, 100, 20}, 50, 20},   LayoutItem{{110, 0, 200, 20}, 0, 20},
        LayoutItem{{10, 30, 100, 50}, 120, 20}, LayoutItem{{110, 30, 200, 50}, 0, 20},
        LayoutItem{{40, 60, 100, 80}, 60, 20},  LayoutItem{{110, 60, 200, 80}, 0, 20},
    };
    const GrownLayout layout = GrowToFit(items, 210, 90);
    // The middle label needs 30 more: every box moves 30, not just its own.
    EXPECT_EQ(layout.rects[2].right, 130);
    for (size_t box : {1u, 3u, 5u}) {
        EXPECT_EQ(layout.rects[box].left, 140) << "box " << box;
        EXPECT_EQ(layout.rects[box].right, 230) << "box " << box;
    }
    EXPECT_EQ(layout.rects[0].left, 50);
    EXPECT_EQ(layout.rects[0].right, 100);
    EXPECT_EQ(layout.clientWidth, 240);
}

}  // namespace

}  // namespace kestrune
