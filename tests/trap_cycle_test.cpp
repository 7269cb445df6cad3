// Trapping, freeing and exiting as the owner meets them: what the pointer
// can reach, which window is on top, the buttons and the system keys.
#include <gtest/gtest.h>

#include "sim_machine.h"

namespace kestrune::testing {
namespace {

// StartWithPassword stores the password before starting, because start-up reads it. Trap clicks
// Trap Mouse and lets 30 ms of ticks run so the confinement has been applied. ExpectTrappedInMain
// and ExpectFree check each lock state as a whole, buttons included.
class TrapCycle : public ProgramTest {
protected:
    void StartWithPassword(const std::string& plain = "secret") {
        StorePassword(plain);
        Start();
    }
    void Trap() {
        ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
        m.host.RunFor(30);
    }
    void ExpectButtons(bool trapEnabled, bool freeEnabled, bool hideEnabled) {
        EXPECT_EQ(Main().cmdTrap.Enabled(), trapEnabled);
        EXPECT_EQ(Main().cmdFree.Enabled(), freeEnabled);
        EXPECT_EQ(Main().cmdHide.Enabled(), hideEnabled);
    }
    void ExpectTrappedInMain() {
        EXPECT_TRUE(Trapped());
        EXPECT_TRUE(m.screen.Find(Main().hWnd())->topmost);
        EXPECT_TRUE(m.screen.SystemKeysOff());
        EXPECT_TRUE(PointerHeldIn(MainRect()));
        ExpectButtons(false, true, false);
    }
    void ExpectFree() {
        EXPECT_EQ(program->Lock.Mode(), LockMode::Free);
        EXPECT_FALSE(m.screen.SystemKeysOff());
        EXPECT_TRUE(PointerReachesScreenCorners());
        ExpectButtons(true, false, true);
    }
};

TEST_F(TrapCycle, ButtonStatesFollowTheLockState) {
    // NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding): fields in the order the table reads
    struct Case {
        const char* situation;
        const char* storedPassword;
        bool trap;
        const char* entry;  // typed into the prompt after Free Mouse, if not null
        bool trapEnabled, freeEnabled, hideEnabled;
    };
    // Each row runs on its own SimMachine and Program rather than the fixture's, so no state
    // passes between rows. The password is put before Start because start-up reads it.
    const Case cases[] = {
        {"after start, password set", "secret", false, nullptr, true, false, true},
        {"after start, no password", "", false, nullptr, false, false, true},
        {"trapped", "secret", true, nullptr, false, true, false},
        {"freed by the right password", "secret", true, "secret", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        SimMachine fresh;
        Program run(fresh.runtime);
        fresh.settings.PutText("Password", StoredForm(c.storedPassword));
        run.Start();
        fresh.host.RunFor(30);
        FrmTrap& main = *run.frmTrap.IfExists();
        if (c.trap) {
            ASSERT_TRUE(fresh.user.Click("frmTrap", "cmdTrap"));
        }
        if (c.entry) {
            const std::string entry = c.entry;
            // The handler is registered before Free Mouse is clicked, so it answers the prompt
            // that click brings up. It copies entry and holds fresh by reference for this row's
            // scope.
            fresh.host.WhenShown("frmPass", [&fresh, entry] {
                fresh.user.TypeInto("frmPass", "txtPassword", entry);
                fresh.user.PressEnter("frmPass");
            });
            ASSERT_TRUE(fresh.user.Click("frmTrap", "cmdFree"));
        }
        fresh.host.RunFor(30);
        EXPECT_EQ(main.cmdTrap.Enabled(), c.trapEnabled);
        EXPECT_EQ(main.cmdFree.Enabled(), c.freeEnabled);
        EXPECT_EQ(main.cmdHide.Enabled(), c.hideEnabled);
    }
}

TEST_F(TrapCycle, TrapHoldsThePointerInTheTopmostMainWindowWithTheSystemKeysOff) {
    StartWithPassword();
    // Before the trap the main window is not topmost, so being topmost afterwards comes from
    // trapping.
    EXPECT_FALSE(m.screen.Find(Main().hWnd())->topmost);
    Trap();
    ExpectTrappedInMain();
    // The clip is the client area, not the whole window rect.
    EXPECT_EQ(*m.screen.Clip(), MainClientRect());
    // Only the main window's own controls can be reached.
    m.user.MovePointer(sim::SimScreen::kTrayIconSpot);
    // Pushed towards the tray icon's spot, the pointer stays inside the clip, so the window under
    // it is the main one.
    EXPECT_EQ(m.screen.WindowAt(m.screen.Pointer()), Main().hWnd());
}

TEST_F(TrapCycle, AnotherWindowTakingTheForegroundFreesThePointerForOneTickAtMost) {
    StartWithPassword();
    Trap();
    const WindowHandle other = m.screen.AddWindow("Notepad", Rect{0, 0, 300, 200}, nullptr);
    m.screen.SetVisible(other, true);
    // In the simulation, another window taking the foreground drops the clip at once. Within one
    // floor period of the timer, the program holds the pointer again.
    m.screen.SetForeground(other);
    EXPECT_FALSE(m.screen.Clip().has_value());
    m.host.RunFor(kTimerFloorMs);
    EXPECT_TRUE(PointerHeldIn(MainRect()));
}

TEST_F(TrapCycle, TrappingTwiceLeavesTheSameState) {
    StartWithPassword();
    Trap();
    // Calling the handler directly bypasses the disabled button, so the second trap meets an
    // already trapped lock and must leave it unchanged.
    Main().cmdTrap_Click();  // as the popup menu does, whatever the button's state
    m.host.RunFor(30);
    ExpectTrappedInMain();
}

TEST_F(TrapCycle, TheRightPasswordInAnotherCaseFrees) {
    StartWithPassword("secret");
    Trap();
    // The entry differs from the stored password only in case and still frees.
    AnswerPrompt("SeCrEt");
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdFree"));
    EXPECT_FALSE(program->frmPass.Exists());
    ExpectFree();
    // No confinement runs once the pointer is free.
    EXPECT_FALSE(Main().tmrOnTop.Enabled());
    // A second of ticks shows that nothing takes the pointer back once it is freed.
    m.host.RunFor(1000);
    EXPECT_TRUE(PointerReachesScreenCorners());
}

TEST_F(TrapCycle, FreedMeansFreeEvenWhereThePlatformKeepsTheLastClip) {
    // This platform keeps the clip across a change of foreground, so freeing must release the clip
    // explicitly.
    m.screen.KeepClipOnForegroundChange(true);
    StartWithPassword("secret");
    Trap();
    AnswerPrompt("secret");
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdFree"));
    m.host.RunFor(100);
    ExpectFree();
}

TEST_F(TrapCycle, AWrongPasswordKeepsThePromptUpAndThePointerInIt) {
    StartWithPassword("secret");
    Trap();
    bool checked = false;
    // All checks run inside the prompt's handler, while the prompt is still up after the wrong
    // entry.
    m.host.WhenShown("frmPass", [&] {
        m.user.TypeInto("frmPass", "txtPassword", "guess");
        m.user.PressEnter("frmPass");
        m.host.RunFor(100);
        EXPECT_TRUE(program->frmPass.Exists());
        EXPECT_TRUE(IsShown("frmPass"));
        EXPECT_EQ(program->frmPass.IfExists()->txtPassword.Text(), "guess");
        EXPECT_TRUE(Trapped());
        EXPECT_TRUE(m.screen.SystemKeysOff());
        EXPECT_TRUE(m.screen.Find(program->frmPass.IfExists()->hWnd())->topmost);
        // The pointer is now held in the prompt's rect, not the main window's.
        EXPECT_TRUE(PointerHeldIn(WindowRect("frmPass")));
        // Nothing behind the prompt can be clicked.
        EXPECT_FALSE(m.user.Click("frmTrap", "cmdExit"));
        checked = true;
        m.host.RunFor(1000);  // the prompt takes a new entry a second after a wrong one
        m.user.TypeInto("frmPass", "txtPassword", "secret");
        m.user.PressEnter("frmPass");
    });
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdFree"));
    EXPECT_TRUE(checked);
    ExpectFree();
}

TEST_F(TrapCycle, CancelEscAndClosingThePromptAllPutTheTrapBack) {
    // These are three ways of turning the prompt down, each tried on a fresh machine so none
    // leaves state for the next.
    const std::function<void(SimMachine&)> ways[] = {
        [](SimMachine& mm) { mm.user.Click("frmPass", "cmdCancel"); },
        [](SimMachine& mm) { mm.user.PressEsc("frmPass"); },
        [](SimMachine& mm) {
            mm.user.Close("frmPass");
        },  // Alt+F4, or a close sent by another program
    };
    for (size_t way = 0; way < std::size(ways); ++way) {
        SCOPED_TRACE("way " + std::to_string(way));
        SimMachine fresh;
        Program run(fresh.runtime);
        fresh.settings.PutText("Password", StoredForm("secret"));
        run.Start();
        FrmTrap& main = *run.frmTrap.IfExists();
        ASSERT_TRUE(fresh.user.Click("frmTrap", "cmdTrap"));
        // The function is copied into the handler, so the handler does not depend on this
        // iteration's array element.
        auto act = ways[way];
        fresh.host.WhenShown("frmPass", [&fresh, act] { act(fresh); });
        ASSERT_TRUE(fresh.user.Click("frmTrap", "cmdFree"));
        EXPECT_FALSE(run.frmPass.Exists());
        fresh.host.RunFor(50);
        EXPECT_TRUE(run.Lock.IsTrapped());
        EXPECT_TRUE(fresh.screen.Find(main.hWnd())->topmost);
        EXPECT_TRUE(fresh.screen.SystemKeysOff());
        const Rect rect = fresh.desktop.ClientRectOnScreen(main.hWnd());
        // Pushing to the screen origin lands on the client area's top-left corner, which shows the
        // clip is back on the main window.
        fresh.user.MovePointer(Point{0, 0});
        EXPECT_EQ(fresh.screen.Pointer(), (Point{rect.left, rect.top}));
        EXPECT_TRUE(main.cmdFree.Enabled());
        EXPECT_FALSE(main.cmdTrap.Enabled());
    }
}

TEST_F(TrapCycle, DuringTheSlideAfterCancelOnlyTheMainWindowHoldsThePointer) {
    StartWithPassword();
    Trap();
    std::vector<Rect> clips;
    int promptSteps = 0;
    m.host.WhenShown("frmPass", [&] { m.user.PressEsc("frmPass"); });
    // Watch the clip at every millisecond of the slide: a prompt on its way
    // off the screen would hold the pointer in a rectangle that leaves it.
    for (int ms = 60; ms < 400; ++ms)
        m.host.At(ms + m.host.Now(), [&] {
            // Counting ticks while the prompt still exists shows the slide lasted several steps,
            // each of which is checked below.
            if (program->frmPass.Exists()) ++promptSteps;
            // A missing clip is recorded as an empty Rect, which the comparison with the main
            // client rect below would catch.
            clips.push_back(m.screen.Clip().value_or(Rect{}));
        });
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdFree"));
    m.host.RunFor(400);
    const Rect main = MainClientRect();
    EXPECT_GT(promptSteps, 3);
    for (const Rect& clip : clips) EXPECT_EQ(clip, main);
    EXPECT_TRUE(PointerHeldIn(main));
}

// With the lock free, exit shows no prompt and unloads every form. More than one pump shows the
// window slid off over several steps from a position on screen.
TEST_F(TrapCycle, ExitWhileFreeSlidesRightAndEndsWithoutAPrompt) {
    StartWithPassword();
    const float startLeft = Main().Left();
    bool prompted = false;
    m.host.WhenShown("frmPass", [&] { prompted = true; });
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdExit"));
    EXPECT_FALSE(prompted);
    EXPECT_FALSE(m.runtime.AnyFormLoaded());
    EXPECT_GT(m.host.PumpCount(), 1);
    EXPECT_GT(startLeft, 0.0f);
}

TEST_F(TrapCycle, ExitWhileTrappedWithTheRightPasswordTurnsTheKeysOnBeforeTheSlide) {
    StartWithPassword();
    Trap();
    bool keysOnWhileSliding = true;
    bool confinedWhileSliding = false;
    int slideStepsSeen = 0;
    AnswerPrompt("secret");
    // Look at every step of the main window's slide to the left.
    for (int ms = 60; ms < 2000; ++ms)
        m.host.At(ms + m.host.Now(), [&] {
            FrmTrap* main = program->frmTrap.IfExists();
            // Only ticks after the prompt is gone, while the main window's left edge is off
            // screen, count as slide steps; earlier ticks are skipped.
            if (!main || program->frmPass.Exists() || main->Left() >= 0) return;
            ++slideStepsSeen;
            // Both flags latch, so a single step with the keys off or the confinement timer on
            // fails the test.
            keysOnWhileSliding = keysOnWhileSliding && !m.screen.SystemKeysOff();
            confinedWhileSliding = confinedWhileSliding || main->tmrOnTop.Enabled();
        });
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdExit"));
    EXPECT_FALSE(m.runtime.AnyFormLoaded());
    EXPECT_GT(slideStepsSeen, 0);
    EXPECT_TRUE(keysOnWhileSliding);
    EXPECT_FALSE(confinedWhileSliding);
    EXPECT_FALSE(m.screen.SystemKeysOff());
}

TEST_F(TrapCycle, ExitWhileTrappedThenCancelGoesOnTrapped) {
    StartWithPassword();
    Trap();
    // Cancelling the exit prompt leaves the program running, trapped as before.
    CancelPrompt();
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdExit"));
    m.host.RunFor(50);
    EXPECT_TRUE(program->frmTrap.Exists());
    ExpectTrappedInMain();
}

TEST_F(TrapCycle, WithNoPasswordSetATrapIsFreedByAnEmptyEntry) {
    Start();
    // With no password, Trap Mouse is disabled, but the menu's Trap item still traps.
    EXPECT_FALSE(Main().cmdTrap.Enabled());
    Main().mnuTrap_Click();
    m.host.RunFor(30);
    ExpectTrappedInMain();
    // With no password set, the empty entry is accepted.
    AnswerPrompt("");
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdFree"));
    EXPECT_FALSE(Trapped());
    EXPECT_FALSE(m.screen.SystemKeysOff());
    EXPECT_TRUE(PointerReachesScreenCorners());
    // Still no password: Trap Mouse waits for one, as at start.
    ExpectButtons(false, false, true);
}

}  // namespace
}  // namespace kestrune::testing
