// The forms' twips at each DPI: the nearest pixel, halves away from zero,
// as every face lays a design out.
#include <gtest/gtest.h>

#include "forms/twips.h"

namespace kestrune {

namespace {

// One row of the table: a length in twips at a given DPI and the pixel count it must round to.
struct TwipsCase {
    int twips;
    int dpi;
    int pixels;
};

class Twips : public ::testing::TestWithParam<TwipsCase> {};

TEST_P(Twips, BecomeTheNearestPixel) {
    const TwipsCase& c = GetParam();
    EXPECT_EQ(TwipsToPixels(c.twips, c.dpi), c.pixels);
}

// 1440 twips make one inch, so they come to exactly dpi pixels. For example, 6045 at 120 gives
// 503.75, which rounds to 504. Likewise 255 at 120 gives 21.25 and rounds to 21, and 1148 at 144
// gives 114.8 and rounds to 115. At -1148 the result is -114.8, which rounds to -115, so negative
// values round the same way as positive ones.
INSTANTIATE_TEST_SUITE_P(Dpis, Twips,
                         ::testing::Values(TwipsCase{1440, 96, 96}, TwipsCase{1440, 120, 120},
                                           TwipsCase{1440, 144, 144}, TwipsCase{15, 96, 1},
                                           TwipsCase{6045, 96, 403}, TwipsCase{6045, 120, 504},
                                           TwipsCase{5970, 144, 597}, TwipsCase{255, 120, 21},
                                           TwipsCase{285, 120, 24}, TwipsCase{1148, 144, 115},
                                           TwipsCase{1142, 144, 114}, TwipsCase{-60, 96, -4},
                                           TwipsCase{-1148, 144, -115}));

// Whole pixels converted to twips and back come out unchanged at each DPI. PixelsToTwips returns a
// double: 1 pixel at 120 dpi is 12 twips.
TEST(Twips, PixelsSurviveTheWayToTwipsAndBack) {
    for (int dpi : {96, 120, 144})
        for (int pixels : {0, 1, 7, 33, 403, 1919}) {
            EXPECT_EQ(TwipsToPixels(PixelsToTwips(pixels, dpi), dpi), pixels)
                << pixels << " at " << dpi;
        }
    EXPECT_DOUBLE_EQ(PixelsToTwips(96, 96), 1440.0);
    EXPECT_DOUBLE_EQ(PixelsToTwips(1, 120), 12.0);
}

}  // namespace

}  // namespace kestrune
