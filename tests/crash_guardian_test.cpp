// A crash does not free the pointer: the guardian brings a copy that dies
// while trapped back trapped, and the owner's password still frees it. Ends
// that are meant bring nothing back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "lock/guardian_rule.h"
#include "sim_machine.h"

namespace kestrune::testing {
namespace {

class CrashGuardian : public ProgramTest {
protected:
    void StartWith(const std::string& password) {
        if (!password.empty()) StorePassword(password);
        Start();
    }
    void Trap() {
        ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
        m.host.RunFor(50);
    }
    // The program's process dies at once, livedMs after its guardian
    // started: none of its handlers runs, its windows go, the user's
    // settings stay. Whatever the guardian starts comes up. Returns whether
    // a copy came back.
    bool Die(long long livedMs = 60000) {
        const GuardianDecision decision = m.guardian.ProgramDied(livedMs);
        const sim::SimSettings kept = m.settings;
        Fresh();
        m.settings = kept;
        if (!decision.restartTrapped) return false;
        m.guardian.SetQuickRestarts(decision.quickRestarts);
        program = std::make_unique<Program>(m.runtime);
        m.host.Attach(*program);
        program->StartAfterCrash();
        m.host.RunFor(50);
        return true;
    }
    void Enter(const std::string& entry) {
        m.host.WhenShown("frmPass", [this, entry] {
            m.user.TypeInto("frmPass", "txtPassword", entry);
            m.user.PressEnter("frmPass");
        });
        m.user.Click("frmTrap", "cmdFree");
        m.host.RunFor(2000);
    }
    void ExpectTrappedInMain() {
        EXPECT_TRUE(Trapped());
        EXPECT_TRUE(m.screen.SystemKeysOff());
        EXPECT_TRUE(PointerHeldIn(MainClientRect()));
        EXPECT_FALSE(Main().cmdHide.Enabled());
    }
};

constexpr const char* kRestartedText =
    "Kestrune ended unexpectedly while the mouse was trapped, and has started again: the mouse "
    "stays trapped until your password frees it.";

TEST_F(CrashGuardian, ACopyKilledWhileTrappedComesBackTrappedAndOnlyThePasswordFrees) {
    StartWith("secret");
    EXPECT_FALSE(m.guardian.Waiting());
    Trap();
    ASSERT_TRUE(m.guardian.Waiting());

    ASSERT_TRUE(Die());
    ExpectTrappedInMain();
    EXPECT_EQ(m.host.MessageBoxes(),
              std::vector<std::string>{std::string("Kestrune: ") + kRestartedText});
    EXPECT_TRUE(m.guardian.Waiting());  // the new copy is guarded in its turn

    bool heldByPrompt = false;
    m.host.WhenShown("frmPass", [&] {
        m.user.TypeInto("frmPass", "txtPassword", "wrong");
        m.user.PressEnter("frmPass");
        m.host.After(100, [&] {
            heldByPrompt = Trapped() && PointerHeldIn(WindowRect("frmPass"));
            m.user.PressEsc("frmPass");
        });
    });
    m.user.Click("frmTrap", "cmdFree");
    m.host.RunFor(2000);
    EXPECT_TRUE(heldByPrompt);
    ExpectTrappedInMain();

    // After the wrong one, the prompt takes a new entry a second later.
    m.host.WhenShown("frmPass", [this] {
        m.host.After(1000, [this] {
            m.user.TypeInto("frmPass", "txtPassword", "SECRET");
            m.user.PressEnter("frmPass");
        });
    });
    m.user.Click("frmTrap", "cmdFree");
    m.host.RunFor(2000);
    EXPECT_FALSE(Trapped());
    EXPECT_TRUE(PointerReachesScreenCorners());
    EXPECT_FALSE(m.guardian.Waiting());
    EXPECT_EQ(m.host.MessageBoxes().size(), 1u);  // told once
    EXPECT_FALSE(Die());
}

TEST_F(CrashGuardian, KilledAgainAndAgainItComesBackUntilCopiesKeepDyingAtOnce) {
    StartWith("secret");
    Trap();
    // Copies that live a while come back however often they die.
    for (int death = 0; death < 6; ++death) {
        ASSERT_TRUE(Die(kQuickDeathMs)) << death;
        ExpectTrappedInMain();
    }
    // Copies that die at once come back three times, then the pointer is
    // left free rather than held by a copy that cannot stay up.
    for (int death = 0; death < kMaxQuickRestarts; ++death) ASSERT_TRUE(Die(100)) << death;
    EXPECT_FALSE(Die(100));
    StartWith("secret");
    EXPECT_FALSE(Trapped());
    EXPECT_TRUE(PointerReachesScreenCorners());
}

TEST_F(CrashGuardian,
       WithoutAStoredPasswordTheCopyComesBackAsTheTrapWithoutOneAndTheEmptyEntryFrees) {
    // Trapped from the tray, which traps without a password set.
    StartWith("");
    m.host.ChooseFromNextPopup("mnuTrap");
    ASSERT_TRUE(m.user.UseTrayIcon(TrayClick::ContextMenu));
    m.host.RunFor(50);
    ASSERT_TRUE(Trapped());
    ASSERT_TRUE(Die());
    ExpectTrappedInMain();
    Enter("");
    EXPECT_FALSE(Trapped());
    EXPECT_TRUE(PointerReachesScreenCorners());
}

TEST_F(CrashGuardian, WithAStoredPasswordNoOneCanReadTheCopyComesBackFreedByTheEmptyEntry) {
    m.settings.Put("Password", sim::SimValue::Other("\x01\x02"));
    StartWith("");
    m.host.ChooseFromNextPopup("mnuTrap");
    ASSERT_TRUE(m.user.UseTrayIcon(TrayClick::ContextMenu));
    m.host.RunFor(50);
    ASSERT_TRUE(Trapped());
    ASSERT_TRUE(Die());
    ExpectTrappedInMain();
    Enter("");
    EXPECT_FALSE(Trapped());
}

TEST_F(CrashGuardian, EndsThatAreMeantBringNothingBackAndOthersDo) {
    struct Case {
        const char* how;
        std::function<void()> act;
        bool comesBack;
    };
    const Case cases[] = {
        {"never trapped", [] {}, false},
        {"freed by the password", [this] { Trap(), Enter("secret"); }, false},
        {"Exit with the password",
         [this] {
             Trap();
             AnswerPrompt("secret");
             m.user.Click("frmTrap", "cmdExit");
             m.host.RunFor(3000);
             EXPECT_FALSE(program->frmTrap.Exists());
         },
         false},
        {"the session ends while trapped",
         [this] {
             Trap();
             m.host.EndSession(true);
             EXPECT_FALSE(program->frmTrap.Exists());
         },
         false},
        {"the session ends while the prompt is up",
         [this] {
             Trap();
             m.host.WhenShown("frmPass", [this] { m.host.EndSession(true); });
             m.user.Click("frmTrap", "cmdFree");
             m.host.RunFor(2000);
         },
         false},
        {"the event loop fails while trapped",
         [this] {
             Trap();
             m.runtime.EndAll(kUnloadFromCode);
             EXPECT_FALSE(program->frmTrap.Exists());
         },
         true},
        {"closed from outside while trapped, the prompt cancelled",
         [this] {
             Trap();
             CancelPrompt();
             m.runtime.CloseRequested(Main(), kUnloadFromTaskManager);
             m.host.RunFor(2000);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Fresh();
        StartWith("secret");
        c.act();
        EXPECT_EQ(m.guardian.Waiting(), c.comesBack);
        EXPECT_EQ(Die(), c.comesBack);
        if (c.comesBack) ExpectTrappedInMain();
    }
}

TEST_F(CrashGuardian, AGuardianThatCannotStartIsToldOnceAndTheTrapHoldsAllTheSame) {
    m.guardian.FailStarts(true);
    StartWith("secret");
    Trap();
    ExpectTrappedInMain();
    Enter("secret");
    Trap();
    ExpectTrappedInMain();
    ASSERT_EQ(m.host.MessageBoxes().size(), 1u);
    EXPECT_NE(m.host.MessageBoxes()[0].find("could not start the helper"), std::string::npos);
}

}  // namespace
}  // namespace kestrune::testing
