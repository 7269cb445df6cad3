// While trapped, another program gets no click and no key: not when the
// person clicks on a window's frame, not when that program takes the
// foreground by itself, and the foreground comes back to the window that
// holds the pointer at once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sim_machine.h"

namespace kestrune::testing {
namespace {

class OtherPrograms : public ProgramTest {
protected:
    void SetUp() override {
        // As under Wine without a window manager: a click on a frame lands below.
        m.screen.SetFramesTakeNoClicks(true);
        StorePassword("secret");
        Start();
        // A window behind everything, under every part of the screen.
        behind = m.screen.AddWindow("Console", sim::SimScreen::kBounds, nullptr);
        m.screen.SetVisible(behind, true);
        m.screen.BringToFront(Main().hWnd());
        m.screen.SetForeground(Main().hWnd());
        ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
        m.host.RunFor(50);
        ASSERT_TRUE(Trapped());
    }

    // Runs check with the named window holding the pointer: the main window,
    // or the prompt or dialog brought up by the main window's button, closed
    // again with Esc afterwards.
    void With(const std::string& holder, const std::function<void()>& check) {
        SCOPED_TRACE(holder);
        if (holder == "frmTrap") return check();
        bool checked = false;
        m.host.WhenShown(holder, [&] {
            check();
            checked = true;
            m.user.PressEsc(holder);
        });
        ASSERT_TRUE(m.user.Click("frmTrap", holder == "frmPass" ? "cmdFree" : "cmdChangePassword"));
        EXPECT_TRUE(checked);
        m.host.RunFor(1000);
    }

    WindowHandle HandleOf(const std::string& formName) {
        return m.screen.FindByName(formName)->handle;
    }

    WindowHandle behind = 0;
};

const char* const kHolders[] = {"frmTrap", "frmPass", "frmChangePass"};

TEST_F(OtherPrograms,
       AClickOnAnyPartOfTheFrameOfTheWindowThatHoldsThePointerReachesNoOtherProgram) {
    for (const char* holder : kHolders) {
        With(holder, [&] {
            const Rect r = WindowRect(holder);
            const Point spots[] = {
                {r.left, r.top},
                {r.right - 1, r.top},
                {r.left, r.bottom - 1},
                {r.right - 1, r.bottom - 1},
                {(r.left + r.right) / 2, r.top + 1},
                {r.left + 2, (r.top + r.bottom) / 2},
                {r.right - 2, (r.top + r.bottom) / 2},
                {(r.left + r.right) / 2, r.bottom - 2},
            };
            for (const Point spot : spots) {
                m.user.ClickAt(spot);
                m.host.RunFor(0);
                EXPECT_EQ(m.screen.Foreground(), HandleOf(holder)) << spot.x << "," << spot.y;
            }
            EXPECT_TRUE(m.screen.InputTo(behind).empty());
            EXPECT_TRUE(m.screen.InputTo(0).empty());
        });
    }
}

TEST_F(OtherPrograms, AProgramThatTakesTheForegroundByItselfGetsNoKeyAndLosesTheForegroundAtOnce) {
    const std::vector<std::string> typed{"A",   "Enter",  "Space",         "Tab",
                                         "Esc", "Alt+F4", "Ctrl+Shift+Esc"};
    for (const char* holder : kHolders) {
        With(holder, [&] {
            m.screen.SetForeground(behind);
            for (const std::string& key : typed) EXPECT_FALSE(m.keyboard.Press(key)) << key;
            EXPECT_TRUE(m.screen.InputTo(behind).empty());
            m.host.RunFor(0);
            EXPECT_EQ(m.screen.Foreground(), HandleOf(holder));
            // Back in the program, typing reaches it.
            EXPECT_FALSE(m.keyboard.Press("A"));
            EXPECT_EQ(LastInputTo(HandleOf(holder), 2),
                      (std::vector<std::string>{"A down", "A up"}));
            EXPECT_TRUE(PointerHeldIn(WindowRect(holder)));
        });
    }
}

// Windows chooses the window a key goes to only when it delivers the key,
// so a program that takes the foreground in the moment after the guard
// looked would get it; and one that has taken the foreground gets whatever
// is typed before the program takes it back. Every key goes to the window
// that holds the pointer, in order, and none to that program.
TEST_F(OtherPrograms, AProgramThatTakesTheForegroundAsTheKeysComeGetsNoneAndNoKeyIsLost) {
    m.screen.OnKeyInFlight([&] { m.screen.SetForeground(behind); });
    const std::vector<std::string> typed{"T", "A", "S", "K", "Space", "K", "I", "L", "L"};
    for (const char* holder : kHolders) {
        With(holder, [&] {
            const WindowHandle window = HandleOf(holder);
            std::vector<std::string> expected;
            for (std::size_t at = 0; at < typed.size(); ++at) {
                // Every third key, the other program has just taken the foreground.
                if (at % 3 == 1) m.screen.SetForeground(behind);
                m.keyboard.Press(typed[at]);
                expected.push_back(typed[at] + " down");
                expected.push_back(typed[at] + " up");
                m.host.RunFor(0);
                EXPECT_EQ(m.screen.Foreground(), window) << "after " << typed[at];
            }
            EXPECT_TRUE(m.screen.InputTo(behind).empty());
            EXPECT_EQ(LastInputTo(window, expected.size()), expected);
            EXPECT_TRUE(PointerHeldIn(WindowRect(holder)));
        });
    }
}

TEST_F(OtherPrograms, TheForegroundComesBackWithinOneTickEvenUnannounced) {
    // Between two other programs the foreground moves without a word to this one.
    const WindowHandle second =
        m.screen.AddWindow("Update notice", Rect{600, 600, 900, 700}, nullptr);
    m.screen.SetVisible(second, true);
    m.screen.KeepClipOnForegroundChange(true);  // as Wine does: nothing else tells the program
    m.screen.SetForeground(behind);
    m.screen.SetForeground(second);
    m.host.RunFor(kTimerFloorMs);
    EXPECT_EQ(m.screen.Foreground(), Main().hWnd());
    EXPECT_TRUE(m.screen.InputTo(second).empty());
}

// Every change of the foreground drops the clip, and between two other
// programs the change goes unannounced: until the next tick the clip alone
// would hold nothing. A program that keeps taking the foreground while the
// person pushes the pointer out and clicks gets no click, and the pointer
// never leaves the window that holds it.
TEST_F(OtherPrograms, AProgramThatKeepsTakingTheForegroundGetsNoClickAndThePointerStaysIn) {
    const WindowHandle thief = m.screen.AddWindow("Thief", Rect{0, 0, 200, 120}, nullptr);
    m.screen.SetVisible(thief, true);
    const Point far[] = {{100, 60}, {1020, 10}, {5, 760}, {1020, 760}};
    for (const char* holder : kHolders) {
        With(holder, [&] {
            const Rect held = WindowRect(holder);
            for (int round = 0; round < 12; ++round) {
                m.screen.SetForeground(behind);
                m.screen.SetForeground(thief);
                m.screen.BringToFront(thief);
                const Point to = far[round % 4];
                m.user.ClickAt(to);
                EXPECT_TRUE(held.Contains(m.screen.Pointer().x, m.screen.Pointer().y))
                    << "round " << round << ": pushed to " << to.x << "," << to.y;
                m.host.RunFor(round % 3 == 0 ? 0 : 1);
            }
            EXPECT_TRUE(m.screen.InputTo(thief).empty());
            EXPECT_TRUE(m.screen.InputTo(behind).empty());
            EXPECT_TRUE(m.screen.InputTo(0).empty());
        });
    }
}

TEST_F(OtherPrograms, OnceFreeOtherProgramsGetKeysAndKeepTheForeground) {
    AnswerPrompt("secret");
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdFree"));
    m.host.RunFor(1000);
    ASSERT_FALSE(Trapped());
    m.screen.SetForeground(behind);
    EXPECT_TRUE(m.keyboard.Press("A"));
    m.host.RunFor(200);
    EXPECT_EQ(m.screen.Foreground(), behind);
    EXPECT_EQ(m.screen.InputTo(behind), (std::vector<std::string>{"A down", "A up"}));
}

}  // namespace
}  // namespace kestrune::testing
