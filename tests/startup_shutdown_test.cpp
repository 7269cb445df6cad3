// Starting from the stored settings and writing them back at the end.
#include <gtest/gtest.h>

#include "lock/autostart.h"
#include "sim_machine.h"

namespace kestrune::testing {
namespace {

// ExitWhileFree clicks Exit on a program that is not trapped, so no password prompt is expected.
// Setting and Autostart read back what the run left in the simulated store and autostart entry,
// and are empty when nothing is there.
class StartupShutdown : public ProgramTest {
protected:
    void ExitWhileFree() { ASSERT_TRUE(m.user.Click("frmTrap", "cmdExit")); }
    std::optional<std::string> Setting(const std::string& name) { return m.settings.Text(name); }
    std::optional<std::string> Autostart() { return m.autostart.Command(); }
};

// With empty settings there is no password, so both Trap Mouse and Free Mouse start disabled.
TEST_F(StartupShutdown, FirstRunShowsTheWindowAtTheCentreWithNothingSet) {
    Start();
    EXPECT_FALSE(Main().cmdTrap.Enabled());
    EXPECT_FALSE(Main().cmdFree.Enabled());
    EXPECT_EQ(Main().optHide.Value(), 0);
    EXPECT_EQ(Main().optTrapOnStart.Value(), 0);
    EXPECT_EQ(Main().chkLoadWithWin.Value(), 0);
    EXPECT_EQ(program->Lock.Mode(), LockMode::Free);
    EXPECT_TRUE(IsShown("frmTrap"));
    const Rect rect = MainRect();
    // Integer centring leaves any odd pixel on one side. Were the screen 1024 wide and the window
    // 301, left would be 361 and right 662, and their sum 1023 equals 1024 minus (1024 - 301) % 2.
    EXPECT_EQ(rect.left + rect.right,
              sim::SimScreen::kWidth - (sim::SimScreen::kWidth - rect.Width()) % 2);
    // Vertically, the same rounding is allowed for with a one-pixel tolerance.
    EXPECT_NEAR((rect.top + rect.bottom) / 2.0, sim::SimScreen::kHeight / 2.0, 1.0);
    EXPECT_EQ(m.host.FocusedControl(Main()), "cmdHide");
    EXPECT_EQ(m.screen.TrayIcons().size(), 1u);
    EXPECT_FALSE(Main().tmrOnTop.Enabled());
}

TEST_F(StartupShutdown, TrapOnStartWithNoPasswordStartsTrappedAndAnEmptyEntryFrees) {
    StoreSetting("TrapOnStart", "True");
    Start();
    EXPECT_TRUE(Trapped());
    EXPECT_TRUE(Main().tmrOnTop.Enabled());
    EXPECT_TRUE(PointerHeldIn(MainRect()));
    EXPECT_TRUE(m.screen.SystemKeysOff());
    // The answer is registered before the click, so it runs as soon as the click brings up the
    // prompt; with no password set, the empty entry is accepted.
    AnswerPrompt("");
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdFree"));
    EXPECT_FALSE(Trapped());
    EXPECT_TRUE(PointerReachesScreenCorners());
}

TEST_F(StartupShutdown, HideOnStartLeavesOnlyTheIcon) {
    StorePassword("secret");
    StoreSetting("HideOnStart", "True");
    StoreSetting("TrapOnStart", "True");  // the option group keeps only one of the two
    Start();
    // HideOnStart wins over TrapOnStart: the window stays hidden and untrapped, leaving the tray
    // icon with its Show item.
    EXPECT_FALSE(Trapped());
    EXPECT_FALSE(IsShown("frmTrap"));
    EXPECT_EQ(Main().optHide.Value(), 1);
    EXPECT_EQ(Main().optTrapOnStart.Value(), 0);
    EXPECT_EQ(m.screen.TrayIcons().size(), 1u);
    EXPECT_TRUE(Main().mnuShow.Visible());
    // A double click on the tray icon shows the window and swaps Show for Hide in the menu.
    ASSERT_TRUE(m.user.UseTrayIcon(TrayClick::DoubleClick));
    EXPECT_TRUE(IsShown("frmTrap"));
    EXPECT_FALSE(Main().mnuShow.Visible());
    EXPECT_TRUE(Main().mnuHide.Visible());
}

TEST_F(StartupShutdown, ExitWritesEverySettingEvenWhenNothingChanged) {
    StorePassword("secret");
    Start();
    // Overwriting the stored password after start shows that exit writes the value the program
    // holds, not what it read.
    m.settings.PutText("Password", "stale");
    ExitWhileFree();
    EXPECT_EQ(Setting("Password"), StoredForm("secret"));
    EXPECT_EQ(Setting("TrapOnStart"), "False");
    EXPECT_EQ(Setting("HideOnStart"), "False");
    // LoadWithWin is written as 0 or 1, unlike the two options, which are written as True or
    // False.
    EXPECT_EQ(Setting("LoadWithWin"), "0");
    EXPECT_TRUE(m.screen.TrayIcons().empty());
    EXPECT_FALSE(m.runtime.AnyFormLoaded());
}

TEST_F(StartupShutdown, ExitWritesTheChosenOptions) {
    Start();
    ASSERT_TRUE(m.user.Click("frmTrap", "optTrapOnStart"));
    ASSERT_TRUE(m.user.Click("frmTrap", "chkLoadWithWin"));
    ExitWhileFree();
    EXPECT_EQ(Setting("TrapOnStart"), "True");
    EXPECT_EQ(Setting("HideOnStart"), "False");
    EXPECT_EQ(Setting("LoadWithWin"), "1");
}

TEST_F(StartupShutdown, StartWhenWindowsLoadsWritesAQuotedAutostartCommandAndClearingRemovesIt) {
    // The path contains a space, so the expected command shows the whole path is quoted.
    m.host.SetExePath("C:\\Program Files\\Kestrune\\kestrune.exe");
    Start();
    ASSERT_TRUE(m.user.Click("frmTrap", "chkLoadWithWin"));
    ExitWhileFree();
    const auto value = m.autostart.Get();
    ASSERT_TRUE(value);
    EXPECT_TRUE(value->isText);
    EXPECT_EQ(Autostart(), "\"C:\\Program Files\\Kestrune\\kestrune.exe\"");

    // A second machine stands for the next run: it starts with the entry and LoadWithWin 1, and
    // clearing the box before exit removes the entry altogether.
    SimMachine next;
    next.autostart.PutCommand(*Autostart());
    next.settings.PutText("LoadWithWin", "1");
    Program run(next.runtime);
    run.Start();
    ASSERT_TRUE(next.user.Click("frmTrap", "chkLoadWithWin"));
    ASSERT_TRUE(next.user.Click("frmTrap", "cmdExit"));
    EXPECT_FALSE(next.autostart.Get());
}

// The Run value names the program's own file, so the uninstall's cleanup,
// which looks for that file, finds it again, whatever the file is named.
TEST_F(StartupShutdown, TheAutostartCommandIsTheProgramsOwnFileWhateverItIsNamed) {
    // Neither the file name nor its extension is assumed; each case's command is its path in
    // double quotes.
    struct Case {
        const char* exe;
        const char* command;
    };
    const Case cases[] = {
        {"D:\\lock.exe", "\"D:\\lock.exe\""},
        {"C:\\Tools\\kestrune.bin", "\"C:\\Tools\\kestrune.bin\""},
        {"C:\\Tools\\Kestrune", "\"C:\\Tools\\Kestrune\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exe);
        Fresh();
        m.host.SetExePath(c.exe);
        // An entry left from another location is replaced by this run's path at exit.
        m.autostart.PutCommand("\"C:\\old\\kestrune.exe\"");
        Start();
        ExitWhileFree();
        EXPECT_EQ(Autostart(), c.command);
        EXPECT_TRUE(AutostartStarts(*Autostart(), c.exe));
    }
}

TEST_F(StartupShutdown, APasswordSetInOneRunFreesTheTrapInTheNext) {
    Start();
    // The new entry and its confirmation differ only in case. The dialog accepts them, the next
    // run reports the lowercase form, and an upper-case entry frees, so the password is compared
    // without regard to case.
    m.host.WhenShown("frmChangePass", [&] {
        m.user.TypeInto("frmChangePass", "txtNew", "Tr0ub4dor");
        m.user.TypeInto("frmChangePass", "txtNewConfirm", "tr0ub4dor");
        m.user.PressEnter("frmChangePass");
    });
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdChangePassword"));
    ASSERT_TRUE(m.user.Click("frmTrap", "optTrapOnStart"));
    ExitWhileFree();

    SimMachine next;
    // Only these four settings are carried over, and they are all the next run needs to start
    // trapped with the password.
    for (const char* name : {"Password", "TrapOnStart", "HideOnStart", "LoadWithWin"})
        next.settings.PutText(name, *Setting(name));
    Program run(next.runtime);
    run.Start();
    // The ticks let the trap on start take hold before it is checked.
    next.host.RunFor(30);
    EXPECT_TRUE(run.Lock.IsTrapped());
    EXPECT_EQ(run.Lock.CurrentPassword(), "tr0ub4dor");
    next.host.WhenShown("frmPass", [&] {
        next.user.TypeInto("frmPass", "txtPassword", "TR0UB4DOR");
        next.user.PressEnter("frmPass");
    });
    ASSERT_TRUE(next.user.Click("frmTrap", "cmdFree"));
    EXPECT_FALSE(run.Lock.IsTrapped());
}

TEST_F(StartupShutdown, AnUnreadableOptionKeepsItsDesignedValueAndTheRestOfStartupRuns) {
    struct Case {
        const char* setting;
        const char* value;
    };
    // Each bad value is tried alone on its own fresh machine: empty text, a word, or a number such
    // as 3 or 99999 for a check box.
    const Case cases[] = {
        {"TrapOnStart", "yes"}, {"TrapOnStart", ""},      {"HideOnStart", "maybe"},
        {"LoadWithWin", "3"},   {"LoadWithWin", "99999"}, {"LoadWithWin", "on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + "=" + c.value);
        SimMachine fresh;
        fresh.settings.PutText("Password", StoredForm("secret"));
        fresh.settings.PutText(c.setting, c.value);
        Program run(fresh.runtime);
        run.Start();
        FrmTrap& main = *run.frmTrap.IfExists();
        // Every option keeps its designed value of 0. The password, the Trap button and the tray
        // icon still come up as usual, and no message box is shown.
        EXPECT_EQ(main.optTrapOnStart.Value(), 0);
        EXPECT_EQ(main.optHide.Value(), 0);
        EXPECT_EQ(main.chkLoadWithWin.Value(), 0);
        EXPECT_EQ(run.Lock.CurrentPassword(), "secret");
        EXPECT_TRUE(main.cmdTrap.Enabled());
        EXPECT_EQ(fresh.screen.TrayIcons().size(), 1u);
        EXPECT_TRUE(fresh.host.MessageBoxes().empty());
    }
}

TEST_F(StartupShutdown, OptionsReadAsTheRuntimeConvertsThem) {
    // Lower case and surrounding spaces are accepted: the runtime's conversion reads " TRUE " as
    // true, so the window starts hidden.
    StoreSetting("TrapOnStart", "false");
    StoreSetting("HideOnStart", " TRUE ");
    Start();
    EXPECT_EQ(Main().optHide.Value(), 1);
    EXPECT_FALSE(IsShown("frmTrap"));
}

TEST_F(StartupShutdown, ClosingTheMainWindowWhileTrappedAsksForThePasswordAndEndsNothingWithoutIt) {
    StorePassword("secret");
    Start();
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
    bool prompted = false;
    // Esc at the prompt turns the close down: the main window stays, trapped, with the pointer
    // still held.
    m.host.WhenShown("frmPass", [&] {
        prompted = true;
        m.user.PressEsc("frmPass");
    });
    ASSERT_TRUE(m.user.Close("frmTrap"));  // Alt+F4, or a close sent by another program
    m.host.RunFor(500);
    EXPECT_TRUE(prompted);
    EXPECT_TRUE(program->frmTrap.Exists());
    EXPECT_TRUE(Trapped());
    EXPECT_TRUE(PointerHeldIn(MainRect()));

    // With the right password the same close ends the program, and the password is still saved in
    // its stored form.
    AnswerPrompt("secret");
    ASSERT_TRUE(m.user.Close("frmTrap"));
    m.host.RunFor(500);
    EXPECT_FALSE(m.runtime.AnyFormLoaded());
    EXPECT_EQ(Setting("Password"), StoredForm("secret"));
}

TEST_F(StartupShutdown, TheSessionEndingSavesAndEndsEvenWhileTrapped) {
    StorePassword("secret");
    Start();
    ASSERT_TRUE(m.user.Click("frmTrap", "optHide"));
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
    // A close marked as coming from the session's end is not held back by the trap. The settings
    // are written, including HideOnStart from the option clicked above, and every form unloads.
    m.runtime.CloseRequested(Main(), kUnloadFromSessionEnd);
    EXPECT_FALSE(m.runtime.AnyFormLoaded());
    EXPECT_EQ(Setting("HideOnStart"), "True");
    EXPECT_TRUE(m.screen.TrayIcons().empty());
}

// A shutdown announced can still be called off: the settings are written
// then, and the trap goes on until the session really ends.
TEST_F(StartupShutdown, AShutdownAnnouncedSavesTheSettingsAndLeavesTheTrapHeld) {
    StorePassword("secret");
    Start();
    ASSERT_TRUE(m.user.Click("frmTrap", "optHide"));
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
    m.runtime.Deliver([this] { program->ShutdownAnnounced(); });
    m.host.RunFor(100);
    EXPECT_EQ(Setting("HideOnStart"), "True");
    EXPECT_EQ(Setting("Password"), StoredForm("secret"));
    EXPECT_TRUE(m.runtime.AnyFormLoaded());
    EXPECT_TRUE(Trapped());
    EXPECT_TRUE(PointerHeldIn(MainRect()));
    EXPECT_TRUE(m.host.MessageBoxes().empty());
    m.runtime.CloseRequested(Main(), kUnloadFromSessionEnd);
    EXPECT_FALSE(m.runtime.AnyFormLoaded());
}

TEST_F(StartupShutdown, ASettingThatCannotBeWrittenIsReportedAndTheProgramStillEnds) {
    StorePassword("secret");
    Start();
    // Every write to the settings store fails from here on, so the message lists each of the four
    // names once, in the order they are written.
    m.settings.FailWrites(true);
    ExitWhileFree();
    ASSERT_EQ(m.host.MessageBoxes().size(), 1u);
    EXPECT_EQ(m.host.MessageBoxes()[0],
              "Kestrune: These settings could not be saved and keep their earlier values: "
              "Password, TrapOnStart, "
              "HideOnStart, LoadWithWin.");
    // The stored password keeps its earlier value, and the program still unloads and removes its
    // icon.
    EXPECT_EQ(Setting("Password"), StoredForm("secret"));
    EXPECT_FALSE(m.runtime.AnyFormLoaded());
    EXPECT_TRUE(m.screen.TrayIcons().empty());
}

// The autostart entry refusing the owner's choice, either way, is named at
// exit, and the entry stays as it was.
TEST_F(StartupShutdown, AnAutostartEntryThatRefusesTheChoiceIsReportedAndKeptAsItWas) {
    // The cases cover two directions: turning the entry on when there was none, and turning off an
    // entry that exists. The box is clicked once to flip whichever value was loaded.
    const struct {
        const char* name;
        std::optional<std::string> before;  // the entry's command before the run
        bool startsOnLogon;                 // what the owner leaves chosen
    } cases[] = {{"chosen, refused", std::nullopt, true},
                 {"cleared, refused", "\"C:\\Kestrune\\kestrune.exe\"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        m.host.SetExePath("C:\\Kestrune\\kestrune.exe");
        StorePassword("secret");
        if (c.before) {
            m.autostart.PutCommand(*c.before);
            StoreSetting("LoadWithWin", "1");
        }
        Start();
        ASSERT_EQ(Main().chkLoadWithWin.Value(), c.before ? 1 : 0);
        ASSERT_TRUE(m.user.Click("frmTrap", "chkLoadWithWin"));
        // Writes fail only after the click, so it is exit's write to the autostart entry that is
        // refused.
        m.autostart.FailWrites(true);
        // The message names the check box by its designed caption, not by the setting's name.
        const std::string caption = Main().chkLoadWithWin.Design().caption;
        ExitWhileFree();
        ASSERT_EQ(m.host.MessageBoxes().size(), 1u);
        EXPECT_EQ(m.host.MessageBoxes()[0],
                  "Kestrune: These settings could not be saved and keep their earlier values: " +
                      caption + ".");
        EXPECT_EQ(m.autostart.Command(), c.before);
        // The LoadWithWin setting itself still records the owner's choice; only the autostart
        // entry is left as it was.
        EXPECT_EQ(Setting("LoadWithWin"), c.startsOnLogon ? "1" : "0");
    }
}

}  // namespace
}  // namespace kestrune::testing
