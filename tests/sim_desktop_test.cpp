// The simulated desktop behaves as the program relies on Windows behaving.
#include <gtest/gtest.h>

#include "sim_machine.h"

namespace kestrune::testing {
namespace {

TEST(SimDesktop, TheClipHoldsThePointerUntilTheForegroundChanges) {
    sim::SimScreen screen;
    const WindowHandle a = screen.AddWindow("a", Rect{100, 100, 200, 150}, nullptr);
    const WindowHandle b = screen.AddWindow("b", Rect{0, 0, 50, 50}, nullptr);
    screen.SetForeground(a);
    screen.ClipPointer(Rect{100, 100, 200, 150});
    screen.MovePointer(Point{0, 0});
    EXPECT_EQ(screen.Pointer(), (Point{100, 100}));
    screen.MovePointer(Point{5000, 5000});
    EXPECT_EQ(screen.Pointer(), (Point{199, 149}));
    screen.SetForeground(b);
    EXPECT_FALSE(screen.Clip());
    screen.MovePointer(Point{0, 0});
    EXPECT_EQ(screen.Pointer(), (Point{0, 0}));
}

TEST(SimDesktop, TopmostWindowsStayAboveTheRest) {
    sim::SimScreen screen;
    const WindowHandle low = screen.AddWindow("low", Rect{0, 0, 10, 10}, nullptr);
    const WindowHandle top = screen.AddWindow("top", Rect{0, 0, 10, 10}, nullptr);
    screen.SetTopmost(low, true);
    EXPECT_TRUE(screen.IsAbove(low, top));
    screen.BringToFront(top);  // a normal window cannot pass a topmost one
    EXPECT_TRUE(screen.IsAbove(low, top));
    screen.SetTopmost(low, false);  // leaving the band puts it at the top of the rest
    EXPECT_TRUE(screen.IsAbove(low, top));
    screen.BringToFront(top);
    EXPECT_TRUE(screen.IsAbove(top, low));
}

class StuckLoop : public ProgramTest {};

TEST_F(StuckLoop, APromptNobodyAnswersFailsTheTestInsteadOfHanging) {
    StorePassword("secret");
    Start();
    ASSERT_TRUE(m.user.Click("frmTrap", "Command2"));
    EXPECT_THROW(m.user.Click("frmTrap", "Command3"), sim::SimulationStuck);
}

}  // namespace
}  // namespace kestrune::testing
