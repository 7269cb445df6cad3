// Guessing the password takes time: after a wrong password the dialog that
// asked for it takes no new entry for a while, on the virtual clock.
#include <gtest/gtest.h>

#include "lock/guess_delay.h"
#include "sim_machine.h"

namespace kestrune::testing {
namespace {

TEST(GuessWait, OneSecondThriceThenDoublingUpToHalfAMinute) {
    const struct {
        int wrongInARow;
        int waitMs;
    } cases[] = {{0, 0},    {1, 1000},  {2, 1000},  {3, 1000},  {4, 2000},   {5, 4000},
                 {6, 8000}, {7, 16000}, {8, 30000}, {9, 30000}, {40, 30000}, {1000000, 30000}};
    for (const auto& c : cases) EXPECT_EQ(GuessWaitMs(c.wrongInARow), c.waitMs) << c.wrongInARow;
}

class GuessDelay : public ProgramTest {
protected:
    void SetUp() override {
        StorePassword("secret");
        Start();
        ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
        m.host.RunFor(50);
    }

    FrmPass& Prompt() { return *program->frmPass.IfExists(); }
    void Enter(const std::string& entry) {
        m.user.TypeInto("frmPass", "txtPassword", entry);
        m.user.PressEnter("frmPass");
    }
    // How long after start the dialog's Okay is enabled again, to the
    // millisecond; checks that Enter does nothing meanwhile.
    long long MeasureWait() { return MeasureWaitFrom(m.host.Now()); }
    long long MeasureWaitFrom(long long start, const std::string& dialog = "frmPass") {
        Control& okay = m.host.FormNamed(dialog)->C("cmdOkay");
        while (!okay.Enabled() && m.host.Now() - start <= 60000) {
            EXPECT_FALSE(m.user.PressEnter(dialog));
            m.host.RunFor(1);
        }
        return m.host.Now() - start;
    }
};

TEST_F(GuessDelay, EachWrongPasswordInARowShutsThePromptLongerAndTheRightOneThenFrees) {
    std::vector<long long> waits;
    m.host.WhenShown("frmPass", [&] {
        for (int attempt = 0; attempt < 9; ++attempt) {
            Enter("guess");
            waits.push_back(MeasureWait());
        }
        Enter("secret");
    });
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdFree"));
    EXPECT_EQ(waits,
              (std::vector<long long>{1000, 1000, 1000, 2000, 4000, 8000, 16000, 30000, 30000}));
    EXPECT_FALSE(Trapped());
}

TEST_F(GuessDelay, WhileThePromptWaitsTheTrapHoldsAndCancelStillWorks) {
    const WindowHandle other = m.screen.AddWindow("Notepad", Rect{0, 0, 300, 200}, nullptr);
    m.screen.SetVisible(other, true);
    bool checked = false;
    m.host.WhenShown("frmPass", [&] {
        Enter("guess");
        Enter("guess");
        m.host.RunFor(500);
        ASSERT_FALSE(Prompt().cmdOkay.Enabled());
        // The right password and Enter do nothing until the wait is over.
        Enter("secret");
        m.host.RunFor(100);
        EXPECT_TRUE(IsShown("frmPass"));
        EXPECT_TRUE(Trapped());
        // The confinement and the keyboard guard go on meanwhile.
        m.screen.SetForeground(other);
        m.host.RunFor(kTimerFloorMs);
        EXPECT_TRUE(PointerHeldIn(WindowRect("frmPass")));
        EXPECT_FALSE(m.keyboard.Press("Alt+Tab"));
        EXPECT_EQ(Prompt().txtPassword.Text(), "secret");
        checked = true;
        m.screen.SetForeground(Prompt().hWnd());
        EXPECT_TRUE(m.user.PressEsc("frmPass"));
    });
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdFree"));
    EXPECT_TRUE(checked);
    EXPECT_FALSE(program->frmPass.Exists());
    m.host.RunFor(50);
    EXPECT_TRUE(Trapped());
    EXPECT_TRUE(PointerHeldIn(MainRect()));
}

TEST_F(GuessDelay, TheCountOutlivesTheClosedPromptAndEndsWithTheRightPassword) {
    // Three wrong, closed during the third wait.
    m.host.WhenShown("frmPass", [&] {
        for (int attempt = 0; attempt < 3; ++attempt) {
            Enter("guess");
            if (attempt < 2) MeasureWait();
        }
        m.user.PressEsc("frmPass");
    });
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdFree"));
    m.host.RunFor(50);

    // Reopened: the cut-short wait starts again in full; the fourth wrong waits two seconds.
    long long reopenedWait = 0, fourthWait = 0;
    const long long reopened = m.host.Now();
    m.host.WhenShown("frmPass", [&] {
        reopenedWait = MeasureWaitFrom(reopened);
        Enter("guess");
        fourthWait = MeasureWait();
        Enter("secret");
    });
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdFree"));
    EXPECT_EQ(reopenedWait, 1000);
    EXPECT_EQ(fourthWait, 2000);
    ASSERT_FALSE(Trapped());

    // Trapped again, the first wrong password waits a second again.
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
    long long firstWait = 0;
    m.host.WhenShown("frmPass", [&] {
        Enter("guess");
        firstWait = MeasureWait();
        Enter("secret");
    });
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdFree"));
    EXPECT_EQ(firstWait, 1000);
}

TEST_F(GuessDelay, AWrongOldPasswordInTheChangeDialogIsAGuessLikeAnyOther) {
    // Three wrong old passwords while trapped: a second each, and nothing changes.
    std::vector<long long> waits;
    m.host.WhenShown("frmChangePass", [&] {
        for (int attempt = 0; attempt < 3; ++attempt) {
            m.user.TypeInto("frmChangePass", "txtOld", "guess");
            m.user.TypeInto("frmChangePass", "txtNew", "mine");
            m.user.TypeInto("frmChangePass", "txtNewConfirm", "mine");
            m.user.PressEnter("frmChangePass");
            waits.push_back(MeasureWaitFrom(m.host.Now(), "frmChangePass"));
        }
        m.user.PressEsc("frmChangePass");
    });
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdChangePassword"));
    EXPECT_EQ(waits, (std::vector<long long>{1000, 1000, 1000}));
    EXPECT_EQ(program->Lock.CurrentPassword(), "secret");
    m.host.RunFor(50);

    // The prompt goes on counting: the fourth wrong password in a row waits two seconds.
    long long fourthWait = 0;
    m.host.WhenShown("frmPass", [&] {
        Enter("guess");
        fourthWait = MeasureWait();
        Enter("secret");
    });
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdFree"));
    EXPECT_EQ(fourthWait, 2000);
    EXPECT_FALSE(Trapped());
}

}  // namespace
}  // namespace kestrune::testing
