// Which monitor a window belongs to, and where it goes to be seen whole.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>

#include "lock/placement.h"

namespace kestrune {

// Declared in the namespace of Rect so googletest finds it by argument-dependent lookup, and
// failed comparisons print a rect as its two corners.
void PrintTo(const Rect& r, std::ostream* out) {
    *out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

namespace {

// A 1280x1024 primary with a 1024x768 monitor left of it, tops aligned: below
// the small one lies a gap no monitor shows. The primary's taskbar is 40 px.
const MonitorList kDesk = {
    Monitor{{0, 0, 1280, 1024}, {0, 0, 1280, 984}},
    Monitor{{-1024, 0, 0, 768}, {-1024, 0, 0, 768}},
};

// One placement row: the window as given, the kDesk entry it should belong to, and where
// PlacedOnMonitor should move it; what also names the generated test.
struct PlaceCase {
    std::string what;
    Rect window;
    int monitor;  // index into kDesk
    Rect placed;
};

class Placed : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Placed, OnTheMonitorItMostlyLiesOnElseTheNearestWhollyInItsWorkArea) {
    const PlaceCase& c = GetParam();
    SCOPED_TRACE(c.what);
    // Comparing against the element's address checks that MonitorOf picked that very entry of the
    // list passed in.
    EXPECT_EQ(MonitorOf(c.window, kDesk), &kDesk[static_cast<size_t>(c.monitor)]);
    EXPECT_EQ(PlacedOnMonitor(c.window, kDesk), c.placed);
}

// Traced: "mostly on the left one" has 300 px on the left monitor and 100 on the primary, so it
// goes left and slides 100 px until its right edge is 0, keeping its 400 px width; "under the
// taskbar" ends at 1050, past the work area's 984, so it rises 66 px.
INSTANTIATE_TEST_SUITE_P(
    TwoMonitorsWithAGap, Placed,
    ::testing::Values(
        PlaceCase{"wholly on the primary stays", {100, 100, 500, 200}, 0, {100, 100, 500, 200}},
        PlaceCase{"wholly on the left one stays", {-900, 10, -500, 90}, 1, {-900, 10, -500, 90}},
        PlaceCase{"mostly on the left one", {-300, 100, 100, 200}, 1, {-400, 100, 0, 200}},
        PlaceCase{"mostly on the primary", {-100, 100, 300, 200}, 0, {0, 100, 400, 200}},
        PlaceCase{"into the gap, nearer the left one",
                  {-900, 900, -500, 1000},
                  1,
                  {-900, 668, -500, 768}},
        PlaceCase{"into the gap, nearer the primary", {-200, 780, -10, 880}, 0, {0, 780, 190, 880}},
        PlaceCase{
            "half in the gap, half on the primary", {-200, 850, 200, 950}, 0, {0, 850, 400, 950}},
        PlaceCase{"under the taskbar", {100, 970, 500, 1050}, 0, {100, 904, 500, 984}},
        PlaceCase{"off everything to the right", {5000, 300, 5400, 400}, 0, {880, 300, 1280, 400}},
        PlaceCase{"off everything far up and left",
                  {-5000, -5000, -4600, -4900},
                  1,
                  {-1024, 0, -624, 100}},
        PlaceCase{"larger than its monitor", {-1100, -50, 100, 900}, 1, {-1024, 0, 176, 950}},
        PlaceCase{
            "minimized, at -32000", {-32000, -32000, -31840, -31970}, 1, {-1024, 0, -864, 30}}),
    [](const auto& test) {
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes '_'; the unsigned char cast keeps isalnum defined for bytes above 127.
        std::string name;
        for (char c : test.param.what)
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Where a form first shows: centred in the primary monitor's work area, or
// centred on its owner and then wholly on the owner's monitor.
TEST(Monitors, AFormFirstShowsCentredInTheWorkAreaOrOnItsOwnerOnTheOwnersMonitor) {
    const Rect primaryWork = kDesk[0].workArea;
    const Rect leftWork = kDesk[1].workArea;
    struct FirstCase {
        const char* what;
        Rect window;
        std::optional<OwnerPlace> owner;
        Rect expected;
    };
    // Centring in the 1280x984 work area: 400x100 gives left (1280-400)/2 = 440 and top
    // (984-100)/2 = 442; 1282x986 gives -1 and -1, centred though it overhangs. With the owner at
    // the corner, centring gives {940,742,1340,1042}, which slides back to end at 1280 and 984.
    const FirstCase cases[] = {
        {"alone", {0, 0, 400, 100}, std::nullopt, {440, 442, 840, 542}},
        {"alone, an odd pixel over", {7, 7, 407, 101}, std::nullopt, {440, 445, 840, 539}},
        {"larger than the work area", {0, 0, 1282, 986}, std::nullopt, {-1, -1, 1281, 985}},
        {"on its owner",
         {0, 0, 200, 300},
         OwnerPlace{{100, 100, 500, 300}, primaryWork},
         {200, 50, 400, 350}},
        {"on an owner at the corner",
         {0, 0, 400, 300},
         OwnerPlace{{1000, 800, 1280, 984}, primaryWork},
         {880, 684, 1280, 984}},
        {"on an owner on the left monitor",
         {0, 0, 300, 200},
         OwnerPlace{{-900, 10, -500, 90}, leftWork},
         {-850, 0, -550, 200}},
    };
    for (const FirstCase& c : cases)
        EXPECT_EQ(FirstShownAt(c.window, primaryWork, c.owner), c.expected) << c.what;
}

// Each side holds 100 px, so the tie goes to the monitor listed first.
TEST(Monitors, OfEqualsTheFirstIsTakenAndNoMonitorsMoveNothing) {
    // Straddling two equal halves: the primary, listed first, wins.
    EXPECT_EQ(MonitorOf(Rect{-100, 100, 100, 200}, kDesk), &kDesk[0]);
    // With no monitors there is nothing to belong to or move onto, so the rect comes back as
    // given.
    EXPECT_EQ(MonitorOf(Rect{0, 0, 10, 10}, MonitorList{}), nullptr);
    EXPECT_EQ(PlacedOnMonitor(Rect{-50, -50, 10, 10}, MonitorList{}), (Rect{-50, -50, 10, 10}));
}

TEST(Monitors, AWindowInTheGapIsOnNoMonitorThoughInsideTheVirtualScreen) {
    // The left monitor ends at y 768 and the primary begins at x 0, so rows 800 to 900 at these x
    // lie on neither, yet within the box around both.
    const Rect inGap{-900, 800, -500, 900};
    EXPECT_EQ(BoundsOf(kDesk), (Rect{-1024, 0, 1280, 1024}));
    EXPECT_TRUE(Overlaps(inGap, BoundsOf(kDesk)));
    EXPECT_FALSE(OnSomeMonitor(inGap, kDesk));
    EXPECT_TRUE(OnSomeMonitor(Rect{-900, 700, -500, 800}, kDesk));
    EXPECT_FALSE(OnSomeMonitor(Rect{0, 1024, 100, 1100}, kDesk));  // touching is not showing
}

}  // namespace
}  // namespace kestrune
