// Trapping without the mouse: the hotkey, the trap after idle time, and the
// Options dialog that sets them, on the simulated desk's virtual clock.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lock/quick_trap.h"
#include "program/frm_options.h"
#include "sim_machine.h"

namespace kestrune::testing {
namespace {

// Tests the quick traps: reading and writing key chords, trapping by hotkey and by idle time, how
// stored settings are read, and the Options dialog that edits them. Each fixture test sets its
// password and settings on the simulated desk `m` before `Start()`. It then drives keys, clicks
// and the virtual clock through `m.host.RunFor`, and checks `Trapped()`, the pointer hold, message
// boxes and the stored settings. `FreshQuickTrap` and `Fresh()` give each table case a desk of its
// own, so one case's hotkey, idle count or dialog never carries into the next.
constexpr const char* kDefaultChord = "Ctrl+Alt+Shift+F12";
// Virtual clock time is counted in thousandths of a second, so `kMinute` is 60000 and `kMinute +
// 10 * kSecond` is 70000.
constexpr long long kSecond = 1000;
constexpr long long kMinute = 60 * kSecond;

class QuickTrap : public ProgramTest {
public:
    // Open to the table test, which starts a fresh desk for each case.
    using ProgramTest::m;
    using ProgramTest::Start;
    using ProgramTest::StorePassword;
    using ProgramTest::StoreSetting;
    using ProgramTest::Trapped;

    // Presses the chord and lets the program take its messages.
    void Press(const std::string& chord) {
        // The 50 ms run after the press gives the program time to take the hotkey message before
        // the caller checks `Trapped()`.
        m.keyboard.Press(chord);
        m.host.RunFor(50);
    }
    // Another program that holds the chord as its own hotkey.
    void AnotherProgramHolds(const std::string& chord) {
        // The window registers under id 7 and must succeed; the `ParseKeyChord` result is
        // dereferenced, so the chord given must parse.
        const WindowHandle other = m.screen.AddWindow("Other", Rect{0, 0, 200, 100}, nullptr);
        ASSERT_TRUE(m.screen.input.RegisterHotKey(other, 7, *ParseKeyChord(chord)));
    }
    // Opens Options from the tray; inDialog runs once it is up and must close it.
    void WithOptions(const std::function<void()>& inDialog) {
        // The handler is set before the tray menu is used, so it is waiting when frmOptions
        // appears; `ChooseFromNextPopup` picks mnuOptions from the popup that the right click on
        // the tray icon brings up.
        m.host.WhenShown("frmOptions", inDialog);
        m.host.ChooseFromNextPopup("mnuOptions");
        ASSERT_TRUE(m.user.UseTrayIcon(TrayClick::ContextMenu));
    }
    // Dereferences whatever `IfExists` gives, so call it only while the dialog is up, as inside a
    // `WithOptions` callback.
    FrmOptions& Options() { return *program->frmOptions.IfExists(); }
    // Gives `nullopt` for a setting never stored, so tests can tell "absent" from an empty string.
    std::optional<std::string> Setting(const std::string& name) { return m.settings.Text(name); }
    void FreeWithPassword() {
        // The answer is queued before cmdFree is clicked, so the password prompt that the click
        // opens is answered with "secret".
        AnswerPrompt("secret");
        ASSERT_TRUE(m.user.Click("frmTrap", "cmdFree"));
        ASSERT_FALSE(Trapped());
    }
};

// Parsing ignores case and modifier order, and writing always puts modifiers in Ctrl, Alt, Shift
// order: "shift+ALT+ctrl+f1" gives all three modifiers with key 0x70 and is written
// "Ctrl+Alt+Shift+F1". F1 is 0x70, F10 is 0x79 and F12 is 0x7B. Letters become capitals, and a
// lone digit parses with no modifier. Empty text, a dangling or leading plus, a repeated modifier,
// modifiers only, Win, F0, F13, a padded F number, two key letters and spaces around the plus all
// fail.
TEST(KeyChord, ReadsAndWritesTheChordsAPersonWrites) {
    struct Case {
        const char* text;
        std::optional<KeyChord> chord;
        const char* written;  // as the program writes it back
    };
    const Case cases[] = {
        {"Ctrl+Alt+Shift+F12", KeyChord{kModControl | kModAlt | kModShift, 0x7B},
         "Ctrl+Alt+Shift+F12"},
        {"shift+ALT+ctrl+f1", KeyChord{kModControl | kModAlt | kModShift, 0x70},
         "Ctrl+Alt+Shift+F1"},
        {"Alt+k", KeyChord{kModAlt, 'K'}, "Alt+K"},
        {"Ctrl+0", KeyChord{kModControl, '0'}, "Ctrl+0"},
        {"9", KeyChord{0, '9'}, "9"},
        {"Ctrl+F10", KeyChord{kModControl, 0x79}, "Ctrl+F10"},
        {"", std::nullopt, ""},
        {"Ctrl+", std::nullopt, ""},
        {"+K", std::nullopt, ""},
        {"Ctrl+Ctrl+K", std::nullopt, ""},
        {"Ctrl+Alt", std::nullopt, ""},
        {"Win+K", std::nullopt, ""},
        {"Ctrl+F13", std::nullopt, ""},
        {"Ctrl+F0", std::nullopt, ""},
        {"Ctrl+F01", std::nullopt, ""},
        {"Ctrl+KK", std::nullopt, ""},
        {"Ctrl + K", std::nullopt, ""},
        {"Ctrl+\xe9", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseKeyChord(c.text), c.chord);
        // Written text is checked only for chords that parse, so the `written` field of a failing
        // case is never read.
        if (c.chord) {
            EXPECT_EQ(KeyChordText(*c.chord), c.written);
        }
    }
}

// A fresh desk of its own, for each case of a table.
struct FreshQuickTrap : QuickTrap {
    // Google Test leaves `TestBody` pure virtual, so this empty body lets the fixture be built as
    // a plain object inside a loop, one desk per case.
    void TestBody() override {}
};

// From a hidden window the hotkey shows frmTrap, holds the pointer in it, guards the keyboard and
// disables cmdTrap. A second press while trapped changes nothing, and once freed the hotkey traps
// again.
TEST_F(QuickTrap, TheHotkeyTrapsTheHiddenWindowAsTrapMouseDoes) {
    StorePassword("secret");
    Start();
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdHide"));
    ASSERT_FALSE(IsShown("frmTrap"));
    Press(kDefaultChord);
    EXPECT_TRUE(Trapped());
    EXPECT_TRUE(IsShown("frmTrap"));
    EXPECT_TRUE(PointerHeldIn(MainRect()));
    EXPECT_TRUE(m.screen.KeyboardGuarded());
    EXPECT_FALSE(Main().cmdTrap.Enabled());
    // Pressed again while trapped it changes nothing, and the password still frees.
    Press(kDefaultChord);
    EXPECT_TRUE(Trapped());
    FreeWithPassword();
    EXPECT_TRUE(PointerReachesScreenCorners());
    // And it traps again after that.
    Press(kDefaultChord);
    EXPECT_TRUE(Trapped());
}

// Each chord lacks one modifier of the default or uses a neighbouring F key, and none of them may
// trap.
TEST_F(QuickTrap, OtherChordsDoNotTrap) {
    StorePassword("secret");
    Start();
    for (const char* chord :
         {"Ctrl+Alt+F12", "Ctrl+Shift+F12", "Alt+Shift+F12", "F12", "Ctrl+Alt+Shift+F11"}) {
        SCOPED_TRACE(chord);
        Press(chord);
        EXPECT_FALSE(Trapped());
    }
}

// Without a stored password the idle setting of one minute and the hotkey are both ignored, and
// the default chord stays registrable by another window. Setting a password through frmChangePass
// arms both.
TEST_F(QuickTrap, WithoutAPasswordNeitherTheHotkeyNorIdleTimeTraps) {
    StoreSetting("TrapAfterIdle", "1");
    Start();
    Press(kDefaultChord);
    m.host.RunFor(5 * kMinute);
    EXPECT_FALSE(Trapped());
    // Without a password the chord stays free for other programs.
    const WindowHandle other = m.screen.AddWindow("Other", Rect{0, 0, 200, 100}, nullptr);
    EXPECT_TRUE(m.screen.input.RegisterHotKey(other, 7, kDefaultTrapHotKey));
    m.screen.input.UnregisterHotKey(other, 7);

    // Once a password is set, both work.
    m.host.WhenShown("frmChangePass", [&] {
        m.user.TypeInto("frmChangePass", "txtNew", "secret");
        m.user.TypeInto("frmChangePass", "txtNewConfirm", "secret");
        m.user.PressEnter("frmChangePass");
    });
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdChangePassword"));
    ASSERT_EQ(program->Lock.CurrentPassword(), "secret");
    Press(kDefaultChord);
    EXPECT_TRUE(Trapped());
    FreeWithPassword();
    // Seventy seconds passes the one-minute idle setting with room for the periodic check.
    m.host.RunFor(kMinute + 10 * kSecond);
    EXPECT_TRUE(Trapped());
}

TEST_F(QuickTrap, IdleTimeTrapsAndInputBeforeItStartsTheCountAgain) {
    StorePassword("secret");
    StoreSetting("TrapAfterIdle", "2");
    StoreSetting("HideOnStart", "True");
    Start();
    m.host.RunFor(kMinute + 50 * kSecond);
    EXPECT_FALSE(Trapped());
    // Pointer movement counts as input and restarts the two-minute count, as the key press below
    // does.
    m.user.MovePointer(Point{10, 10});
    m.host.RunFor(kMinute + 50 * kSecond);
    EXPECT_FALSE(Trapped());
    m.keyboard.Press("A");
    m.host.RunFor(kMinute + 50 * kSecond);
    EXPECT_FALSE(Trapped());
    m.host.RunFor(20 * kSecond);  // two minutes since the key, and one check later
    EXPECT_TRUE(Trapped());
    EXPECT_TRUE(IsShown("frmTrap"));
    EXPECT_TRUE(PointerHeldIn(MainRect()));
    // Freed, the count starts from the password typed.
    FreeWithPassword();
    // After freeing, one minute is short of the two set, and 2:10 in all passes it.
    m.host.RunFor(kMinute);
    EXPECT_FALSE(Trapped());
    m.host.RunFor(kMinute + 10 * kSecond);
    EXPECT_TRUE(Trapped());
}

// Each case stores values, or leaves them absent, on its own desk, presses every chord in
// `chords`, then idles 10:10. A hotkey that fails to parse, has no Ctrl or Alt, or uses a key not
// offered falls back to the default chord. "None" turns the hotkey off. Idle text that is not a
// plain whole number, negative or not, reads as off, as does "0". For example, {"alt+shift+f5",
// "0"} traps only on Alt+Shift+F5 and never when idle. Exiting must leave every stored string
// exactly as stored, invalid ones included.
TEST_F(QuickTrap, StoredValuesAreReadAsTheyMeanOrAsOffOrTheDefaultAndKeptAsFound) {
    struct Case {
        std::optional<std::string> hotkey, idle;  // nothing: not stored
        std::vector<std::string> trapping;        // chords that trap
        bool trapsWhenIdle;                       // within ten minutes
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, {kDefaultChord}, false},
        {"Ctrl+Alt+K", "5", {"Ctrl+Alt+K"}, true},
        {"alt+shift+f5", "0", {"Alt+Shift+F5"}, false},
        {"None", "10", {}, true},
        {"", "", {kDefaultChord}, false},
        {"Shift+K", "abc", {kDefaultChord}, false},  // would take a capital K from typing
        {"K", "-5", {kDefaultChord}, false},
        {"Ctrl+Alt+Tab", "1000", {kDefaultChord}, false},  // not a key offered
        {"Ctrl+Ctrl+K", " 5", {kDefaultChord}, false},
        {"Ctrl+Alt+K+", "5.5", {kDefaultChord}, false},
        {"Win+K", "0x10", {kDefaultChord}, false},
    };
    const std::vector<std::string> chords = {kDefaultChord, "Ctrl+Alt+K", "Alt+Shift+F5", "Shift+K",
                                             "K"};
    for (const Case& c : cases) {
        SCOPED_TRACE("TrapHotkey " + c.hotkey.value_or("(none)") + ", TrapAfterIdle " +
                     c.idle.value_or("(none)"));
        FreshQuickTrap t;
        t.StorePassword("secret");
        if (c.hotkey) t.StoreSetting("TrapHotkey", *c.hotkey);
        if (c.idle) t.StoreSetting("TrapAfterIdle", *c.idle);
        t.Start();
        // A chord that traps is freed at once, so the next press starts untrapped.
        for (const std::string& chord : chords) {
            t.Press(chord);
            const bool traps =
                std::find(c.trapping.begin(), c.trapping.end(), chord) != c.trapping.end();
            EXPECT_EQ(t.Trapped(), traps) << chord;
            if (t.Trapped()) t.FreeWithPassword();
        }
        // 10:10 passes the largest idle setting that should trap, "10".
        t.m.host.RunFor(10 * kMinute + 10 * kSecond);
        EXPECT_EQ(t.Trapped(), c.trapsWhenIdle);
        if (t.Trapped()) t.FreeWithPassword();
        // Exit must unload every form before the stored values are compared.
        ASSERT_TRUE(t.m.user.Click("frmTrap", "cmdExit"));
        ASSERT_FALSE(t.m.runtime.AnyFormLoaded());
        EXPECT_EQ(t.Setting("TrapHotkey"), c.hotkey);
        EXPECT_EQ(t.Setting("TrapAfterIdle"), c.idle);
    }
}

TEST_F(QuickTrap, AHotkeyTakenByAnotherProgramIsReportedOnceAndTheProgramRunsOn) {
    // The other program takes the default chord before Start, so arming it at start fails.
    AnotherProgramHolds(kDefaultChord);
    StorePassword("secret");
    Start();
    // The failure is shown once, naming the chord in the message.
    ASSERT_EQ(m.host.MessageBoxes().size(), 1u);
    EXPECT_NE(m.host.MessageBoxes()[0].find("Ctrl+Alt+Shift+F12 is in use by another program"),
              std::string::npos);
    Press(kDefaultChord);
    EXPECT_FALSE(Trapped());
    // Trap Mouse works as ever, and freeing (which arms the hotkey again) says nothing more.
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
    EXPECT_TRUE(Trapped());
    FreeWithPassword();
    // The same password is set again; afterwards the count of message boxes must still be one.
    m.host.WhenShown("frmChangePass", [&] {
        m.user.TypeInto("frmChangePass", "txtOld", "secret");
        m.user.TypeInto("frmChangePass", "txtNew", "secret");
        m.user.TypeInto("frmChangePass", "txtNewConfirm", "secret");
        m.user.PressEnter("frmChangePass");
    });
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdChangePassword"));
    EXPECT_EQ(m.host.MessageBoxes().size(), 1u);
}

TEST_F(QuickTrap, TheHotkeyIsGivenBackWhenTheProgramEnds) {
    StorePassword("secret");
    Start();
    const WindowHandle other = m.screen.AddWindow("Other", Rect{0, 0, 200, 100}, nullptr);
    // While the program runs it holds the default chord, so another window's registration fails
    // until cmdExit gives it back.
    EXPECT_FALSE(m.screen.input.RegisterHotKey(other, 7, kDefaultTrapHotKey));
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdExit"));
    EXPECT_TRUE(m.screen.input.RegisterHotKey(other, 7, kDefaultTrapHotKey));
}

// Covers both triggers with each of two dialogs left open. The trap must happen while the dialog
// is still up, close it as if cancelled, and keep the old password even though new text was typed.
TEST_F(QuickTrap, BothTrapWithADialogLeftOpenWhichGoesAsIfCancelled) {
    struct Case {
        const char* trigger;
        std::function<void()> wait;
    };
    const Case cases[] = {
        {"the hotkey", [this] { Press(kDefaultChord); }},
        {"the idle time", [this] { m.host.RunFor(kMinute + 5 * kSecond); }},
    };
    for (const Case& c : cases) {
        for (const char* dialog : {"frmChangePass", "frmOptions"}) {
            SCOPED_TRACE(std::string(c.trigger) + ", " + dialog);
            // All four combinations run inside one test, so each starts a new desk.
            Fresh();
            StorePassword("secret");
            StoreSetting("TrapAfterIdle", "1");
            Start();
            // The owner types a new password, leaves the dialog open and walks away.
            bool trappedThere = false;
            m.host.WhenShown(dialog, [&] {
                if (std::string(dialog) == "frmChangePass") {
                    m.user.TypeInto(dialog, "txtOld", "secret");
                    m.user.TypeInto(dialog, "txtNew", "other");
                    m.user.TypeInto(dialog, "txtNewConfirm", "other");
                }
                // The wait runs inside the shown handler, so the hotkey or the 65 seconds of idle
                // time happen with the dialog still open.
                c.wait();
                trappedThere = Trapped();
            });
            if (std::string(dialog) == "frmChangePass") {
                ASSERT_TRUE(m.user.Click("frmTrap", "cmdChangePassword"));
            } else {
                m.host.ChooseFromNextPopup("mnuOptions");
                ASSERT_TRUE(m.user.UseTrayIcon(TrayClick::ContextMenu));
            }
            // Half a second lets the closing of the dialog finish after the handler returns.
            m.host.RunFor(500);
            EXPECT_TRUE(trappedThere);
            EXPECT_TRUE(Trapped());
            EXPECT_FALSE(program->frmChangePass.Exists());
            EXPECT_FALSE(program->frmOptions.Exists());
            // Here the hold is checked against the client rectangle, where other tests use
            // `MainRect`.
            EXPECT_TRUE(PointerHeldIn(MainClientRect()));
            // Cancelled: nothing the dialog held was taken.
            EXPECT_EQ(program->Lock.CurrentPassword(), "secret");
        }
    }
}

// With nothing stored, Options shows the default chord (all three modifier boxes on, key F12) and
// idle "0". Clicking chkShift turns Shift off, and "k" is saved as "Ctrl+Alt+K". The new idle
// value of 3 means two minutes do not trap and 3:10 do.
TEST_F(QuickTrap, OptionsShowsTheSettingsInUseAndOkaySavesAChange) {
    StorePassword("secret");
    Start();
    WithOptions([&] {
        EXPECT_TRUE(IsShown("frmOptions"));
        EXPECT_EQ(m.host.FocusedControl(Options()), "chkHotKey");
        EXPECT_EQ(Options().chkHotKey.Value(), 1);
        EXPECT_EQ(Options().chkCtrl.Value(), 1);
        EXPECT_EQ(Options().chkAlt.Value(), 1);
        EXPECT_EQ(Options().chkShift.Value(), 1);
        EXPECT_EQ(Options().txtKey.Text(), "F12");
        EXPECT_EQ(Options().txtIdle.Text(), "0");
        EXPECT_EQ(Options().lblLacked.Text(), "") << "a desk with both quick traps";
        EXPECT_TRUE(m.user.Click("frmOptions", "chkShift"));
        EXPECT_TRUE(m.user.TypeInto("frmOptions", "txtKey", "k"));
        EXPECT_TRUE(m.user.TypeInto("frmOptions", "txtIdle", "3"));
        EXPECT_TRUE(m.user.PressEnter("frmOptions"));
    });
    EXPECT_FALSE(program->frmOptions.Exists());
    EXPECT_TRUE(m.host.MessageBoxes().empty());
    EXPECT_EQ(Setting("TrapHotkey"), "Ctrl+Alt+K");
    EXPECT_EQ(Setting("TrapAfterIdle"), "3");
    Press(kDefaultChord);
    EXPECT_FALSE(Trapped());
    Press("Ctrl+Alt+K");
    EXPECT_TRUE(Trapped());
    FreeWithPassword();
    m.host.RunFor(2 * kMinute);
    EXPECT_FALSE(Trapped());
    m.host.RunFor(kMinute + 10 * kSecond);
    EXPECT_TRUE(Trapped());
    FreeWithPassword();

    // Turned off, the hotkey traps no more and is stored as "None"; a next start reads it so.
    WithOptions([&] {
        // The key box shows only the key part of the stored chord.
        EXPECT_EQ(Options().txtKey.Text(), "K");
        EXPECT_TRUE(m.user.Click("frmOptions", "chkHotKey"));
        // Unchecking chkHotKey disables the key box; saving then stores "None".
        EXPECT_FALSE(Options().txtKey.Enabled());
        EXPECT_TRUE(m.user.TypeInto("frmOptions", "txtIdle", "0"));
        EXPECT_TRUE(m.user.Click("frmOptions", "cmdOkay"));
    });
    EXPECT_EQ(Setting("TrapHotkey"), "None");
    EXPECT_EQ(Setting("TrapAfterIdle"), "0");
    Press("Ctrl+Alt+K");
    m.host.RunFor(10 * kMinute);
    EXPECT_FALSE(Trapped());
}

TEST_F(QuickTrap, EscAndCancelChangeNothing) {
    StorePassword("secret");
    // "bad" fails to parse, so the default chord is in use from the start.
    StoreSetting("TrapHotkey", "bad");
    Start();
    // Esc is tried first, then cmdCancel; each must close the dialog and change nothing.
    for (const bool esc : {true, false}) {
        WithOptions([&] {
            EXPECT_TRUE(m.user.TypeInto("frmOptions", "txtKey", "J"));
            EXPECT_TRUE(m.user.TypeInto("frmOptions", "txtIdle", "1"));
            if (esc) {
                EXPECT_TRUE(m.user.PressEsc("frmOptions"));
            } else {
                EXPECT_TRUE(m.user.Click("frmOptions", "cmdCancel"));
            }
        });
        EXPECT_FALSE(program->frmOptions.Exists());
    }
    EXPECT_EQ(Setting("TrapHotkey"), "bad");
    // `EXPECT_FALSE` on the optional checks that no value was stored at all.
    EXPECT_FALSE(Setting("TrapAfterIdle"));
    // The typed chord was never saved, so it neither traps nor starts an idle trap.
    Press("Ctrl+Alt+Shift+J");
    m.host.RunFor(2 * kMinute);
    EXPECT_FALSE(Trapped());
    // Okay with nothing changed leaves the stored value as it was found too.
    WithOptions([&] { EXPECT_TRUE(m.user.PressEnter("frmOptions")); });
    EXPECT_EQ(Setting("TrapHotkey"), "bad");
    EXPECT_FALSE(Setting("TrapAfterIdle"));
    Press(kDefaultChord);
    EXPECT_TRUE(Trapped());
}

// Each case enters one bad value and presses Enter. The dialog must stay, one more message must
// name the problem, and focus must go to the field at fault; Esc then closes it. A missing key and
// a key not offered get the same "Ctrl or Alt" message as missing modifiers.
TEST_F(QuickTrap, OkayRefusesWhatCannotBeUsedAndKeepsTheDialogUp) {
    StorePassword("secret");
    Start();
    // Registered after Start, so the program's own default chord is unaffected.
    AnotherProgramHolds("Ctrl+Alt+J");
    struct Case {
        std::string what;
        std::function<void()> enter;
        std::string message;  // part of the message shown
        std::string focus;
    };
    const std::vector<Case> cases = {
        {"no Ctrl or Alt",
         [&] { m.user.Click("frmOptions", "chkCtrl"), m.user.Click("frmOptions", "chkAlt"); },
         "Ctrl or Alt", "txtKey"},
        {"no key", [&] { m.user.TypeInto("frmOptions", "txtKey", ""); }, "Ctrl or Alt", "txtKey"},
        {"a key not offered", [&] { m.user.TypeInto("frmOptions", "txtKey", "F13"); },
         "Ctrl or Alt", "txtKey"},
        {"minutes not a number", [&] { m.user.TypeInto("frmOptions", "txtIdle", "ten"); },
         "whole number", "txtIdle"},
        {"minutes negative", [&] { m.user.TypeInto("frmOptions", "txtIdle", "-1"); },
         "whole number", "txtIdle"},
        {"minutes empty", [&] { m.user.TypeInto("frmOptions", "txtIdle", ""); }, "whole number",
         "txtIdle"},
        {"a hotkey another program holds",
         [&] {
             // Turning Shift off and typing J gives Ctrl+Alt+J, the chord the other program holds.
             m.user.Click("frmOptions", "chkShift"), m.user.TypeInto("frmOptions", "txtKey", "J");
         },
         "Ctrl+Alt+J is in use by another program", "txtKey"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Message boxes pile up across cases, so each case counts from the size before it.
        const size_t shown = m.host.MessageBoxes().size();
        WithOptions([&] {
            c.enter();
            EXPECT_TRUE(m.user.PressEnter("frmOptions"));
            EXPECT_TRUE(program->frmOptions.Exists());
            ASSERT_EQ(m.host.MessageBoxes().size(), shown + 1);
            EXPECT_NE(m.host.MessageBoxes().back().find(c.message), std::string::npos)
                << m.host.MessageBoxes().back();
            EXPECT_EQ(m.host.FocusedControl(Options()), c.focus);
            m.user.PressEsc("frmOptions");
        });
    }
    // None of the refused entries reached the settings.
    EXPECT_FALSE(Setting("TrapHotkey"));
    EXPECT_FALSE(Setting("TrapAfterIdle"));
    // The hotkey in use before is still held.
    Press(kDefaultChord);
    EXPECT_TRUE(Trapped());
}

TEST_F(QuickTrap, OptionsIsNotOfferedWhileTrappedAndTrapMouseClosesIt) {
    StorePassword("secret");
    Start();
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
    // The icon cannot be reached while trapped; its message from outside finds no Options.
    m.host.ChooseFromNextPopup("mnuOptions");
    // The icon cannot be clicked while trapped, so its message is sent straight to the main
    // window's handle.
    m.host.TrayIconClicked(Main().hWnd(), TrayClick::ContextMenu);
    ASSERT_TRUE(m.host.LastPopup());
    const auto& items = m.host.LastPopup()->items;
    EXPECT_EQ(std::find(items.begin(), items.end(), "mnuOptions"), items.end());
    EXPECT_FALSE(program->frmOptions.Exists());
    FreeWithPassword();

    // Trap Mouse from the tray while Options is up: the dialog goes and the trap holds.
    WithOptions([&] {
        m.host.ChooseFromNextPopup("mnuTrap");
        EXPECT_TRUE(m.user.UseTrayIcon(TrayClick::ContextMenu));
    });
    EXPECT_FALSE(program->frmOptions.Exists());
    EXPECT_TRUE(Trapped());
    EXPECT_TRUE(PointerHeldIn(MainRect()));
}

// A desk where no program can hold the pointer or the keyboard (a Wayland
// session): nothing offers a trap that would hold nothing, and nothing traps.
TEST_F(QuickTrap, WhereNoProgramCanHoldThePointerNothingTraps) {
    // With holds refused, neither TrapOnStart nor idle time traps, cmdTrap is disabled and the
    // tray menu lacks mnuTrap but keeps mnuExit.
    m.desktop.RefuseInputHolds();
    StorePassword("secret");
    StoreSetting("TrapOnStart", "True");
    StoreSetting("TrapAfterIdle", "1");
    Start();
    EXPECT_FALSE(Trapped()) << "Trap Mouse on startup";
    EXPECT_FALSE(Main().C("cmdTrap").Enabled());

    m.host.ChooseFromNextPopup("mnuTrap");
    ASSERT_TRUE(m.user.UseTrayIcon(TrayClick::ContextMenu));
    ASSERT_TRUE(m.host.LastPopup());
    const std::vector<std::string>& items = m.host.LastPopup()->items;
    EXPECT_EQ(std::find(items.begin(), items.end(), "mnuTrap"), items.end());
    EXPECT_NE(std::find(items.begin(), items.end(), "mnuExit"), items.end());

    Press(kDefaultChord);
    EXPECT_FALSE(Trapped()) << "the hotkey";
    // The helper asserts that its registration succeeds, proving the program never took the chord.
    AnotherProgramHolds(kDefaultChord);  // the chord was left to other programs
    m.host.RunFor(2 * kMinute);
    EXPECT_FALSE(Trapped()) << "the idle trap";
}

// `QuickTrapsLackedText` gives nothing when the desktop has both, otherwise names what is lacking
// and says the setting is kept for X11.
TEST(QuickTrapsLacked, OptionsNamesWhatTheDesktopLacksAndThatItIsKept) {
    struct Case {
        bool hotKeys;
        bool idleTime;
        const char* says;  // empty: nothing to say
    };
    const Case cases[] = {
        {true, true, ""},
        {false, true, "No hotkey on this desktop"},
        {true, false, "No idle time on this desktop"},
        {false, false, "No hotkey or idle time on this desktop"},
    };
    for (const Case& c : cases) {
        const std::string text = QuickTrapsLackedText(c.hotKeys, c.idleTime);
        SCOPED_TRACE(text);
        // An empty `says` marks the case where no text is expected at all.
        if (c.says[0] == '\0') {
            EXPECT_EQ(text, "");
        } else {
            EXPECT_NE(text.find(c.says), std::string::npos);
            EXPECT_NE(text.find("kept for X11"), std::string::npos);
        }
    }
}

// A Wayland desk gives no program a hotkey and may not tell the idle time:
// the quick traps are not armed, nobody is told a hotkey is taken, and
// Options says why while keeping both settings for a desk that has them.
TEST_F(QuickTrap, WhereTheDesktopHasNeitherOptionsSaysSoAndKeepsTheSettings) {
    // The stored chord and idle value are kept but never armed, so no in-use message appears.
    // Options shows the lacked text beside the stored values, saves a new idle value without
    // touching the hotkey, and Trap Mouse itself still works.
    m.desktop.OfferNoQuickTraps();
    StorePassword("secret");
    StoreSetting("TrapHotkey", "Ctrl+Alt+K");
    StoreSetting("TrapAfterIdle", "1");
    Start();
    EXPECT_TRUE(m.host.MessageBoxes().empty()) << "told of a hotkey the desk never offers";
    Press("Ctrl+Alt+K");
    m.host.RunFor(3 * kMinute);
    EXPECT_FALSE(Trapped());
    WithOptions([&] {
        EXPECT_EQ(Options().lblLacked.Text(), QuickTrapsLackedText(false, false));
        EXPECT_EQ(Options().txtKey.Text(), "K");
        EXPECT_EQ(Options().txtIdle.Text(), "1");
        EXPECT_TRUE(m.user.TypeInto("frmOptions", "txtIdle", "2"));
        EXPECT_TRUE(m.user.PressEnter("frmOptions"));
    });
    EXPECT_FALSE(program->frmOptions.Exists());
    EXPECT_TRUE(m.host.MessageBoxes().empty());
    EXPECT_EQ(Setting("TrapHotkey"), "Ctrl+Alt+K");
    EXPECT_EQ(Setting("TrapAfterIdle"), "2");
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
    EXPECT_TRUE(Trapped()) << "Trap Mouse itself";
}

}  // namespace
}  // namespace kestrune::testing
