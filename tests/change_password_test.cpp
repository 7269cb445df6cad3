// Setting and changing the password in either lock state.
#include <gtest/gtest.h>

#include "protect/stored_password.h"
#include "sim_machine.h"

namespace kestrune::testing {
namespace {

// Helpers over ProgramTest for driving frmChangePass. Checks on the open dialog run inside the
// WhenShown callback, and once WithDialog returns, the tests expect the dialog to be gone.
class ChangePassword : public ProgramTest {
protected:
    // Opens the dialog and, once it is up, runs fill and then checks.
    void WithDialog(const std::function<void()>& inDialog) {
        // Registered before the click, so the callback is in place when the dialog first shows.
        m.host.WhenShown("frmChangePass", inDialog);
        ASSERT_TRUE(m.user.Click("frmTrap", "cmdChangePassword"));
    }
    void Fill(const std::string& oldPassword, const std::string& newPassword,
              const std::string& confirm) {
        // An empty old password skips typing, which is how the first-password test leaves the
        // disabled txtOld alone.
        if (!oldPassword.empty()) {
            EXPECT_TRUE(m.user.TypeInto("frmChangePass", "txtOld", oldPassword));
        }
        EXPECT_TRUE(m.user.TypeInto("frmChangePass", "txtNew", newPassword));
        EXPECT_TRUE(m.user.TypeInto("frmChangePass", "txtNewConfirm", confirm));
    }
    // Gives nullopt when no Password setting exists, which is distinct from the empty string that
    // a cleared password writes.
    std::optional<std::string> StoredPassword() { return m.settings.Text("Password"); }
};

TEST_F(ChangePassword, SettingTheFirstPasswordStoresItAtOnceAndEnablesTrap) {
    Start();
    // Trap Mouse stays disabled while no password is set.
    EXPECT_FALSE(Main().cmdTrap.Enabled());
    WithDialog([&] {
        EXPECT_FALSE(program->frmChangePass.IfExists()->txtOld.Enabled());
        EXPECT_EQ(m.host.FocusedControl(*program->frmChangePass.IfExists()), "txtNew");
        // Mixed case in the new box and lower case in the confirmation still match, and the
        // password is held and stored lower-cased.
        Fill("", "Hunter2", "hunter2");
        m.user.PressEnter("frmChangePass");
        // Stored the moment Okay succeeds, before the dialog has gone.
        EXPECT_EQ(StoredPassword(), StoredForm("hunter2"));
    });
    EXPECT_FALSE(program->frmChangePass.Exists());
    EXPECT_EQ(program->Lock.CurrentPassword(), "hunter2");
    EXPECT_TRUE(Main().cmdTrap.Enabled());
    // The setting holds the enciphered form, never the plain text.
    EXPECT_NE(StoredPassword(), "hunter2");
}

TEST_F(ChangePassword, AWrongOldPasswordOrAMismatchStaysUpSilentlyAndChangesNothing) {
    struct Case {
        const char* what;
        const char* oldPassword;
        const char* newPassword;
        const char* confirm;
    };
    const Case cases[] = {
        {"wrong old password", "guess", "newer", "newer"},
        {"confirmation differs", "secret", "newer", "newest"},
        {"old password missing", "", "newer", "newer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own SimMachine and Program, so nothing left from one case reaches the
        // next; the fixture's m is not used here.
        SimMachine fresh;
        fresh.settings.PutText("Password", StoredForm("secret"));
        Program run(fresh.runtime);
        run.Start();
        bool checked = false;
        fresh.host.WhenShown("frmChangePass", [&] {
            // An empty old password leaves txtOld untouched, as Fill does.
            if (*c.oldPassword) fresh.user.TypeInto("frmChangePass", "txtOld", c.oldPassword);
            fresh.user.TypeInto("frmChangePass", "txtNew", c.newPassword);
            fresh.user.TypeInto("frmChangePass", "txtNewConfirm", c.confirm);
            fresh.user.PressEnter("frmChangePass");
            // Allows time for any close or message box to happen before the checks that say none
            // did.
            fresh.host.RunFor(200);
            EXPECT_TRUE(run.frmChangePass.Exists());
            EXPECT_EQ(run.Lock.CurrentPassword(), "secret");
            EXPECT_EQ(fresh.settings.Text("Password"), StoredForm("secret"));
            EXPECT_TRUE(fresh.host.MessageBoxes().empty());
            checked = true;
            // Escape cancels the dialog, and the checks after the Click expect it gone with secret
            // still held.
            fresh.user.PressEsc("frmChangePass");
        });
        ASSERT_TRUE(fresh.user.Click("frmTrap", "cmdChangePassword"));
        // Fails if the dialog never showed and the callback never ran.
        EXPECT_TRUE(checked);
        EXPECT_FALSE(run.frmChangePass.Exists());
        EXPECT_EQ(run.Lock.CurrentPassword(), "secret");
    }
}

TEST_F(ChangePassword, OldPasswordIsCheckedWithoutRegardToCase) {
    StorePassword("secret");
    Start();
    WithDialog([&] {
        // The old password typed in capitals matches the stored secret; the new pair Next and NEXT
        // also match and are kept as next.
        Fill("SECRET", "Next", "NEXT");
        m.user.PressEnter("frmChangePass");
    });
    EXPECT_EQ(program->Lock.CurrentPassword(), "next");
}

TEST_F(ChangePassword, APasswordThatCannotBeStoredIsRefusedWithAReason) {
    StorePassword("secret");
    Start();
    // Six 0xFF bytes, one in each position class, cannot come back through the cipher passes, and
    // the assertion below confirms this before the dialog relies on it.
    const std::string unstorable(6, '\xFF');
    ASSERT_FALSE(SurvivesStorage(unstorable));
    WithDialog([&] {
        Fill("secret", unstorable, unstorable);
        m.user.PressEnter("frmChangePass");
        // Allows time for the refusal's message box to appear while the dialog stays up for
        // another try.
        m.host.RunFor(100);
        EXPECT_TRUE(program->frmChangePass.Exists());
        ASSERT_EQ(m.host.MessageBoxes().size(), 1u);
        // Only the message's prefix is checked, not its wording.
        EXPECT_NE(m.host.MessageBoxes()[0].find("Kestrune: "), std::string::npos);
        m.user.PressEsc("frmChangePass");
    });
    EXPECT_EQ(program->Lock.CurrentPassword(), "secret");
    EXPECT_EQ(StoredPassword(), StoredForm("secret"));
}

TEST_F(ChangePassword, TwoEmptyNewFieldsClearThePassword) {
    StorePassword("secret");
    Start();
    WithDialog([&] {
        Fill("secret", "", "");
        m.user.PressEnter("frmChangePass");
    });
    EXPECT_EQ(program->Lock.CurrentPassword(), "");
    // Clearing stores an empty setting rather than removing it.
    EXPECT_EQ(StoredPassword(), "");
    // A trap that an empty entry frees holds no one: Trap Mouse waits for a password.
    EXPECT_FALSE(Main().cmdTrap.Enabled());
}

TEST_F(ChangePassword, AChangeWhileTrappedKeepsThePointerHeldAndTheNewPasswordFrees) {
    StorePassword("secret");
    Start();
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
    // Lets the trap settle before the dialog opens.
    m.host.RunFor(30);
    WithDialog([&] {
        m.host.RunFor(30);
        FrmChangePass& dialog = *program->frmChangePass.IfExists();
        // While the dialog is up it holds the topmost band, the main window leaves it, and the
        // pointer is held inside the dialog instead.
        EXPECT_TRUE(m.screen.Find(dialog.hWnd())->topmost);
        EXPECT_FALSE(m.screen.Find(Main().hWnd())->topmost);
        EXPECT_TRUE(PointerHeldIn(WindowRect("frmChangePass")));
        Fill("secret", "letmeout", "letmeout");
        m.user.PressEnter("frmChangePass");
    });
    m.host.RunFor(50);
    // After the dialog closes, the main window is topmost again, the pointer is held to it, and
    // the system keys stay off, so a change never releases the trap.
    EXPECT_TRUE(Trapped());
    EXPECT_TRUE(m.screen.Find(Main().hWnd())->topmost);
    EXPECT_TRUE(PointerHeldIn(MainRect()));
    EXPECT_TRUE(m.screen.SystemKeysOff());
}

TEST_F(ChangePassword, TheNewPasswordIsTheOneThatFreesAfterAChangeWhileTrapped) {
    StorePassword("secret");
    Start();
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
    WithDialog([&] {
        Fill("secret", "letmeout", "letmeout");
        m.user.PressEnter("frmChangePass");
    });
    m.host.RunFor(50);
    bool oldRefused = false;
    // The free prompt is answered twice: first with the old password, which must be refused, then
    // with the new one in mixed case.
    m.host.WhenShown("frmPass", [&] {
        m.user.TypeInto("frmPass", "txtPassword", "secret");
        m.user.PressEnter("frmPass");
        m.host.RunFor(1000);  // the prompt takes a new entry a second after a wrong one
        // The prompt still being open and the trap still on after the wait mean the old password
        // was refused.
        oldRefused = program->frmPass.Exists() && Trapped();
        m.user.TypeInto("frmPass", "txtPassword", "LetMeOut");
        m.user.PressEnter("frmPass");
    });
    // Clicking Free opens frmPass, and the callback above runs while it is up.
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdFree"));
    EXPECT_TRUE(oldRefused);
    EXPECT_FALSE(Trapped());
    // Freed means the pointer can reach every corner of the screen again.
    EXPECT_TRUE(PointerReachesScreenCorners());
}

TEST_F(ChangePassword, CancelWhileFreeLeavesEverythingAsItWas) {
    StorePassword("secret");
    Start();
    WithDialog([&] {
        Fill("secret", "other", "other");
        // Escape discards the filled-in change.
        m.user.PressEsc("frmChangePass");
    });
    EXPECT_FALSE(program->frmChangePass.Exists());
    EXPECT_FALSE(Trapped());
    EXPECT_EQ(program->Lock.CurrentPassword(), "secret");
    EXPECT_TRUE(PointerReachesScreenCorners());
}

// The plain password is held by the lock alone: no box of a window keeps
// it, and an Exit at once after a change stores the new one.
TEST_F(ChangePassword, ThePlainPasswordIsKeptNowhereButTheLock) {
    StorePassword("secret");
    Start();
    std::vector<std::string> leftInBoxes;
    WithDialog([&] {
        FrmChangePass& dialog = *program->frmChangePass.IfExists();
        Fill("secret", "hunter2", "hunter2");
        m.user.PressEnter("frmChangePass");
        // Right after Okay succeeds, each of the three boxes must already be empty.
        for (const Control* box : {&dialog.txtOld, &dialog.txtNew, &dialog.txtNewConfirm})
            if (!box->Text().empty()) leftInBoxes.push_back(box->Name());
        // Exit before any timer could tick.
        Main().ExitRequest();
    });
    EXPECT_TRUE(leftInBoxes.empty()) << ::testing::PrintToString(leftInBoxes);
    // Exiting from inside the dialog callback also takes down the main window.
    EXPECT_FALSE(program->frmTrap.Exists());
    // The new password reached storage even though the program exited at once.
    EXPECT_EQ(StoredPassword(), StoredForm("hunter2"));
}

}  // namespace
}  // namespace kestrune::testing
