// The X11 hold, fed the X server's replies and events as they come: what it
// asks the server for next, and what it takes as held.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/x11/x11_hold.h"

namespace kestrune {

// Googletest finds this printer by argument-dependent lookup in the namespace of HoldAsks, so it
// sits in kestrune and outside the unnamed namespace. A failed EXPECT_EQ then shows only the flags
// that are set, such as "{ grabPointer grabKeyboard }", or "{ }" when nothing is asked.
void PrintTo(const HoldAsks& a, std::ostream* out) {
    const std::pair<bool, const char*> names[] = {
        {a.letGoPointer, "letGoPointer"},       {a.makeClipWindow, "makeClipWindow"},
        {a.placeClipWindow, "placeClipWindow"}, {a.grabPointer, "grabPointer"},
        {a.grabDevices, "grabDevices"},         {a.letGoKeyboard, "letGoKeyboard"},
        {a.grabKeyboard, "grabKeyboard"}};
    *out << "{";
    for (const auto& [on, name] : names)
        if (on) *out << " " << name;
    *out << " }";
}

namespace {

// The trap rectangle, 400 to 800 across and 300 to 400 down. The cases below treat right and
// bottom as outside it, so (400, 399) is in and (800, 300) is out.
const Rect kWindow{400, 300, 800, 400};
// Lies wholly inside kWindow, so a point such as (401, 301) is in the old rectangle but outside
// this one.
const Rect kPrompt{450, 320, 750, 380};

// Builds an expected HoldAsks from pointers to its bool members. Each member named is set to true
// and the rest stay as a default-constructed HoldAsks has them, so Asks({&HoldAsks::grabPointer})
// is an ask for the pointer grab alone.
HoldAsks Asks(std::initializer_list<bool HoldAsks::*> parts) {
    HoldAsks asks;
    for (bool HoldAsks::*part : parts) asks.*part = true;
    return asks;
}

// The server's answer to whatever was asked: every grab held, or refused.
void Answer(InputHold& hold, const HoldAsks& asks, bool held) {
    // Only grabs get a reply. Making, placing and letting go are asked for but never answered, and
    // a grab the hold did not ask for is never answered either.
    if (asks.grabPointer) hold.PointerGrabbed(held);
    if (asks.grabDevices) hold.DevicesGrabbed(held);
    if (asks.grabKeyboard) hold.KeyboardGrabbed(held);
}

// Trapped at kWindow, the server granting every grab.
InputHold Trapped() {
    InputHold hold;
    hold.WantPointer(kWindow);
    hold.WantKeyboard(true);
    // One round of Next and answers is enough: the first test shows both held after it. Each test
    // that starts here therefore starts from a held trap with nothing pending.
    Answer(hold, hold.Next(), true);
    return hold;
}

TEST(X11Hold, ATrapAsksForEverythingOnceAndThenNothingWhileTheServerHoldsIt) {
    InputHold hold;
    hold.WantPointer(kWindow);
    hold.WantKeyboard(true);
    // The first ask after wanting both covers the window, its placement and all three grabs
    // together.
    const HoldAsks first = hold.Next();
    EXPECT_EQ(first,
              Asks({&HoldAsks::makeClipWindow, &HoldAsks::placeClipWindow, &HoldAsks::grabPointer,
                    &HoldAsks::grabDevices, &HoldAsks::grabKeyboard}));
    // Nothing counts as held until the server's answers arrive.
    EXPECT_FALSE(hold.PointerHeld());
    EXPECT_FALSE(hold.KeyboardHeld());
    Answer(hold, first, true);
    EXPECT_TRUE(hold.PointerHeld());
    EXPECT_TRUE(hold.KeyboardHeld());
    // Asked again after every event with nothing lost: nothing goes to the server.
    for (int event = 0; event < 3; ++event) {
        hold.WantPointer(kWindow);
        hold.WantKeyboard(true);
        // (400, 399) is inside kWindow, bottom being exclusive, so this is no crossing out.
        hold.PointerSeenAt(kWindow.left, kWindow.bottom - 1);
        // The same rectangle with true is heard as the hold's own placement, not as a move.
        hold.ClipWindowConfigured(kWindow, true);
        EXPECT_EQ(hold.Next(), HoldAsks{});
    }
    // Nothing was refused, so no retry timer is wanted.
    EXPECT_FALSE(hold.RetryWanted());
}

// Each way a grab is lost without a reply to anything asked, from a trap
// the server holds: what is then taken as held, and what is asked for.
struct LossCase {
    const char* what;
    std::function<void(InputHold&)> event;
    // What Next must ask right after the event, before any answer.
    HoldAsks asks;
    // Held state right after the event. After the asks are answered, both must be held again.
    bool pointerHeld;
    bool keyboardHeld;
};

TEST(X11Hold, EveryEventThatEndsAGrabMakesItUnheldAndAsksForItAgain) {
    const std::vector<LossCase> cases = {
        {"the confine window unmapped (the server lets the grab go)",
         [](InputHold& h) { h.ClipWindowUnmapped(); },
         Asks({&HoldAsks::placeClipWindow, &HoldAsks::grabPointer, &HoldAsks::grabDevices}), false,
         true},
        {"the confine window destroyed", [](InputHold& h) { h.ClipWindowDestroyed(); },
         Asks({&HoldAsks::makeClipWindow, &HoldAsks::placeClipWindow, &HoldAsks::grabPointer,
               &HoldAsks::grabDevices}),
         false, true},
        {"the confine window moved",
         [](InputHold& h) {
             // A move asks only for re-placing and the pointer grab. The window still exists, and
             // the devices' grab is not counted as lost.
             h.ClipWindowConfigured(Rect{0, 0, 400, 100}, true);
         },
         Asks({&HoldAsks::placeClipWindow, &HoldAsks::grabPointer}), false, true},
        {"the confine window resized to 1x1",
         [](InputHold& h) {
             h.ClipWindowConfigured(Rect{400, 300, 401, 301}, true);
         },
         Asks({&HoldAsks::placeClipWindow, &HoldAsks::grabPointer}), false, true},
        {"the confine window raised above another",
         [](InputHold& h) { h.ClipWindowConfigured(kWindow, false); },
         Asks({&HoldAsks::placeClipWindow, &HoldAsks::grabPointer}), false, true},
        {"another client's unconfining grab, seen as a crossing out of the window",
         [](InputHold& h) { h.PointerSeenAt(kWindow.right, kWindow.top); },
         Asks({&HoldAsks::grabPointer}), false, true},
        {"a click outside the window", [](InputHold& h) { h.PointerSeenAt(0, 0); },
         Asks({&HoldAsks::grabPointer}), false, true},
        {"the pointer's grab ended (a crossing of mode Ungrab)",
         [](InputHold& h) { h.PointerUngrabbed(); }, Asks({&HoldAsks::grabPointer}), false, true},
        {"the keyboard's grab ended (focus, mode Ungrab)",
         [](InputHold& h) { h.KeyboardUngrabbed(); }, Asks({&HoldAsks::grabKeyboard}), true, false},
        {"a device added (another master, a touch screen)",
         [](InputHold& h) { h.DevicesChanged(); }, Asks({&HoldAsks::grabDevices}), false, true},
        {"a menu of this program opened and closed (its grabs replaced the hold's)",
         [](InputHold& h) {
             // Opening the menu drops both from held. Closing it asks for both core grabs again,
             // but not for the devices or the window, which nothing touched.
             h.ModalUi(true);
             h.ModalUi(false);
         },
         Asks({&HoldAsks::grabPointer, &HoldAsks::grabKeyboard}), false, false},
    };
    for (const LossCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh trap, so one case's event cannot leak into the next.
        InputHold hold = Trapped();
        c.event(hold);
        EXPECT_EQ(hold.PointerHeld(), c.pointerHeld);
        EXPECT_EQ(hold.KeyboardHeld(), c.keyboardHeld);
        const HoldAsks asks = hold.Next();
        EXPECT_EQ(asks, c.asks);
        // One round of answers to exactly what was asked must restore both holds and leave nothing
        // more to ask.
        Answer(hold, asks, true);
        EXPECT_TRUE(hold.PointerHeld());
        EXPECT_TRUE(hold.KeyboardHeld());
        EXPECT_EQ(hold.Next(), HoldAsks{});
    }
}

TEST(X11Hold, ARefusedGrabIsAskedForAgainOnlyWhenTheRetryTimerFires) {
    InputHold hold;
    hold.WantPointer(kWindow);
    hold.WantKeyboard(true);
    // ASSERT ends the test here if the pointer grab was not asked, since the answers below presume
    // it was.
    ASSERT_TRUE(hold.Next().grabPointer);
    hold.PointerGrabbed(false);  // another program's menu holds both
    // The devices' grab is granted, so a retry must not ask for it again.
    hold.DevicesGrabbed(true);
    hold.KeyboardGrabbed(false);
    // Any refused grab wants the retry timer.
    EXPECT_TRUE(hold.RetryWanted());
    // Events meanwhile ask nothing of the server: no busy loop.
    for (int event = 0; event < 3; ++event) {
        hold.WantPointer(kWindow);
        hold.WantKeyboard(true);
        // Without RetryDue, repeated Want calls leave the refused grabs unasked.
        EXPECT_EQ(hold.Next(), HoldAsks{});
    }
    hold.RetryDue();
    // Only the two refused grabs come back.
    EXPECT_EQ(hold.Next(), Asks({&HoldAsks::grabPointer, &HoldAsks::grabKeyboard}));
    hold.PointerGrabbed(true);
    hold.KeyboardGrabbed(false);  // still held by the other
    // The keyboard is still refused, so the timer is still wanted.
    EXPECT_TRUE(hold.RetryWanted());
    hold.RetryDue();
    EXPECT_EQ(hold.Next(), Asks({&HoldAsks::grabKeyboard}));
    hold.KeyboardGrabbed(true);
    // The last refusal is now granted, and the timer is no longer wanted.
    EXPECT_FALSE(hold.RetryWanted());
    EXPECT_TRUE(hold.PointerHeld());
    EXPECT_TRUE(hold.KeyboardHeld());
}

// Destroyed, the confine window is first unmapped: the grab asked for
// then, confined to a window on its way out, is refused.
TEST(X11Hold, AConfineWindowDestroyedIsMadeAndGrabbedAgainWithinThatEvent) {
    InputHold hold = Trapped();
    hold.ClipWindowUnmapped();
    // After the unmap, the placement and grabs asked for are refused.
    Answer(hold, hold.Next(), false);
    hold.ClipWindowDestroyed();
    // The destroy asks for a new window and its grabs at once, without waiting for RetryDue, even
    // though the earlier grab was refused.
    const HoldAsks asks = hold.Next();
    EXPECT_EQ(asks, Asks({&HoldAsks::makeClipWindow, &HoldAsks::placeClipWindow,
                          &HoldAsks::grabPointer, &HoldAsks::grabDevices}));
    Answer(hold, asks, true);
    EXPECT_TRUE(hold.PointerHeld());
    // Success clears the retry that the refusal had wanted.
    EXPECT_FALSE(hold.RetryWanted());
}

TEST(X11Hold, WhileAMenuOrABoxOfItsOwnIsUpNothingIsAskedForOrRetried) {
    InputHold hold = Trapped();
    // Opening the hold's own modal UI takes both as not held at once.
    hold.ModalUi(true);
    EXPECT_FALSE(hold.PointerHeld());
    EXPECT_FALSE(hold.KeyboardHeld());
    // Losses reported while it is up are ignored and ask for nothing.
    hold.PointerUngrabbed();
    hold.KeyboardUngrabbed();
    hold.PointerSeenAt(0, 0);
    EXPECT_EQ(hold.Next(), HoldAsks{});
    EXPECT_FALSE(hold.RetryWanted());
    // The confine window is still kept where it must be.
    hold.ClipWindowDestroyed();
    // Recreating the window is still asked for, but no grab is.
    EXPECT_EQ(hold.Next(), Asks({&HoldAsks::makeClipWindow, &HoldAsks::placeClipWindow}));
    hold.ModalUi(false);
    // Closing asks for all three grabs. The devices are included here, as after a destroy in the
    // loss table, unlike a menu opened and closed with the window untouched.
    EXPECT_EQ(hold.Next(),
              Asks({&HoldAsks::grabPointer, &HoldAsks::grabDevices, &HoldAsks::grabKeyboard}));
}

TEST(X11Hold, ANewRectangleMovesTheConfineWindowAndTheServerKeepsThePointerInIt) {
    InputHold hold = Trapped();
    hold.WantPointer(kPrompt);
    // Only the window is re-placed; the pointer counts as still held through the move.
    EXPECT_EQ(hold.Next(), Asks({&HoldAsks::placeClipWindow}));
    EXPECT_TRUE(hold.PointerHeld());
    // Its own placement, heard back, changes nothing.
    hold.ClipWindowConfigured(kPrompt, true);
    EXPECT_EQ(hold.Next(), HoldAsks{});
    // Outside the new rectangle, though inside the old one: loose.
    hold.PointerSeenAt(kWindow.left + 1, kWindow.top + 1);
    EXPECT_EQ(hold.Next(), Asks({&HoldAsks::grabPointer}));
}

TEST(X11Hold, FreedEverythingIsLetGoOnceAndLaterEventsAskNothing) {
    InputHold hold = Trapped();
    hold.WantPointer(std::nullopt);
    hold.WantKeyboard(false);
    // Each letting go is asked for once, and both are taken as not held at once.
    EXPECT_EQ(hold.Next(), Asks({&HoldAsks::letGoPointer, &HoldAsks::letGoKeyboard}));
    EXPECT_FALSE(hold.PointerHeld());
    EXPECT_FALSE(hold.KeyboardHeld());
    // Once nothing is wanted, none of these events re-arms a grab or the timer.
    hold.PointerSeenAt(0, 0);
    hold.PointerUngrabbed();
    hold.KeyboardUngrabbed();
    hold.DevicesChanged();
    hold.RetryDue();
    EXPECT_EQ(hold.Next(), HoldAsks{});
    EXPECT_FALSE(hold.RetryWanted());
    // Freed while a grab was refused: the timer stops.
    InputHold refused;
    // Only the pointer is wanted here. Its grab and the devices' grab are asked for, and both are
    // refused.
    refused.WantPointer(kWindow);
    Answer(refused, refused.Next(), false);
    EXPECT_TRUE(refused.RetryWanted());
    refused.WantPointer(std::nullopt);
    // Only the pointer is let go, since the keyboard was never wanted. Freeing it also stops the
    // retry timer.
    EXPECT_EQ(refused.Next(), Asks({&HoldAsks::letGoPointer}));
    EXPECT_FALSE(refused.RetryWanted());
}

}  // namespace
}  // namespace kestrune
