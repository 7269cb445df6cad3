// Closing windows by sliding them off the screen.
#include <gtest/gtest.h>

#include "program/slide_out.h"
#include "sim_machine.h"

namespace kestrune::testing {
namespace {

class SlideOut : public ProgramTest {
protected:
    void SetUp() override { Start(); }

    // Opens the change-password dialog and runs body while it is up.
    void InChangeDialog(const std::function<void(FrmChangePass&)>& body) {
        m.host.WhenShown("frmChangePass",
                         [this, body] { body(*program->frmChangePass.IfExists()); });
        ASSERT_TRUE(m.user.Click("frmTrap", "cmdChangePassword"));
    }
};

TEST_F(SlideOut, EachStepRoundsDownThenMovesByTheStep) {
    const struct {
        float from;
        int step;
        float to;
    } cases[] = {
        {100.5f, 300, 400.0f},    {100.0f, 300, 400.0f},       {-0.5f, 300, 299.0f},
        {4605.9f, -300, 4305.0f}, {-6299.25f, -300, -6600.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(NextSlidePosition(c.from, c.step), c.to) << c.from;
}

TEST_F(SlideOut, SlidingDownMovesAtLeastOnceAndUnloadsTheDialog) {
    std::vector<float> tops;
    InChangeDialog([&](FrmChangePass& dialog) {
        dialog.SetTop(7500.0f);  // already past the edge
        m.host.At(m.host.Now() + 1, [&] { tops.push_back(dialog.Top()); });
        SlideDownAndUnload(*program, dialog);
    });
    EXPECT_FALSE(program->frmChangePass.Exists());
    EXPECT_EQ(tops, std::vector<float>{7800.0f});
}

TEST_F(SlideOut, AFractionalTopIsRoundedDownOnTheFirstStep) {
    std::vector<float> tops;
    InChangeDialog([&](FrmChangePass& dialog) {
        dialog.SetTop(100.5f);
        for (int ms = 1; ms < 200; ++ms)
            m.host.At(m.host.Now() + ms, [&] {
                if (program->frmChangePass.Exists() &&
                    (tops.empty() || tops.back() != dialog.Top()))
                    tops.push_back(dialog.Top());
            });
        SlideDownAndUnload(*program, dialog);
    });
    ASSERT_GE(tops.size(), 2u);
    EXPECT_EQ(tops[0], 400.0f);
    EXPECT_EQ(tops[1], 700.0f);
    EXPECT_FALSE(program->frmChangePass.Exists());
}

TEST_F(SlideOut, EachSlideEndsPastItsEdgeAfterOnePumpPerStep) {
    const float left = Main().Left();
    const int pumpsBefore = m.host.PumpCount();
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdExit"));  // exit while free slides right
    const int steps = static_cast<int>((9600 - static_cast<int>(left)) / 300) + 1;
    EXPECT_EQ(m.host.PumpCount() - pumpsBefore, steps);
    EXPECT_FALSE(program->frmTrap.Exists());
}

TEST_F(SlideOut, ClicksAndTicksAreDeliveredDuringTheSlide) {
    Main().cmdTrap_Click();  // trapped, as the tray menu traps with no password set
    const WindowHandle other = m.screen.AddWindow("Notepad", Rect{0, 0, 300, 200}, nullptr);
    m.screen.SetVisible(other, true);
    int msDuringSlide = 0;
    bool clipDropped = false;
    InChangeDialog([&](FrmChangePass& dialog) {
        const long long before = m.host.Now();
        dialog.SetTop(0.0f);
        // Another program takes the foreground while the dialog slides, which drops the clip.
        m.host.At(before + 1, [&] {
            m.screen.SetForeground(other);
            clipDropped = !m.screen.Clip().has_value();
        });
        SlideDownAndUnload(*program, dialog);
        msDuringSlide = static_cast<int>(m.host.Now() - before);
        // Answered before the slide ended: the main window holds the pointer again.
        EXPECT_EQ(m.screen.Clip(), MainClientRect());
    });
    EXPECT_TRUE(clipDropped);
    EXPECT_GT(msDuringSlide, kTimerFloorMs);
}

}  // namespace
}  // namespace kestrune::testing
