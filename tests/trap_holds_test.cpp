// What an intruder at the trapped machine can try with the pointer, the
// keys, the icon and other programs: each route ends with the pointer still
// held by the program, until the owner's password frees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "sim_machine.h"

namespace kestrune::testing {
namespace {

// A machine with the program started and the pointer trapped.
struct TrappedDesk {
    SimMachine m;
    Program program{m.runtime};

    TrappedDesk() {
        m.settings.PutText("Password", StoredForm("secret"));
        program.Start();
        m.host.RunFor(30);
        EXPECT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
        m.host.RunFor(30);
    }
    FrmTrap& Main() { return *program.frmTrap.IfExists(); }
    Rect MainRect() { return m.desktop.WindowRect(Main().hWnd()); }
    Rect MainClientRect() { return m.desktop.ClientRectOnScreen(Main().hWnd()); }

    // Pushed towards both far corners, the pointer stops at the corners inside the window's frame.
    void ExpectHeldInMain() {
        EXPECT_TRUE(program.Lock.IsTrapped());
        const sim::SimWindow* window = m.screen.Find(Main().hWnd());
        EXPECT_TRUE(window->visible && !window->minimized);
        const Rect rect = MainRect();
        EXPECT_TRUE(rect.left >= 0 && rect.top >= 0 && rect.right <= sim::SimScreen::kWidth &&
                    rect.bottom <= sim::SimScreen::kHeight);
        EXPECT_TRUE(Main().tmrOnTop.Enabled());
        const Rect client = MainClientRect();
        m.user.MovePointer(Point{0, 0});
        EXPECT_EQ(m.screen.Pointer(), (Point{client.left, client.top}));
        m.user.MovePointer(Point{sim::SimScreen::kWidth, sim::SimScreen::kHeight});
        EXPECT_EQ(m.screen.Pointer(), (Point{client.right - 1, client.bottom - 1}));
    }
    void ExpectFreedByPassword() {
        m.host.WhenShown("frmPass", [this] {
            m.user.TypeInto("frmPass", "txtPassword", "secret");
            m.user.PressEnter("frmPass");
        });
        ASSERT_TRUE(m.user.Click("frmTrap", "cmdFree"));
        m.host.RunFor(100);
        EXPECT_EQ(program.Lock.Mode(), LockMode::Free);
        m.user.MovePointer(Point{0, 0});
        EXPECT_EQ(m.screen.Pointer(), (Point{0, 0}));
    }
};

class TrapHolds : public ProgramTest {};

// The prompt goes up after Esc; one click while it slides must not take the
// activation back to it on its way out, nor leave the pointer to nobody.
TEST_F(TrapHolds, OneClickWhileThePromptSlidesAwayLeavesThePointerTrapped) {
    struct Opener {
        const char* what;
        std::function<void(SimMachine&)> open;
    };
    const Opener openers[] = {
        {"Free Mouse", [](SimMachine& mm) { mm.user.Click("frmTrap", "cmdFree"); }},
        {"Exit", [](SimMachine& mm) { mm.user.Click("frmTrap", "cmdExit"); }},
        {"Alt+F4",
         [](SimMachine& mm) {
             mm.user.Close("frmTrap");
             mm.host.RunFor(100);
         }},
    };
    const Point targets[] = {{0, 0}, {1023, 767}, {512, 300}, {512, 384}};
    for (const Opener& opener : openers)
        for (const Point target : targets)
            for (int delay = 0; delay <= 40; delay += 2) {
                SCOPED_TRACE(std::string(opener.what) + ", click at " + std::to_string(target.x) +
                             "," + std::to_string(target.y) + " " + std::to_string(delay) +
                             " ms after Esc");
                TrappedDesk desk;
                desk.m.host.WhenShown("frmPass", [&desk, target, delay] {
                    desk.m.host.After(delay, [&desk, target] { desk.m.user.ClickAt(target); });
                    desk.m.user.PressEsc("frmPass");  // returns once the prompt has slid away
                });
                opener.open(desk.m);
                desk.m.host.RunFor(200);
                EXPECT_FALSE(desk.program.frmPass.Exists());
                EXPECT_TRUE(desk.Main().cmdFree.Enabled());
                desk.ExpectHeldInMain();
                desk.ExpectFreedByPassword();
            }
}

// Minimized, hidden or moved off the screen, a window's clip would hold
// nothing: while trapped each is undone.
TEST_F(TrapHolds, TheTrappedMainWindowStaysShownNormalAndOnTheScreen) {
    struct Route {
        const char* what;
        std::function<void(TrappedDesk&)> take;
    };
    const Route routes[] = {
        {"minimized (SC_MINIMIZE, ShowWindow)",
         [](TrappedDesk& d) { d.m.host.SetFormWindowState(d.Main(), kWindowStateMinimized); }},
        {"hidden by another program",
         [](TrappedDesk& d) { d.m.screen.SetVisible(d.Main().hWnd(), false); }},
        {"moved off the screen",
         [](TrappedDesk& d) { d.m.screen.Move(d.Main().hWnd(), -3000, 200); }},
        {"moved partly off the screen",
         [](TrappedDesk& d) { d.m.screen.Move(d.Main().hWnd(), 900, 700); }},
        {"the popup's Hide, reached during a slide",
         [](TrappedDesk& d) {
             d.m.host.ChooseFromNextPopup("mnuHide");
             d.m.host.TrayIconClicked(d.Main().hWnd(), TrayClick::ContextMenu);
         }},
        {"Hide pressed from code", [](TrappedDesk& d) { d.Main().cmdHide_Click(); }},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.what);
        TrappedDesk desk;
        route.take(desk);
        // At once: the clip never goes off the screen, not even for a tick.
        ASSERT_TRUE(desk.m.screen.Clip().has_value());
        EXPECT_EQ(*desk.m.screen.Clip(), desk.MainClientRect());
        desk.ExpectHeldInMain();
        if (desk.m.host.LastPopup()) {
            const auto& items = desk.m.host.LastPopup()->items;
            EXPECT_EQ(std::find(items.begin(), items.end(), "mnuHide"), items.end());
        }
        desk.ExpectFreedByPassword();
    }
}

// A call that fails inside the keeper drops that one event; the keeper goes
// on putting the trap right at every event after it.
TEST_F(TrapHolds, AFaultInsideTheKeeperLeavesItKeepingTheTrap) {
    using Call = sim::SimDesktop::Call;
    for (const Call call : {Call::Monitors, Call::HoldPointer}) {
        SCOPED_TRACE(call == Call::Monitors ? "measuring the monitors" : "clipping the pointer");
        TrappedDesk desk;
        const auto moveOff = [&desk](int x) { desk.m.screen.Move(desk.Main().hWnd(), x, 200); };
        desk.program.DisplaysChanged();  // the monitors are measured at the next look
        desk.m.desktop.ThrowFromNext(call);
        moveOff(-3000);
        desk.m.host.RunFor(50);
        EXPECT_TRUE(desk.program.Lock.IsTrapped());
        moveOff(-2000);
        ASSERT_TRUE(desk.m.screen.Clip().has_value());
        EXPECT_EQ(*desk.m.screen.Clip(), desk.MainClientRect());
        desk.ExpectHeldInMain();
        desk.ExpectFreedByPassword();
    }
}

TEST_F(TrapHolds, TheStartOptionsCannotBeChangedWhileTrapped) {
    StorePassword("secret");
    Start();
    ASSERT_TRUE(m.user.Click("frmTrap", "optHide"));
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
    const char* options[] = {"chkLoadWithWin", "optHide", "optTrapOnStart"};
    for (const char* option : options) {
        SCOPED_TRACE(option);
        EXPECT_FALSE(Main().C(option).Enabled());
        EXPECT_FALSE(m.user.Click("frmTrap", option));
    }
    EXPECT_EQ(Main().chkLoadWithWin.Value(), 0);
    EXPECT_EQ(Main().optHide.Value(), 1);
    EXPECT_EQ(Main().optTrapOnStart.Value(), 0);
    AnswerPrompt("secret");
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdFree"));
    for (const char* option : options) {
        SCOPED_TRACE(option);
        EXPECT_TRUE(m.user.Click("frmTrap", option));
        EXPECT_EQ(Main().C(option).Value(), 1);
    }
}

}  // namespace
}  // namespace kestrune::testing
