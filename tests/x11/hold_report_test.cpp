// What the main window's notice line says of the hold while trapped, and
// when: held at a glance, why not once a second has passed, and a notice
// left where the owner can read it.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/x11/hold_report.h"

namespace kestrune {

namespace {

// HoldFacts gives pointer held, keyboard held, then the pointer's and the keyboard's refusal, as
// WhyNotHeld below reads them. kWhole has both held with no refusal.
const HoldFacts kWhole{true, true, Refusal::None, Refusal::None};
// The keyboard is lost to another program while the pointer is held.
const HoldFacts kKeyboardTaken{true, false, Refusal::None, Refusal::AnotherProgram};
// The pointer is not held because its window is not shown; the keyboard is held.
const HoldFacts kPointerNotShown{false, true, Refusal::NotShown, Refusal::None};

// Each case is one step of the notice line: what it shows now, the last why it showed, the facts,
// how long the hold has not been whole (nullopt while it is), and the line to set next, where
// nullopt means leave it.
struct LineCase {
    const char* what;
    LineShows shows;
    std::string lastWhy;
    HoldFacts facts;
    std::optional<long long> notWholeForMs;
    std::optional<LineText> next;
};

// While the hold is whole, Held replaces Nothing or a Why, but never a Notice, and is not set
// twice. Before kWhyAfterMs of not being whole, nothing changes. From then on a Why replaces
// Nothing or Held even when it equals lastWhy, but over a Why or a Notice it is set only if it
// differs from lastWhy or no why was said yet.
TEST(HoldReport, TheLineSaysHeldAtOnceAndWhyNotAfterASecondAndLeavesANoticeToBeRead) {
    const std::string keyboardWhy = WhyNotHeld(kKeyboardTaken);
    const std::string pointerWhy = WhyNotHeld(kPointerNotShown);
    const std::vector<LineCase> cases = {
        {"trapped and held", LineShows::Nothing, "", kWhole, std::nullopt,
         LineText{LineShows::Held, kHeldText}},
        {"held, said so", LineShows::Held, "", kWhole, std::nullopt, std::nullopt},
        {"held again after a why", LineShows::Why, keyboardWhy, kWhole, std::nullopt,
         LineText{LineShows::Held, kHeldText}},
        {"held, a notice on the line", LineShows::Notice, "", kWhole, std::nullopt, std::nullopt},
        {"held, a notice after a why", LineShows::Notice, keyboardWhy, kWhole, std::nullopt,
         std::nullopt},
        {"not held, just now", LineShows::Nothing, "", kKeyboardTaken, 0, std::nullopt},
        {"not held, not yet a second", LineShows::Held, "", kKeyboardTaken, kWhyAfterMs - 1,
         std::nullopt},
        {"not held for a second", LineShows::Held, "", kKeyboardTaken, kWhyAfterMs,
         LineText{LineShows::Why, keyboardWhy}},
        {"not held for a second, nothing said yet", LineShows::Nothing, "", kKeyboardTaken,
         kWhyAfterMs, LineText{LineShows::Why, keyboardWhy}},
        {"why told", LineShows::Why, keyboardWhy, kKeyboardTaken, 5000, std::nullopt},
        {"why changed", LineShows::Why, keyboardWhy, kPointerNotShown, 5000,
         LineText{LineShows::Why, pointerWhy}},
        {"a notice after the why", LineShows::Notice, keyboardWhy, kKeyboardTaken, 5000,
         std::nullopt},
        {"a notice before any why", LineShows::Notice, "", kKeyboardTaken, kWhyAfterMs,
         LineText{LineShows::Why, keyboardWhy}},
        {"a notice, then another why", LineShows::Notice, keyboardWhy, kPointerNotShown, 5000,
         LineText{LineShows::Why, pointerWhy}},
        {"held, then lost again with the same why", LineShows::Held, keyboardWhy, kKeyboardTaken,
         kWhyAfterMs, LineText{LineShows::Why, keyboardWhy}},
    };
    for (const LineCase& each : cases) {
        const std::optional<LineText> next =
            NextLine(each.shows, each.lastWhy, each.facts, each.notWholeForMs);
        // A case fails when one side leaves the line and the other sets it; only when both set it
        // are the state and text compared.
        EXPECT_EQ(next.has_value(), each.next.has_value()) << each.what;
        if (next && each.next) {
            EXPECT_EQ(next->shows, each.next->shows) << each.what;
            EXPECT_EQ(next->text, each.next->text) << each.what;
        }
    }
}

// The first sentence (what the line has room for) names what is not held,
// the next why, in words of its own for each reason, and the rest what that
// lets through; the X server's grab statuses become those reasons.
TEST(HoldReport, TheWhyNamesThePartFirstThenTheReasonAndWhatItLetsThrough) {
    EXPECT_EQ(WhyNotHeld(kWhole), "");
    std::set<std::string> said;
    // Each refusal read for the pointer must start with the 18-byte Pointer not held. Its next
    // sentence, up to the first period and space after that, must differ from every other
    // refusal's.
    for (const Refusal reason : kRefusals) {
        const std::string pointer = WhyNotHeld({false, true, reason, Refusal::None});
        EXPECT_EQ(pointer.rfind("Pointer not held. ", 0), 0U) << pointer;
        EXPECT_TRUE(said.insert(pointer.substr(0, pointer.find(". ", 18))).second)
            << "said twice: " << pointer;
    }
    // With both parts not held they share one sentence, and one reason for both reads as holds
    // them. A part with no refusal reads as taken away, as in the OtherDevice case.
    const std::vector<std::pair<HoldFacts, std::string>> whole = {
        {kKeyboardTaken,
         "Keyboard not held. Another program holds it. Other programs may get what is typed. "
         "Kestrune keeps trying."},
        {kPointerNotShown,
         "Pointer not held. The window that holds it is not shown. It may leave this window. "
         "Kestrune keeps trying."},
        {{false, false, Refusal::AnotherProgram, Refusal::AnotherProgram},
         "Pointer and keyboard not held. Another program holds them. The pointer may leave this "
         "window, and other programs may get what is typed. Kestrune keeps trying."},
        {{false, false, Refusal::OtherDevice, Refusal::None},
         "Pointer and keyboard not held. Another pointer or touch device could not be held; the "
         "keyboard was taken away. The pointer may leave this window, and other programs may get "
         "what is typed. Kestrune keeps trying."},
        {{false, false, Refusal::None, Refusal::None},
         "Pointer and keyboard not held. They were taken away. The pointer may leave this "
         "window, and other programs may get what is typed. Kestrune keeps trying."},
    };
    for (const auto& [facts, text] : whole) EXPECT_EQ(WhyNotHeld(facts), text);

    // Statuses 0 to 4 map one to one. Status 2, a status outside that range such as 200, and no
    // status at all read as NoAnswer.
    EXPECT_EQ(RefusalOfGrabStatus(0), Refusal::None);
    EXPECT_EQ(RefusalOfGrabStatus(1), Refusal::AnotherProgram);
    EXPECT_EQ(RefusalOfGrabStatus(2), Refusal::NoAnswer);
    EXPECT_EQ(RefusalOfGrabStatus(3), Refusal::NotShown);
    EXPECT_EQ(RefusalOfGrabStatus(4), Refusal::Frozen);
    EXPECT_EQ(RefusalOfGrabStatus(200), Refusal::NoAnswer);
    EXPECT_EQ(RefusalOfGrabStatus(std::nullopt), Refusal::NoAnswer);
}

}  // namespace

}  // namespace kestrune
