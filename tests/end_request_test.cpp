// What the installer asks of the program: a running copy asked to end, the
// installed copy's switches, and the autostart entry it may remove.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>

#include "lock/autostart.h"
#include "lock/start_request.h"
#include "sim_machine.h"

namespace kestrune::testing {
namespace {

// The table gives each command line with the request and quiet flag ReadCommandLine must return.
// Per the cases, a switch needs a leading slash or dash and matches regardless of case. A bare
// word or a longer word such as /closer is ignored. The first request switch wins, so
// "/uninstall-cleanup /close" stays RemoveOwnAutostart and "/close /uninstall-cleanup" stays
// EndRunningCopy. /quiet counts wherever it stands.
TEST(ReadCommandLine, NamesTheRequestAndWhetherToStayQuiet) {
    const std::tuple<const char*, StartRequest, bool> cases[] = {
        {"", StartRequest::Run, false},
        {"   ", StartRequest::Run, false},
        {"something.txt", StartRequest::Run, false},
        {"/quiet", StartRequest::Run, true},
        {"/close", StartRequest::EndRunningCopy, false},
        {"-CLOSE", StartRequest::EndRunningCopy, false},
        {"/close /quiet", StartRequest::EndRunningCopy, true},
        {"/Quiet  /Close", StartRequest::EndRunningCopy, true},
        {"close", StartRequest::Run, false},
        {"/closer", StartRequest::Run, false},
        {"/", StartRequest::Run, false},
        {"/uninstall-cleanup", StartRequest::RemoveOwnAutostart, false},
        {"/uninstall-cleanup /close", StartRequest::RemoveOwnAutostart, false},
        {"/close /uninstall-cleanup", StartRequest::EndRunningCopy, false},
        {"/restore-autostart", StartRequest::RestoreOwnAutostart, false},
        {"/quiet /restore-autostart /close", StartRequest::RestoreOwnAutostart, true},
    };
    for (const auto& [line, request, quiet] : cases) {
        // Every case runs inside one test, so the trace labels a failure with the command line
        // that caused it.
        SCOPED_TRACE(line);
        const StartOptions options = ReadCommandLine(line);
        EXPECT_EQ(options.request, request);
        EXPECT_EQ(options.quiet, quiet);
    }
}

// The guard request takes a restart count and then handle numbers. Per the cases, a missing count
// reads as 0 and a count of 5000 is held to 1000. One handle that is not a plain number, is
// negative or overflows 64 bits drops every handle. A further switch after /guard clears both the
// count and the handles. "---guard", with three dashes, is no switch at all.
TEST(ReadCommandLine, ReadsTheGuardiansCountAndHandlesAsNumbersOrNotAtAll) {
    struct Case {
        const char* line;
        StartRequest request;
        // The expected count, which is 0 whenever the line does not yield a guard request with
        // usable arguments.
        int quickRestarts;
        std::vector<std::uint64_t> handles;
    };
    const Case cases[] = {
        {"/guard 0 12 34", StartRequest::Guard, 0, {12, 34}},
        {"--guard 2 7", StartRequest::Guard, 2, {7}},
        {"-GUARD  1\t 5 ", StartRequest::Guard, 1, {5}},
        {"/guard", StartRequest::Guard, 0, {}},
        {"/guard 0 12 x34", StartRequest::Guard, 0, {}},
        {"/guard 0 -12", StartRequest::Guard, 0, {}},
        {"/guard 0 99999999999999999999", StartRequest::Guard, 0, {}},
        {"/guard 5000 3", StartRequest::Guard, 1000, {3}},
        {"/guard 1 2 /close", StartRequest::Guard, 0, {}},
        {"/close /guard 1 2", StartRequest::EndRunningCopy, 0, {}},
        {"---guard 1 2", StartRequest::Run, 0, {}},
        // A copy brought back is trapped by its guardian, never by a switch.
        {"/trapped 1", StartRequest::Run, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const StartOptions options = ReadCommandLine(c.line);
        EXPECT_EQ(options.request, c.request);
        EXPECT_EQ(options.quickRestarts, c.quickRestarts);
        EXPECT_EQ(options.handles, c.handles);
    }
}

// StartAsOneCopy returns Run for the first copy and HandOver when the lock was already held. It
// returns Refuse whenever the lock could not be had, whatever heldBefore says.
TEST(StartAsOneCopy, RunsFirstHandsOverLaterAndRefusesWhenTheSystemCannotSay) {
    const std::tuple<bool, bool, OneCopyStart> cases[] = {
        {true, false, OneCopyStart::Run},
        {true, true, OneCopyStart::HandOver},
        // No lock at all: whatever else the system said, no one can tell.
        {false, false, OneCopyStart::Refuse},
        {false, true, OneCopyStart::Refuse},
    };
    for (const auto& [lockHad, heldBefore, start] : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "lock had " << lockHad << ", held before " << heldBefore);
        EXPECT_EQ(StartAsOneCopy(lockHad, heldBefore), start);
    }
}

// The text after /restore-autostart is kept with its inner spaces and quotes and trimmed only at
// both ends. A tab also separates it from the switch. When another request switch comes first, as
// /close does here, command stays empty.
TEST(ReadCommandLine, KeepsTheCommandAfterRestoreAutostartAsItIs) {
    const std::pair<const char*, const char*> cases[] = {
        {"/restore-autostart \"C:\\My Programs\\kestrune.exe\"",
         "\"C:\\My Programs\\kestrune.exe\""},
        {"  /Restore-Autostart   \"C:\\a  b\\kestrune.exe\" /quiet  ",
         "\"C:\\a  b\\kestrune.exe\" /quiet"},
        {"/restore-autostart\tC:\\k.exe", "C:\\k.exe"},
        {"/restore-autostart   ", ""},
        {"/close /restore-autostart C:\\k.exe", ""},
    };
    for (const auto& [line, command] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(ReadCommandLine(line).command, command);
    }
}

// The entry as another program sees it: read, set to the quoted path and
// removed through the program's runtime. (Where Windows keeps it, and that
// nothing else there is touched, tests/win32 checks.)
TEST(Autostart, TheEntryIsReadSetAndRemoved) {
    // The path holds a space, so the quotes that Set adds are what keep it one command.
    constexpr const char* kExe = "C:\\Program Files\\Kestrune\\kestrune.exe";
    {
        SimMachine machine;
        AutostartEntry& entry = machine.runtime.Autostart();
        EXPECT_EQ(entry.Read().state, AutostartEntry::State::Missing);
        EXPECT_TRUE(entry.Remove());  // nothing there is already gone
        ASSERT_TRUE(entry.Set(kExe));
        const std::string quoted = std::string("\"") + kExe + "\"";
        // Set stores the path wrapped in double quotes as a text value, as the simulated entry
        // shows.
        EXPECT_EQ(machine.autostart.Get(), sim::SimValue::Text(quoted));
        const AutostartEntry::Reading reading = entry.Read();
        EXPECT_EQ(reading.state, AutostartEntry::State::Present);
        EXPECT_TRUE(reading.isText);
        EXPECT_TRUE(AutostartStarts(reading.command, kExe));
        EXPECT_TRUE(entry.Remove());
        // After Remove the simulated entry holds no value at all, so Get gives a false result.
        EXPECT_FALSE(machine.autostart.Get());
    }
    {
        // A value of another type is there, but is no command.
        SimMachine machine;
        // The value is not text. Read still reports Present but with isText false, so a caller can
        // tell that an entry exists but holds no command.
        machine.autostart.Put(sim::SimValue::Other({1, 0, 0, 0}));
        const AutostartEntry::Reading reading = machine.runtime.Autostart().Read();
        EXPECT_EQ(reading.state, AutostartEntry::State::Present);
        EXPECT_FALSE(reading.isText);
    }
    {
        // An entry no one may reach: unreadable, and neither set nor removed.
        SimMachine machine;
        machine.autostart.PutCommand("\"C:\\Tools\\kestrune.exe\"");
        // With access denied, Read says Unreadable rather than Missing, and Set and Remove both
        // return false. The stored command then stays exactly as it was.
        machine.autostart.DenyAccess();
        AutostartEntry& entry = machine.runtime.Autostart();
        EXPECT_EQ(entry.Read().state, AutostartEntry::State::Unreadable);
        EXPECT_FALSE(entry.Set(kExe));
        EXPECT_FALSE(entry.Remove());
        EXPECT_EQ(machine.autostart.Command(), "\"C:\\Tools\\kestrune.exe\"");
    }
}

// AutostartCommand only wraps the path in quotes. Per the cases, AutostartStarts compares the path
// regardless of case. It accepts an unquoted path, arguments after the closing quote, and a
// closing quote missing at the very end. It rejects text after the path inside an unclosed quote,
// another folder, a longer file name, a bare prefix of the path, an empty or empty-quoted command,
// and an empty exe path.
TEST(Autostart, TheCommandIsTheQuotedPathAndStartsThatProgramOnly) {
    const std::string exe = "C:\\Users\\Ann Lee\\AppData\\Local\\Programs\\Kestrune\\kestrune.exe";
    EXPECT_EQ(AutostartCommand(exe), "\"" + exe + "\"");
    const std::tuple<std::string, bool> cases[] = {
        {AutostartCommand(exe), true},
        {"\"c:\\users\\ann lee\\appdata\\local\\programs\\kestrune\\KESTRUNE.EXE\"", true},
        {exe, true},
        {"\"" + exe + "\" /quiet", true},
        {"\"" + exe, true},
        {"\"" + exe + " /quiet", false},
        {"\"C:\\Tools\\Kestrune\\kestrune.exe\"", false},
        {"\"" + exe + ".old\"", false},
        {"C:\\Users\\Ann", false},
        {"", false},
        {"\"\"", false},
    };
    for (const auto& [command, starts] : cases) {
        SCOPED_TRACE(command);
        EXPECT_EQ(AutostartStarts(command, exe), starts);
    }
    EXPECT_FALSE(AutostartStarts("", ""));
}

class EndRequest : public ProgramTest {
protected:
    std::optional<std::string> Setting(const std::string& name) { return m.settings.Text(name); }
    // The end request is delivered through the runtime, and the host then runs 3000 ms so that
    // whatever shutdown it starts can finish before the caller checks. granted holds what
    // EndRequested returned.
    bool AskToEnd() {
        bool granted = false;
        m.runtime.Deliver([&] { granted = program->EndRequested(); });
        m.host.RunFor(3000);
        return granted;
    }
    // Opens the dialog with the main window's button and asks from inside its
    // modal loop; then runs seen while the dialog is still up.
    bool AskToEndWhileUp(
        const std::string& dialog, const std::string& button,
        const std::function<void()>& seen = [] {}) {
        bool granted = false;
        // The handler runs once the dialog shows, inside its modal loop, so the request arrives
        // while the dialog is up. The 500 ms run lets the program act on it before seen inspects
        // the state.
        m.host.WhenShown(dialog, [&] {
            m.runtime.Deliver([&] { granted = program->EndRequested(); });
            m.host.RunFor(500);
            seen();
        });
        EXPECT_TRUE(m.user.Click("frmTrap", button));
        // The click returns only after the dialog has gone. This run lets whatever the end request
        // started complete.
        m.host.RunFor(3000);
        return granted;
    }
};

// A copy that is not trapped grants the end when shown, when hidden and with the change-password
// dialog open. Every form and tray icon goes and no message box appears. The hide-on-start and
// load-with-Windows choices clicked before are saved along with the stored password.
TEST_F(EndRequest, AFreeCopyEndsAsExitWouldAndSavesItsSettings) {
    enum class State { Shown, Hidden, ChangingPassword };
    for (const State state : {State::Shown, State::Hidden, State::ChangingPassword}) {
        SCOPED_TRACE(static_cast<int>(state));
        // Each state starts from a fresh machine, so nothing carries over from the previous pass.
        Fresh();
        StorePassword("secret");
        Start();
        ASSERT_TRUE(m.user.Click("frmTrap", "optHide"));
        ASSERT_TRUE(m.user.Click("frmTrap", "chkLoadWithWin"));
        if (state == State::Hidden) {
            ASSERT_TRUE(m.user.Click("frmTrap", "cmdHide"));
        }

        EXPECT_TRUE(state == State::ChangingPassword
                        ? AskToEndWhileUp("frmChangePass", "cmdChangePassword")
                        : AskToEnd());

        EXPECT_FALSE(m.runtime.AnyFormLoaded());
        EXPECT_TRUE(m.screen.TrayIcons().empty());
        EXPECT_TRUE(m.host.MessageBoxes().empty());
        EXPECT_EQ(Setting("HideOnStart"), "True");
        EXPECT_EQ(Setting("LoadWithWin"), "1");
        EXPECT_EQ(Setting("Password"), StoredForm("secret"));
        // Clicking chkLoadWithWin wrote the quoted exe path as the autostart command, and ending
        // leaves it in place.
        EXPECT_EQ(m.autostart.Command(), AutostartCommand(m.host.ExePath()));
    }
}

// A trapped copy refuses in each of three cases: trapped by its button, with the password prompt
// up, or trapped at start by the TrapOnStart setting.
TEST_F(EndRequest, ATrappedCopyRefusesAndNothingChanges) {
    enum class State { Trapped, PromptUp, TrappedAtStart };
    for (const State state : {State::Trapped, State::PromptUp, State::TrappedAtStart}) {
        SCOPED_TRACE(static_cast<int>(state));
        Fresh();
        StorePassword("secret");
        if (state == State::TrappedAtStart) StoreSetting("TrapOnStart", "True");
        Start();
        if (state != State::TrappedAtStart) {
            ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
        }
        // The run gives the trap time to take hold before Trapped is checked.
        m.host.RunFor(500);
        ASSERT_TRUE(Trapped());
        // The settings are kept here so the end of the test can show that the refused request
        // wrote none of them.
        const auto settingsBefore = std::make_tuple(Setting("Password"), Setting("TrapOnStart"),
                                                    Setting("HideOnStart"), Setting("LoadWithWin"));

        if (state == State::PromptUp) {
            // Refused while the prompt is up; the prompt stays and holds the pointer. Esc then
            // traps again.
            EXPECT_FALSE(AskToEndWhileUp("frmPass", "cmdFree", [this] {
                EXPECT_TRUE(IsShown("frmPass"));
                EXPECT_TRUE(PointerHeldIn(WindowRect("frmPass")));
                m.user.PressEsc("frmPass");
            }));
        } else {
            // Asking twice shows that a refusal leaves the copy able to refuse again.
            EXPECT_FALSE(AskToEnd());
            EXPECT_FALSE(AskToEnd());
        }

        // After the refusal the copy is still trapped, holds the pointer in the main window and
        // keeps the system keys off. It still shows one tray icon and no message box.
        EXPECT_TRUE(Trapped());
        EXPECT_TRUE(PointerHeldIn(MainRect()));
        EXPECT_TRUE(m.screen.SystemKeysOff());
        EXPECT_TRUE(IsShown("frmTrap"));
        EXPECT_EQ(m.screen.TrayIcons().size(), 1u);
        EXPECT_TRUE(m.host.MessageBoxes().empty());
        EXPECT_EQ(std::make_tuple(Setting("Password"), Setting("TrapOnStart"),
                                  Setting("HideOnStart"), Setting("LoadWithWin")),
                  settingsBefore);
    }
}

// EndRequested and the owner's trap run in the same delivered call. The end is reported as
// granted, yet after the run the copy is trapped with its main window shown and the pointer held.
// CancelPrompt comes before the run.
TEST_F(EndRequest, ATrapSetBeforeTheEndArrivesAsksForThePasswordInstead) {
    StorePassword("secret");
    Start();
    bool granted = false;
    m.runtime.Deliver([&] {
        granted = program->EndRequested();
        Main().cmdTrap_Click();  // the owner traps in the same moment
    });
    CancelPrompt();
    m.host.RunFor(3000);
    EXPECT_TRUE(granted);
    EXPECT_TRUE(Trapped());
    EXPECT_TRUE(IsShown("frmTrap"));
    EXPECT_TRUE(PointerHeldIn(MainRect()));
}

}  // namespace
}  // namespace kestrune::testing
