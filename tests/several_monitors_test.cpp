// A desk with several monitors: of different sizes, left of the primary one
// at negative coordinates, with gaps no monitor shows, and plugged in or out
// while the program runs. Whatever another program or the displays do, the
// window that holds a trapped pointer lies wholly on one monitor, where the
// owner sees it, and holds the pointer there.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "sim_machine.h"

namespace kestrune::testing {
namespace {

using sim::SimMonitor;
using Layout = std::vector<SimMonitor>;

// A taskbar of 40 px along the bottom of a monitor's work area.
SimMonitor WithTaskbar(const Rect& rect) {
    return SimMonitor{rect, Rect{rect.left, rect.top, rect.right, rect.bottom - 40}};
}
SimMonitor Plain(const Rect& rect) { return SimMonitor{rect, rect}; }

struct Desk {
    std::string name;
    Layout monitors;
};

const Desk kSideBySide{"SideBySide", {WithTaskbar({0, 0, 1024, 768}), Plain({1024, 0, 2048, 768})}};
const Desk kPrimaryOnTheRight{"PrimaryOnTheRight",
                              {WithTaskbar({0, 0, 1024, 768}), Plain({-1024, 0, 0, 768})}};
// A 1024x768 monitor beside a 1280x1024 primary: below the small one is a gap.
const Desk kSizesWithAGap{"SizesWithAGap",
                          {WithTaskbar({0, 0, 1280, 1024}), Plain({-1024, 0, 0, 768})}};
// A second monitor lower than the primary: gaps above it and below the primary.
const Desk kStaggered{"Staggered",
                      {WithTaskbar({0, 0, 1024, 768}), Plain({1024, 300, 2304, 1324})}};

void PrintTo(const Desk& desk, std::ostream* out) { *out << desk.name; }

bool WhollyOnAMonitor(const Rect& r, const Layout& monitors) {
    for (const SimMonitor& monitor : monitors) {
        const Rect& area = monitor.workArea;
        if (r.left >= area.left && r.top >= area.top && r.right <= area.right &&
            r.bottom <= area.bottom)
            return true;
    }
    return false;
}

std::string Describe(const Rect& r) {
    std::ostringstream text;  // not +: GCC 12 misreads a chain of string concatenations
    text << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
    return text.str();
}

class SeveralMonitors : public ProgramTest {
protected:
    void StartOn(const Layout& monitors) {
        m.screen.ChangeDisplays(monitors);
        StorePassword("secret");
        Start();
    }
    void Trap() {
        ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
        m.host.RunFor(30);
        ASSERT_TRUE(Trapped());
    }
    // Another program moves the window, as SetWindowPos from outside does.
    void MoveFromOutside(WindowHandle window, Point to) { m.screen.Move(window, to.x, to.y); }
    // The window is wholly on a monitor, and the pointer, pushed to every
    // monitor's corners and the desktop's, stays in its client area.
    void ExpectHeldWhollyOnAMonitor(const std::string& formName) {
        const Rect outer = WindowRect(formName);
        EXPECT_TRUE(WhollyOnAMonitor(outer, m.screen.Displays()))
            << formName << " at " << Describe(outer);
        const Rect rect = m.screen.FindByName(formName)->ClientRect();
        ASSERT_TRUE(m.screen.Clip().has_value()) << "nothing holds the pointer";
        EXPECT_EQ(Describe(*m.screen.Clip()), Describe(rect));
        std::vector<Point> targets;
        for (const SimMonitor& monitor : m.screen.Displays()) {
            const Rect& r = monitor.rect;
            targets.insert(targets.end(), {{r.left, r.top},
                                           {r.right - 1, r.top},
                                           {r.left, r.bottom - 1},
                                           {r.right - 1, r.bottom - 1},
                                           {(r.left + r.right) / 2, (r.top + r.bottom) / 2}});
        }
        const Rect all = m.screen.VirtualScreen();
        targets.insert(targets.end(), {{all.left, all.top},
                                       {all.right - 1, all.bottom - 1},
                                       {all.left, all.bottom - 1},
                                       {all.right - 1, all.top}});
        for (Point to : targets) {
            m.user.MovePointer(to);
            const Point at = m.screen.Pointer();
            EXPECT_TRUE(rect.Contains(at.x, at.y))
                << "sent to " << to.x << "," << to.y << " the pointer got out to " << at.x << ","
                << at.y;
        }
    }
};

class OnEachDesk : public SeveralMonitors, public ::testing::WithParamInterface<Desk> {};

TEST_P(OnEachDesk, TheMainWindowIsFirstShownCentredOnThePrimaryMonitor) {
    StartOn(GetParam().monitors);
    const Rect rect = MainRect();
    const Rect area = GetParam().monitors.front().workArea;
    EXPECT_NEAR(rect.left + rect.right, area.left + area.right, 1) << Describe(rect);
    EXPECT_NEAR(rect.top + rect.bottom, area.top + area.bottom, 1) << Describe(rect);
}

TEST_P(OnEachDesk,
       AnotherProgramMovingTheTrappedWindowAnywhereLeavesItWhollyOnAMonitorHoldingThePointer) {
    StartOn(GetParam().monitors);
    Trap();
    const Rect all = m.screen.VirtualScreen();
    const std::vector<Point> targets = {
        {all.left + 10, 100},    // onto the leftmost monitor
        {all.right - 200, 200},  // half off the rightmost
        {all.left + 50,
         all.bottom - 60},  // the bottom-left corner of the desktop: a gap on some desks
        {all.right - 300, all.top + 5},       // the top-right corner: a gap on a staggered desk
        {all.right + 500, all.bottom + 500},  // off everything
        {all.left - 3000, all.top - 3000},
    };
    for (Point to : targets) {
        std::ostringstream trace;
        trace << "moved to " << to.x << "," << to.y;
        SCOPED_TRACE(trace.str());
        MoveFromOutside(Main().hWnd(), to);
        ExpectHeldWhollyOnAMonitor("frmTrap");
    }
    // Onto the other monitor, wholly: the trap follows it there.
    const SimMonitor& other = GetParam().monitors[1];
    MoveFromOutside(Main().hWnd(), Point{other.workArea.left + 100, other.workArea.top + 100});
    EXPECT_EQ(MainRect().left, other.workArea.left + 100);
    ExpectHeldWhollyOnAMonitor("frmTrap");
}

TEST_P(OnEachDesk, ThePromptAndTheDialogOpenWhollyOnTheOwnersMonitorAndHoldThePointer) {
    StartOn(GetParam().monitors);
    const SimMonitor& other = GetParam().monitors[1];
    // The owner at the very top of the other monitor: a dialog centred on it,
    // taller than it, would stick out above the monitor.
    MoveFromOutside(Main().hWnd(), Point{other.workArea.left + 40, other.workArea.top});
    m.host.RunFor(30);
    Trap();
    int seen = 0;
    m.host.WhenShown("frmPass", [this, &other, &seen] {
        ++seen;
        EXPECT_TRUE(WhollyOnAMonitor(WindowRect("frmPass"), {other}))
            << Describe(WindowRect("frmPass"));
        ExpectHeldWhollyOnAMonitor("frmPass");
        // Moved into a gap or off everything by another program, it comes back.
        MoveFromOutside(m.screen.FindByName("frmPass")->handle, Point{-5000, 5000});
        ExpectHeldWhollyOnAMonitor("frmPass");
        m.user.PressEsc("frmPass");
    });
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdFree"));
    m.host.RunFor(500);
    m.host.WhenShown("frmChangePass", [this, &other, &seen] {
        ++seen;
        EXPECT_TRUE(WhollyOnAMonitor(WindowRect("frmChangePass"), {other}))
            << Describe(WindowRect("frmChangePass"));
        ExpectHeldWhollyOnAMonitor("frmChangePass");
        m.user.PressEsc("frmChangePass");
    });
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdChangePassword"));
    m.host.RunFor(1000);
    EXPECT_EQ(seen, 2);
    ExpectHeldWhollyOnAMonitor("frmTrap");
}

INSTANTIATE_TEST_SUITE_P(Desks, OnEachDesk,
                         ::testing::Values(kSideBySide, kPrimaryOnTheRight, kSizesWithAGap,
                                           kStaggered),
                         [](const auto& test) { return test.param.name; });

TEST_F(SeveralMonitors, TheDialogOpensWhollyOnItsOwnersMonitorAlsoWhenNotTrapped) {
    StartOn(kStaggered.monitors);
    MoveFromOutside(Main().hWnd(), Point{1100, 300});
    bool seen = false;
    m.host.WhenShown("frmChangePass", [this, &seen] {
        seen = true;
        EXPECT_TRUE(WhollyOnAMonitor(WindowRect("frmChangePass"), {kStaggered.monitors[1]}))
            << Describe(WindowRect("frmChangePass"));
        m.user.PressEsc("frmChangePass");
    });
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdChangePassword"));
    m.host.RunFor(1000);
    EXPECT_TRUE(seen);
}

struct DisplayChange {
    std::string what;
    Point windowAt;  // where the trapped window is when the displays change
    Layout before;
    Layout after;
};

void PrintTo(const DisplayChange& change, std::ostream* out) { *out << change.what; }

class AfterADisplayChange : public SeveralMonitors,
                            public ::testing::WithParamInterface<DisplayChange> {};

TEST_P(AfterADisplayChange, TheTrappedWindowIsBackWhollyOnAMonitorAndHoldsThePointerWithinATick) {
    const DisplayChange& change = GetParam();
    StartOn(change.before);
    Trap();
    MoveFromOutside(Main().hWnd(), change.windowAt);
    m.host.RunFor(30);
    ASSERT_EQ(MainRect().left, change.windowAt.x);
    const int measured = m.screen.MonitorMeasurements();
    m.screen.ChangeDisplays(change.after);
    m.host.RunFor(kTimerFloorMs);
    ExpectHeldWhollyOnAMonitor("frmTrap");
    // Measured again once for the change, and not at every tick after it.
    m.host.RunFor(5000);
    EXPECT_EQ(m.screen.MonitorMeasurements(), measured + 1);
    ExpectHeldWhollyOnAMonitor("frmTrap");
}

INSTANTIATE_TEST_SUITE_P(
    Changes, AfterADisplayChange,
    ::testing::Values(DisplayChange{"TheMonitorUnderTheWindowUnplugged",
                                    {1500, 300},
                                    kSideBySide.monitors,
                                    {kSideBySide.monitors[0]}},
                      DisplayChange{"TheLeftMonitorUnplugged",
                                    {-900, 100},
                                    kPrimaryOnTheRight.monitors,
                                    {kPrimaryOnTheRight.monitors[0]}},
                      DisplayChange{"TheResolutionLowered",
                                    {1100, 900},
                                    {WithTaskbar({0, 0, 1600, 1200})},
                                    {WithTaskbar({0, 0, 1024, 768})}},
                      DisplayChange{"TheOtherMonitorMovedDown",
                                    {1500, 10},
                                    kSideBySide.monitors,
                                    {kSideBySide.monitors[0], Plain({1024, 400, 2048, 1168})}},
                      DisplayChange{"AMonitorPluggedIn",
                                    {300, 300},
                                    {WithTaskbar({0, 0, 1024, 768})},
                                    kSideBySide.monitors},
                      // Brought back onto the smaller monitor, the window grows at its scale.
                      DisplayChange{"TheOtherMonitorSmallerAndScaledUp",
                                    {1850, 300},
                                    {WithTaskbar({0, 0, 1024, 768}), Plain({1024, 0, 2304, 1024})},
                                    {WithTaskbar({0, 0, 1024, 768}),
                                     SimMonitor{{1024, 0, 2048, 768}, {1024, 0, 2048, 768}, 144}}}),
    [](const auto& test) { return test.param.what; });

// Windows scales a window per monitor; Wine has one scale for all of them.
TEST_F(SeveralMonitors, AWindowMovedOntoAMonitorOfAnotherScaleIsLaidOutAtItAndTheClipFollows) {
    const Layout desk = {SimMonitor{{0, 0, 1024, 768}, {0, 0, 1024, 728}, 96},
                         SimMonitor{{1024, 0, 2048, 768}, {1024, 0, 2048, 768}, 144}};
    StartOn(desk);
    Trap();
    const Rect at96 = MainRect();
    const int client96 = at96.Width() - 2 * sim::SimHost::kFramePixels;
    // Wholly on the 144 DPI monitor, near its right edge: laid out half as
    // large again, it would stick out, so it is moved back wholly onto it.
    MoveFromOutside(Main().hWnd(), Point{2048 - at96.Width() - 20, 300});
    const Rect at144 = MainRect();
    EXPECT_NEAR(at144.Width() - 2 * sim::SimHost::kFramePixels, client96 * 1.5, 1)
        << Describe(at144);
    EXPECT_TRUE(WhollyOnAMonitor(at144, {desk[1]})) << Describe(at144);
    ExpectHeldWhollyOnAMonitor("frmTrap");
    // Its buttons are where a person sees them at that scale.
    bool promptSeen = false;
    m.host.WhenShown("frmPass", [this, &desk, &promptSeen] {
        promptSeen = true;
        EXPECT_TRUE(WhollyOnAMonitor(WindowRect("frmPass"), {desk[1]}))
            << Describe(WindowRect("frmPass"));
        ExpectHeldWhollyOnAMonitor("frmPass");
        m.user.PressEsc("frmPass");
    });
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdFree"));
    m.host.RunFor(500);
    EXPECT_TRUE(promptSeen);
    // Back on the primary monitor, at its scale again.
    MoveFromOutside(Main().hWnd(), Point{100, 100});
    EXPECT_EQ(MainRect().Width(), at96.Width());
    ExpectHeldWhollyOnAMonitor("frmTrap");
    // Off everything to the right: brought back onto the 144 DPI monitor at
    // its old size, it grows there and is placed again at its new one.
    MoveFromOutside(Main().hWnd(), Point{2300, 300});
    EXPECT_EQ(MainRect().Width(), at144.Width());
    EXPECT_TRUE(WhollyOnAMonitor(MainRect(), {desk[1]})) << Describe(MainRect());
    ExpectHeldWhollyOnAMonitor("frmTrap");
}

TEST_F(SeveralMonitors, ATrappedPointerCostsNoMeasurementOfTheMonitorsAtEachTick) {
    StartOn(kSizesWithAGap.monitors);
    Trap();
    const int measured = m.screen.MonitorMeasurements();
    EXPECT_GE(measured, 1);
    m.host.RunFor(10'000);
    EXPECT_EQ(m.screen.MonitorMeasurements(), measured);
}

}  // namespace
}  // namespace kestrune::testing
