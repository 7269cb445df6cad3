// Where the activation goes when a window of the program goes away.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "forms/activation.h"

namespace kestrune {

namespace {

TEST(Activation, GoesToTheShownOwnerElseTheFrontMostShownWindowLeftElseNowhere) {
    // The handles are small distinct numbers, and 0 means no window is activated, as the last two
    // cases expect.
    constexpr WindowHandle kGoing = 1, kOwner = 2, kOther = 3, kBack = 4;
    // Judged by the cases, the two flags read as shown and minimized, so the window going away is
    // neither shown nor minimized here.
    const WindowLeft going{kGoing, false, false};
    const WindowLeft other{kOther, true, false};
    const WindowLeft back{kBack, true, false};
    struct Case {
        const char* what;
        std::optional<WindowLeft> owner;
        std::vector<WindowLeft> frontToBack;
        WindowHandle expected;
    };
    // In the first case, other stands in front of the shown owner, so only the owner rule can
    // yield kOwner. The later cases then drop the owner and work down the list.
    const Case cases[] = {
        {"its shown owner, though another is in front",
         WindowLeft{kOwner, true, false},
         {other, going, back},
         kOwner},
        {"its owner hidden: the front-most shown",
         WindowLeft{kOwner, false, false},
         {going, other, back},
         kOther},
        {"no owner: the front-most shown", std::nullopt, {going, other, back}, kOther},
        {"past a hidden and a minimized one",
         std::nullopt,
         {WindowLeft{kOther, false, false}, WindowLeft{kOwner, true, true}, going, back},
         kBack},
        {"the one going away is never it, shown or not",
         std::nullopt,
         {WindowLeft{kGoing, true, false}},
         0},
        {"nothing left", std::nullopt, {}, 0},
    };
    // In the fourth case kOwner appears only in the list, minimized. It is passed over like the
    // hidden kOther and the window going away, which leaves kBack as the answer.
    for (const Case& c : cases)
        EXPECT_EQ(ActivatedAfter(kGoing, c.owner, c.frontToBack), c.expected) << c.what;
}

}  // namespace

}  // namespace kestrune
