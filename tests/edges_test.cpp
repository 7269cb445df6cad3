// The program at its edges: the session ending or not, every way the
// program can end, bad stored settings, and a second copy being started.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "program/frm_options.h"
#include "sim_machine.h"

namespace kestrune::testing {
namespace {

// The exact message shown when the stored password cannot be read; the stored-password test
// expects it as the only message box in each unreadable case.
constexpr const char* kUnreadablePassword =
    "Kestrune: The stored password cannot be read. Please set a new password with Change Password.";
// An autostart command put in place before start so that the check box starts checked; tests that
// deny autostart access expect this command to be left exactly as it was.
constexpr const char* kOtherAutostart = "\"C:\\Tools\\kestrune.exe\"";

// Values of another type, as another program might store them under a setting's name.
sim::SimValue Dword(std::uint32_t value) {
    // Packs the value little-endian, lowest byte first: 1234 (0x04D2) becomes the four chars 0xD2,
    // 0x04, 0x00, 0x00, stored as a value that is not text.
    return sim::SimValue::Other({static_cast<char>(value), static_cast<char>(value >> 8),
                                 static_cast<char>(value >> 16), static_cast<char>(value >> 24)});
}
// The length argument 4 keeps the embedded zero byte; without it the std::string constructor would
// stop at the second byte and store one byte.
sim::SimValue Binary() { return sim::SimValue::Other(std::string("\x53\x00\xFF\x10", 4)); }
// A value of the text type, the type the program's own settings are read and written as.
sim::SimValue Text(const std::string& text) { return sim::SimValue::Text(text); }

// Adds helpers over the simulated machine m that the tests below share: raw setting access, checks
// that the program has ended cleanly, and a password change through the dialog.
class Edges : public ProgramTest {
protected:
    // Put writes a value of any type under a setting's name, past the program; Setting reads only
    // text back, as an optional, so a missing setting can be told from an empty one.
    void Put(const std::string& name, const sim::SimValue& value) { m.settings.Put(name, value); }
    std::optional<std::string> Setting(const std::string& name) { return m.settings.Text(name); }
    // The program counts as ended once none of its forms is loaded.
    bool ProgramGone() { return !m.runtime.AnyFormLoaded(); }
    // What a person and other programs see once the program has ended.
    void ExpectEverythingGivenBack() {
        EXPECT_TRUE(ProgramGone());
        EXPECT_TRUE(m.screen.TrayIcons().empty());
        EXPECT_FALSE(m.screen.SystemKeysOff());
        EXPECT_FALSE(m.screen.KeyboardGuarded());
        // The clip must be gone, not merely wide; the corner check that follows then shows that
        // the pointer really moves over the whole screen.
        EXPECT_FALSE(m.screen.Clip().has_value());
        EXPECT_TRUE(PointerReachesScreenCorners());
    }
    void SetNewPassword(const std::string& password) {
        // The handler is registered before the click so that it runs when the click brings the
        // dialog up; the same text goes into both boxes so that the confirmation matches.
        m.host.WhenShown("frmChangePass", [this, password] {
            m.user.TypeInto("frmChangePass", "txtNew", password);
            m.user.TypeInto("frmChangePass", "txtNewConfirm", password);
            m.user.PressEnter("frmChangePass");
        });
        ASSERT_TRUE(m.user.Click("frmTrap", "cmdChangePassword"));
    }
};

// Three states by two endings gives six runs; in each, the session is asked about and then either
// left alone or cancelled, and nothing may change.
TEST_F(Edges, ASessionEndThatIsOnlyAskedOrCancelledChangesNothing) {
    enum class State { Free, Trapped, Hidden };
    for (const State state : {State::Free, State::Trapped, State::Hidden}) {
        for (const bool cancelled : {false, true}) {
            // The trace names the state by its enum number (0 Free, 1 Trapped, 2 Hidden) and
            // whether the end was cancelled.
            SCOPED_TRACE(std::to_string(static_cast<int>(state)) +
                         (cancelled ? " cancelled" : " asked only"));
            Fresh();
            StorePassword("secret");
            Start();
            if (state == State::Trapped) {
                ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
            }
            if (state == State::Hidden) {
                ASSERT_TRUE(m.user.Click("frmTrap", "cmdHide"));
            }
            // Taken before the session query, so that a trapped pointer is checked against the
            // window's rectangle as it was when trapped.
            const Rect before = MainRect();

            // The program must agree to the session ending; when cancelled is false no EndSession
            // call follows, so the session was only asked.
            EXPECT_TRUE(m.host.QueryEndSession());
            if (cancelled) m.host.EndSession(false);
            // Gives the simulated host time to run anything the program deferred in reply to the
            // query.
            m.host.RunFor(500);

            EXPECT_TRUE(program->frmTrap.Exists());
            EXPECT_EQ(m.screen.TrayIcons().size(), 1u);
            EXPECT_EQ(IsShown("frmTrap"), state != State::Hidden);
            EXPECT_EQ(Trapped(), state == State::Trapped);
            EXPECT_EQ(m.screen.SystemKeysOff(), state == State::Trapped);
            EXPECT_EQ(m.screen.KeyboardGuarded(), state == State::Trapped);
            if (state == State::Trapped)
                EXPECT_TRUE(PointerHeldIn(before));
            else
                EXPECT_TRUE(PointerReachesScreenCorners());
            EXPECT_FALSE(Setting("TrapOnStart"));  // nothing saved: the session goes on
        }
    }
}

// Each way out starts from a trap with optHide chosen, so finding HideOnStart saved as "True"
// shows the settings were saved on every way out.
TEST_F(Edges, EveryWayOutGivesThePointerAndKeysBackRemovesTheIconAndSaves) {
    struct Case {
        const char* how;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"Exit with the password",
         [this] {
             // The answer is prepared before the click that brings up the prompt.
             AnswerPrompt("secret");
             m.user.Click("frmTrap", "cmdExit");
             // Leaves time for the closing, which for a window that can be seen is not immediate.
             m.host.RunFor(2000);
         }},
        {"the session ends", [this] { m.host.EndSession(true); }},
        {"the session ends while the prompt is up",
         [this] {
             // Ending the session from inside the prompt's show handler makes the end arrive while
             // frmPass is still open.
             m.host.WhenShown("frmPass", [this] { m.host.EndSession(true); });
             m.user.Click("frmTrap", "cmdFree");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Fresh();
        StorePassword("secret");
        Start();
        ASSERT_TRUE(m.user.Click("frmTrap", "optHide"));
        ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
        // These two checks make sure the trap really took the keys, so the final check tests a
        // real release.
        ASSERT_TRUE(m.screen.SystemKeysOff());
        ASSERT_TRUE(m.screen.KeyboardGuarded());
        c.leave();
        ExpectEverythingGivenBack();
        EXPECT_EQ(Setting("HideOnStart"), "True");
        EXPECT_EQ(Setting("Password"), StoredForm("secret"));
    }
}

// While free, a throw from a delivered handler gives one message, "Kestrune: " followed by the
// exception's text, and then the program ends.
TEST_F(Edges, AFailedHandlerWhileFreeIsReportedAndEndsTheProgram) {
    Start();
    m.runtime.Deliver([] { throw std::runtime_error("broken"); });
    EXPECT_EQ(m.host.MessageBoxes(), std::vector<std::string>{"Kestrune: broken"});
    ExpectEverythingGivenBack();
}

// Every window opens where a person opens it, and Esc on a dialog is its
// Cancel: the prompt leaves the trap as it was, the others close. A form
// bound to a control its design lacks could not be made, and the program
// would end with a message instead.
TEST_F(Edges, EveryWindowOpensWhereAPersonOpensItAndEscCancelsADialog) {
    struct Case {
        const char* form;
        std::function<bool(SimMachine&)> open;  // false when the person could not do it
    };
    const Case cases[] = {
        {"frmPass",
         [](SimMachine& machine) {
             // The prompt only appears on Free once trapped, so the trap comes first; && skips the
             // Free click when the trap click fails.
             return machine.user.Click("frmTrap", "cmdTrap") &&
                    machine.user.Click("frmTrap", "cmdFree");
         }},
        {"frmChangePass",
         [](SimMachine& machine) { return machine.user.Click("frmTrap", "cmdChangePassword"); }},
        {"frmOptions",
         [](SimMachine& machine) {
             // The choice is set up before the tray click so that the context menu it opens picks
             // Options.
             machine.host.ChooseFromNextPopup("mnuOptions");
             return machine.user.UseTrayIcon(TrayClick::ContextMenu);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        Fresh();
        StorePassword("secret");
        Start();
        ASSERT_TRUE(IsShown("frmTrap"));
        bool shown = false;
        // shown is taken inside the handler to prove the form was visible at the moment Esc was
        // pressed.
        m.host.WhenShown(c.form, [this, &c, &shown] {
            shown = IsShown(c.form);
            m.user.PressEsc(c.form);
        });
        ASSERT_TRUE(c.open(m));
        m.host.RunFor(2000);
        EXPECT_TRUE(shown);
        EXPECT_FALSE(IsShown(c.form));
        EXPECT_TRUE(IsShown("frmTrap"));
        // Only the prompt was opened from a trap, and Esc on it keeps that trap; the other dialogs
        // were opened while free.
        EXPECT_EQ(Trapped(), c.form == std::string("frmPass"));
        // Printing the boxes on failure shows the message a form that could not be made would have
        // left.
        EXPECT_TRUE(m.host.MessageBoxes().empty())
            << ::testing::PrintToString(m.host.MessageBoxes());
    }
}

// A fault inside the program, or a quit any program can post to its thread,
// leaves the trap whole: the owner is told of a fault once a trap, a quit
// asks for the password as Exit does, and only the password frees.
TEST_F(Edges, AFaultOrAQuitWhileTrappedLeavesTheTrapWhole) {
    // Shown once per trap: the first case faults twice yet expects this box a single time.
    constexpr const char* kFaultBox =
        "Kestrune: Something went wrong in Kestrune: broken. The mouse stays trapped; Free Mouse "
        "with your password frees it as always.";
    // Delivers a throwing handler through the runtime, as an event would reach the program.
    const auto fail = [this] { m.runtime.Deliver([] { throw std::runtime_error("broken"); }); };
    struct Case {
        const char* how;
        std::function<void()> act;
        std::vector<std::string> told;
        bool asksPassword;  // the prompt comes up, as for Exit
    };
    const Case cases[] = {
        {"a handler fails, twice", [&] { fail(), fail(); }, {kFaultBox}, false},
        {"a handler fails while the prompt is up",
         [&] {
             m.host.WhenShown("frmPass", [&] {
                 fail();
                 // The fault gets 50 units of simulated time to be handled before Esc cancels the
                 // prompt.
                 m.host.RunFor(50);
                 m.user.PressEsc("frmPass");
             });
             m.user.Click("frmTrap", "cmdFree");
         },
         {kFaultBox},
         false},
        {"a quit is posted from outside", [this] { m.host.PostQuit(); }, {}, true},
        {"a quit is posted while the prompt is up",
         [this] {
             // A quit posted while the prompt is already up is expected to bring up no further
             // prompt, so asksPassword is false.
             m.host.WhenShown("frmPass", [this] {
                 m.host.PostQuit();
                 m.host.RunFor(50);
                 m.user.PressEsc("frmPass");
             });
             m.user.Click("frmTrap", "cmdFree");
         },
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Fresh();
        StorePassword("secret");
        Start();
        ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
        bool asked = false;
        if (c.asksPassword)
            m.host.WhenShown("frmPass", [&] {
                asked = true;
                m.user.PressEsc("frmPass");
            });
        c.act();
        m.host.RunFor(100);
        EXPECT_EQ(asked, c.asksPassword);
        EXPECT_TRUE(Trapped());
        EXPECT_TRUE(program->frmTrap.Exists());
        EXPECT_EQ(m.screen.TrayIcons().size(), 1u);
        EXPECT_TRUE(m.screen.SystemKeysOff());
        EXPECT_TRUE(m.screen.KeyboardGuarded());
        // While trapped the pointer is held inside the main window's client rectangle.
        EXPECT_TRUE(PointerHeldIn(MainClientRect()));
        EXPECT_EQ(m.host.MessageBoxes(), c.told);
        // The password still frees, and a quit after that ends the program as Exit does.
        AnswerPrompt("secret");
        ASSERT_TRUE(m.user.Click("frmTrap", "cmdFree"));
        EXPECT_FALSE(Trapped());
        // Once freed, a quit ends the program; Run lets the runtime handle it.
        m.host.PostQuit();
        m.runtime.Run();
        ExpectEverythingGivenBack();
        EXPECT_EQ(Setting("Password"), StoredForm("secret"));
    }
}

// A window hidden in the tray or moved fully off the screen is closed at once on an exit request.
TEST_F(Edges, AWindowNoOneSeesClosesWithoutSlidingWhenAskedToExit) {
    struct Case {
        const char* where;
        std::function<void()> put;
    };
    const Case cases[] = {
        {"hidden in the tray", [this] { ASSERT_TRUE(m.user.Click("frmTrap", "cmdHide")); }},
        {"moved off the screen to the left", [this] { m.screen.Move(Main().hWnd(), -1000, 200); }},
        {"moved off the screen to the right", [this] { m.screen.Move(Main().hWnd(), 2000, 200); }},
        {"moved below the screen", [this] { m.screen.Move(Main().hWnd(), 200, 2000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Fresh();
        Start();
        c.put();
        const long long before = m.host.Now();
        const int pumps = m.host.PumpCount();
        m.runtime.Deliver([this] { Main().ExitRequest(); });
        EXPECT_TRUE(ProgramGone());
        // An unchanged pump count and clock show that no message loop ran and no simulated time
        // passed during the exit.
        EXPECT_EQ(m.host.PumpCount(), pumps);
        EXPECT_EQ(m.host.Now(), before);
        // Hiding the window by hand does not set the hide-on-start option, so it is saved as
        // "False".
        EXPECT_EQ(Setting("HideOnStart"), "False");
    }
}

// Every setting that fails to save is named, in one message and in this order, and the exit still
// completes.
TEST_F(Edges, SettingsThatCannotBeWrittenAreNamedAndTheRestAreStillSaved) {
    Start();
    ASSERT_TRUE(m.user.Click("frmTrap", "optTrapOnStart"));
    // Access is denied after the option was chosen, so the change is made in the program but
    // cannot be written.
    m.settings.DenyAccess();
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdExit"));
    m.host.RunFor(2000);
    EXPECT_EQ(m.host.MessageBoxes(),
              std::vector<std::string>{
                  "Kestrune: These settings could not be saved and keep their earlier values: "
                  "Password, TrapOnStart, HideOnStart, LoadWithWin."});
    ExpectEverythingGivenBack();
}

// The autostart entry is kept apart from the settings: when it cannot be set or
// removed, the owner is told, whichever way the check box was left.
TEST_F(Edges, AnAutostartEntryThatCannotBeChangedIsNamed) {
    // Checked: start without an entry and click to check; cleared: start with kOtherAutostart
    // present and click to clear.
    for (const bool checked : {true, false}) {
        SCOPED_TRACE(checked ? "checked" : "cleared");
        Fresh();
        if (!checked) m.autostart.PutCommand(kOtherAutostart);
        Start();
        ASSERT_TRUE(m.user.Click("frmTrap", "chkLoadWithWin"));
        // The click has toggled the box to the state under test.
        EXPECT_EQ(Main().chkLoadWithWin.Value(), checked ? 1 : 0);
        m.autostart.DenyAccess();
        ASSERT_TRUE(m.user.Click("frmTrap", "cmdExit"));
        m.host.RunFor(2000);
        EXPECT_EQ(m.host.MessageBoxes(),
                  std::vector<std::string>{
                      "Kestrune: These settings could not be saved and keep their earlier "
                      "values: Start when Windows Loads."});
        // The entry is as before: none when it could not be added, and the old command kept when
        // it could not be removed.
        EXPECT_EQ(m.autostart.Command(),
                  checked ? std::nullopt : std::optional<std::string>(kOtherAutostart));
        ExpectEverythingGivenBack();
    }
}

// A start-up step that fails is skipped, and the owner is told once what did
// not happen, in plain words, while the rest of the start goes on.
TEST_F(Edges, AStartUpStepThatFailsIsNamedOnceAndTheRestRuns) {
    // An entry is present but cannot be read at start; the trap-on-start setting must still trap.
    m.autostart.PutCommand(kOtherAutostart);
    StorePassword("secret");
    StoreSetting("TrapOnStart", "True");
    m.autostart.DenyAccess();
    Start();
    m.host.RunFor(1000);
    // One message names the failed step, and the trap and tray icon show that the rest of the
    // start went on.
    EXPECT_EQ(m.host.MessageBoxes(),
              std::vector<std::string>{"Kestrune: Kestrune could not finish starting: whether it "
                                       "starts with Windows could not be read. It runs on "
                                       "without them."});
    EXPECT_TRUE(Trapped());
    EXPECT_TRUE(PointerHeldIn(MainClientRect()));
    EXPECT_EQ(m.screen.TrayIcons().size(), 1u);
}

// Another program can set a box's text past what the box takes from the
// keyboard (WM_SETTEXT). The box is read as a person reads it: all of it,
// refused with a word, and never stored or taken as a part of it.
TEST_F(Edges, TextSetFromOutsidePastABoxsLimitIsRefusedNotCut) {
    StorePassword("secret");
    Start();
    m.host.WhenShown("frmOptions", [this] {
        // 100000 '1' characters, set from outside and far beyond the box's limit; Enter is refused
        // and the form stays open.
        ASSERT_TRUE(m.user.SetTextFromOutside("frmOptions", "txtIdle", std::string(100000, '1')));
        m.user.PressEnter("frmOptions");
        EXPECT_TRUE(program->frmOptions.Exists());
        m.user.PressEsc("frmOptions");
    });
    m.host.ChooseFromNextPopup("mnuOptions");
    ASSERT_TRUE(m.user.UseTrayIcon(TrayClick::ContextMenu));
    ASSERT_EQ(m.host.MessageBoxes().size(), 1u);
    // The refusal names the allowed range, 0 to 999.
    EXPECT_NE(m.host.MessageBoxes()[0].find("from 0 to 999"), std::string::npos);
    // The refused value is neither stored nor taken: the setting stays absent and the value in the
    // program stays 0.
    EXPECT_FALSE(Setting("TrapAfterIdle").has_value());
    EXPECT_EQ(Main().TrapAfterIdle(), 0);

    // The password followed by more than the prompt takes does not free.
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
    bool refused = false;
    m.host.WhenShown("frmPass", [&] {
        ASSERT_TRUE(
            m.user.SetTextFromOutside("frmPass", "txtPassword", "secret" + std::string(30, 'x')));
        m.user.PressEnter("frmPass");
        // Recorded straight after Enter: the prompt is still open and the trap still holds.
        refused = program->frmPass.Exists() && Trapped();
        m.host.RunFor(1000);
        // The right password then typed by hand frees as usual.
        m.user.TypeInto("frmPass", "txtPassword", "secret");
        m.user.PressEnter("frmPass");
    });
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdFree"));
    EXPECT_TRUE(refused);
    EXPECT_FALSE(Trapped());
}

// A stored password of the wrong kind, or one no one can type into the prompt,
// neither traps the owner at start nor is lost at exit.
TEST_F(Edges, AStoredPasswordIsReadOrKeptExactlyAsFound) {
    struct Case {
        const char* name;
        std::optional<sim::SimValue> stored;
        // An empty optional means the stored value cannot be read: no trap at start, the message
        // is shown, and the raw value is kept.
        std::optional<std::string> password;  // what frees; none when it cannot be read
    };
    const Case cases[] = {
        {"missing", std::nullopt, ""},
        {"empty", Text(""), ""},
        {"stored in capitals", Text(StoredForm("Secret1")), "secret1"},
        {"21 characters", Text(StoredForm(std::string(21, 'a'))), std::nullopt},
        {"a DWORD", Dword(1234), std::nullopt},
        {"binary", Binary(), std::nullopt},
        {"10 000 characters", Text(std::string(10000, 'x')), std::nullopt},
        {"non-ASCII", Text("\xE9t\xE9"), "\xEF\x5C\xE3"},
        {"\"True \"", Text("True "), "zzom&"},
        {"\"-1\" (deciphers to a control character)", Text("-1"), std::nullopt},
        {"\"1e9\"", Text("1e9"), "7m3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        if (c.stored) Put("Password", *c.stored);
        StoreSetting("TrapOnStart", "True");
        Start();
        if (!c.password) {
            EXPECT_FALSE(Trapped());
            EXPECT_TRUE(PointerReachesScreenCorners());
            EXPECT_EQ(m.host.MessageBoxes(), std::vector<std::string>{kUnreadablePassword});
            ASSERT_TRUE(m.user.Click("frmTrap", "cmdExit"));
            m.host.RunFor(2000);
            // The value found is compared whole, type included, so a DWORD or binary value must
            // come back unchanged.
            const auto kept = m.settings.Get("Password");
            EXPECT_EQ(kept, c.stored);
        } else {
            EXPECT_TRUE(Trapped());
            EXPECT_TRUE(m.host.MessageBoxes().empty());
            AnswerPrompt(*c.password);
            ASSERT_TRUE(m.user.Click("frmTrap", "cmdExit"));
            m.host.RunFor(2000);
            // After a readable password, the exit writes the stored form of the answered password.
            EXPECT_EQ(Setting("Password"), StoredForm(*c.password));
        }
        EXPECT_TRUE(ProgramGone());
        // The trap-on-start option is written back as "True" in every case.
        EXPECT_EQ(Setting("TrapOnStart"), "True");
    }
}

TEST_F(Edges, ANewPasswordReplacesOneThatCouldNotBeRead) {
    // A binary value makes the stored password unreadable.
    Put("Password", Binary());
    Start();
    // Not saved when set: the exit tries again.
    m.settings.FailWrites(true);
    // Changing the password works without a trap, but the write fails here and is left to the
    // exit.
    SetNewPassword("fresh");
    m.settings.FailWrites(false);
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
    // "FRESH" frees a password set as "fresh": answers are taken without regard to case.
    AnswerPrompt("FRESH");
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdExit"));
    m.host.RunFor(2000);
    EXPECT_TRUE(ProgramGone());
    EXPECT_EQ(Setting("Password"), StoredForm("fresh"));
}

// Every bad value of an option gives a defined start, and the exit writes
// back only what the owner could have chosen.
TEST_F(Edges, BadOptionValuesStartDefinedAndExitWritesOnlyChoosableValues) {
    struct Value {
        const char* name;
        std::optional<sim::SimValue> stored;
        // Whether the value reads as True for TrapOnStart and HideOnStart, as each entry below
        // sets it.
        bool readsTrue;
    };
    const Value values[] = {
        {"missing", std::nullopt, false},
        {"empty", Text(""), false},
        {"a DWORD", Dword(1), false},
        {"binary", Binary(), false},
        {"10 000 characters", Text(std::string(10000, '1')), true},
        {"non-ASCII",
         Text("Tr\xFC"
              "e"),
         false},
        {"\"True \"", Text("True "), true},
        {"\"-1\"", Text("-1"), true},
        {"\"1e9\"", Text("1e9"), true},
    };
    // Three options, two autostart states and nine values give 54 runs.
    for (const char* option : {"TrapOnStart", "HideOnStart", "LoadWithWin"}) {
        for (const bool autostart : {false, true}) {
            for (const Value& v : values) {
                SCOPED_TRACE(std::string(option) + " " + v.name +
                             (autostart ? ", autostart set" : ""));
                Fresh();
                StorePassword("secret");
                if (autostart) m.autostart.PutCommand(kOtherAutostart);
                if (v.stored) Put(option, *v.stored);
                Start();
                // Only the option under test can trap or hide; the others are left unset and read
                // as false.
                const bool trapOnStart = std::string(option) == "TrapOnStart" && v.readsTrue;
                const bool hideOnStart = std::string(option) == "HideOnStart" && v.readsTrue;
                EXPECT_EQ(Trapped(), trapOnStart);
                EXPECT_EQ(IsShown("frmTrap"), !hideOnStart);
                // The check box follows the autostart entry alone, whatever LoadWithWin holds.
                EXPECT_EQ(Main().chkLoadWithWin.Value(), autostart ? 1 : 0);
                EXPECT_EQ(m.screen.TrayIcons().size(), 1u);
                EXPECT_TRUE(m.host.MessageBoxes().empty());
                // Ending the session saves and ends the program, giving the written values to
                // check.
                m.host.EndSession(true);
                EXPECT_TRUE(ProgramGone());
                EXPECT_EQ(Setting("TrapOnStart"), trapOnStart ? "True" : "False");
                EXPECT_EQ(Setting("HideOnStart"), hideOnStart ? "True" : "False");
                // LoadWithWin is written as "1" or "0", unlike the other two options, which are
                // written as "True" or "False".
                EXPECT_EQ(Setting("LoadWithWin"), autostart ? "1" : "0");
                // The autostart entry exists after the exit exactly when it existed before the
                // start.
                EXPECT_EQ(m.autostart.Command().has_value(), autostart);
                EXPECT_EQ(Setting("Password"), StoredForm("secret"));
            }
        }
    }
}

TEST_F(Edges, ASecondCopyShowsThisOneUnlessItIsTrapped) {
    enum class State { Shown, Hidden, Trapped };
    for (const State state : {State::Shown, State::Hidden, State::Trapped}) {
        SCOPED_TRACE(static_cast<int>(state));
        Fresh();
        StorePassword("secret");
        Start();
        const WindowHandle other =
            m.screen.AddWindow("another program", Rect{0, 0, 300, 300}, nullptr);
        m.screen.SetVisible(other, true);
        if (state == State::Hidden) {
            ASSERT_TRUE(m.user.Click("frmTrap", "cmdHide"));
        }
        if (state == State::Trapped) {
            ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
        }
        // When not trapped, the other window takes the foreground so the test shows that the
        // program brings itself forward.
        if (state != State::Trapped) m.screen.SetForeground(other);
        // Taken before the second copy starts, to check that a trapped pointer stays in the same
        // rectangle.
        const Rect trappedIn = MainRect();

        // Delivered through the runtime, as the notice from a second copy would be.
        m.runtime.Deliver([this] { program->AnotherCopyStarted(); });
        m.host.RunFor(100);

        if (state == State::Trapped) {
            EXPECT_TRUE(Trapped());
            EXPECT_TRUE(PointerHeldIn(trappedIn));
            EXPECT_TRUE(m.host.MessageBoxes().empty());
        } else {
            EXPECT_TRUE(IsShown("frmTrap"));
            EXPECT_EQ(m.screen.Foreground(), Main().hWnd());
            EXPECT_TRUE(m.screen.IsAbove(Main().hWnd(), other));
            // Shown again, the tray menu offers Hide and not Show.
            EXPECT_FALSE(Main().mnuShow.Visible());
            EXPECT_TRUE(Main().mnuHide.Visible());
        }
        EXPECT_EQ(m.screen.TrayIcons().size(), 1u);
    }
}

}  // namespace
}  // namespace kestrune::testing
