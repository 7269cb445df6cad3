// The task-switching keys while the pointer is trapped and once it is free,
// as the person at the keyboard and another program's keyboard hook see them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sim_machine.h"

namespace kestrune::testing {
namespace {

struct ChordCase {
    const char* chord;
    bool takesTheForeground;  // the Applications key only opens a menu over the foreground window
};

const ChordCase kTaskSwitchingChords[] = {
    {"Alt+Tab", true},        {"Alt+Shift+Tab", true}, {"Alt+Esc", true}, {"Ctrl+Esc", true},
    {"Ctrl+Shift+Esc", true}, {"Win", true},           {"Win+R", true},   {"Win+D", true},
    {"Win+M", true},          {"Win+Tab", true},       {"Apps", false},
};

// Another program's window, shown on the simulated desk.
WindowHandle ShownWindow(sim::SimScreen& screen, const char* name, const Rect& rect) {
    const WindowHandle window = screen.AddWindow(name, rect, nullptr);
    screen.SetVisible(window, true);
    return window;
}

constexpr Rect kBackRect{0, 0, 100, 100};
constexpr Rect kFrontRect{200, 200, 300, 300};

TEST(SimKeyboard, TaskSwitchingChordsTakeTheForegroundUnlessAHookHoldsThemBack) {
    for (const ChordCase& c : kTaskSwitchingChords) {
        SCOPED_TRACE(c.chord);
        for (bool guarded : {false, true}) {
            sim::SimScreen screen;
            sim::SimKeyboard keyboard(screen);
            ShownWindow(screen, "back", kBackRect);
            const WindowHandle front = ShownWindow(screen, "front", kFrontRect);
            screen.SetForeground(front);
            EXPECT_TRUE(screen.SetKeyboardHook(guarded));
            EXPECT_EQ(keyboard.Press(c.chord), !guarded);
            EXPECT_EQ(screen.Foreground() != front, !guarded && c.takesTheForeground);
            EXPECT_EQ(keyboard.Seen().size(), guarded ? 0u : 1u);
        }
    }
}

TEST(SimKeyboard, KeysGoToTheForegroundWindowWithoutAHook) {
    sim::SimScreen screen;
    sim::SimKeyboard keyboard(screen);
    const WindowHandle window = ShownWindow(screen, "w", kBackRect);
    screen.SetForeground(window);
    for (const char* key : {"A", "Tab", "Enter"}) EXPECT_TRUE(keyboard.Press(key)) << key;
    EXPECT_EQ(screen.InputTo(window),
              (std::vector<std::string>{"A down", "A up", "Tab down", "Tab up", "Enter down",
                                        "Enter up"}));
    EXPECT_TRUE(keyboard.LeftDown().empty());
}

// The window a key goes to is the one in the foreground when the key is
// delivered, not when the hook let it through.
TEST(SimKeyboard, AKeyGoesToTheWindowInTheForegroundWhenItIsDelivered) {
    sim::SimScreen screen;
    sim::SimKeyboard keyboard(screen);
    const WindowHandle first = ShownWindow(screen, "first", kBackRect);
    const WindowHandle second = ShownWindow(screen, "second", kFrontRect);
    screen.SetForeground(first);
    screen.OnKeyInFlight([&] { screen.SetForeground(second); });
    EXPECT_TRUE(keyboard.Press("A"));
    EXPECT_TRUE(screen.InputTo(first).empty());
    EXPECT_EQ(screen.InputTo(second), (std::vector<std::string>{"A down", "A up"}));
}

class KeyboardGuard : public ProgramTest {
protected:
    void SetUp() override {
        StorePassword("secret");
        Start();
        notepad = m.screen.AddWindow("Notepad", Rect{0, 0, 300, 200}, nullptr);
        m.screen.SetVisible(notepad, true);
        m.screen.BringToFront(Main().hWnd());
        m.screen.SetForeground(Main().hWnd());
    }

    // Presses every task-switching chord while the named window holds the
    // pointer; checks that none got through, that the window kept the
    // foreground and that the pointer is still held in it.
    void ExpectChordsHeldBack(const std::string& holder) {
        const WindowHandle window = m.screen.FindByName(holder)->handle;
        for (const ChordCase& c : kTaskSwitchingChords) {
            SCOPED_TRACE(holder + ", " + c.chord);
            EXPECT_FALSE(m.keyboard.Press(c.chord));
            m.host.RunFor(kTimerFloorMs);
            EXPECT_EQ(m.screen.Foreground(), window);
            EXPECT_TRUE(PointerHeldIn(WindowRect(holder)));
        }
        EXPECT_TRUE(m.keyboard.Seen().empty());
    }

    // Presses every chord from the main window; checks each got through and
    // took the foreground where Windows would.
    void ExpectChordsGetThrough(const std::string& when) {
        for (const ChordCase& c : kTaskSwitchingChords) {
            SCOPED_TRACE(when + ", " + c.chord);
            m.screen.SetForeground(Main().hWnd());
            EXPECT_TRUE(m.keyboard.Press(c.chord));
            EXPECT_EQ(m.screen.Foreground() != Main().hWnd(), c.takesTheForeground);
        }
    }

    WindowHandle notepad = 0;
};

TEST_F(KeyboardGuard, NoTaskSwitchingChordGetsThroughWhileTrappedWhicheverWindowHoldsThePointer) {
    struct Case {
        const char* holder;
        const char* opener;  // the main window's button that brings the holder up
        std::function<void(sim::SimUser&)> close;
    };
    const Case cases[] = {
        {"frmTrap", nullptr, nullptr},
        {"frmPass", "cmdFree", [](sim::SimUser& user) { user.PressEsc("frmPass"); }},
        {"frmChangePass", "cmdChangePassword",
         [](sim::SimUser& user) { user.PressEsc("frmChangePass"); }},
    };
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
    m.host.RunFor(50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder);
        if (!c.opener) {
            ExpectChordsHeldBack(c.holder);
            continue;
        }
        bool checked = false;
        m.host.WhenShown(c.holder, [&] {
            ExpectChordsHeldBack(c.holder);
            checked = true;
            c.close(m.user);
        });
        ASSERT_TRUE(m.user.Click("frmTrap", c.opener));
        EXPECT_TRUE(checked);
        // Back in the main window, still trapped: still held back.
        m.host.RunFor(50);
        ExpectChordsHeldBack("frmTrap");
    }
}

// Hold the first key, press the second, let go of the first, then of the
// second: the first key auto-repeats in between, as a held key does.
struct HeldSequence {
    const char* first;
    const char* second;
};
const HeldSequence kHeldSequences[] = {{"Tab", "Alt"}, {"Esc", "Ctrl"}, {"R", "Win"}};

void PlayHeld(sim::SimKeyboard& keyboard, const HeldSequence& s) {
    keyboard.Down(s.first);
    keyboard.Down(s.second);
    keyboard.Down(s.first);
    keyboard.Down(s.first);
    keyboard.Up(s.first);
    keyboard.Up(s.second);
}

TEST_F(KeyboardGuard, HeldKeySequencesLeaveNoKeyDownForOtherPrograms) {
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
    m.host.RunFor(50);
    for (const HeldSequence& s : kHeldSequences) {
        SCOPED_TRACE(std::string(s.first) + "/" + s.second);
        PlayHeld(m.keyboard, s);
        EXPECT_TRUE(m.keyboard.LeftDown().empty());
        EXPECT_EQ(m.screen.Foreground(), Main().hWnd());
    }
}

TEST_F(KeyboardGuard,
       AKeyPressedInTheProgramGoesUpThereWhereverTheForegroundWentAndAcrossTheWayOut) {
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
    m.host.RunFor(50);
    // Pressed in the program; another program takes the foreground before the release.
    m.keyboard.Down("A");
    m.screen.SetForeground(notepad);
    m.keyboard.Down("A");  // a repeat
    m.keyboard.Up("A");
    EXPECT_TRUE(m.screen.InputTo(notepad).empty());
    EXPECT_EQ(LastInputTo(Main().hWnd(), 3),
              (std::vector<std::string>{"A down", "A down", "A up"}));
    EXPECT_TRUE(m.keyboard.LeftDown().empty());
    m.host.RunFor(50);
    // Held while the right password frees the pointer, let go afterwards.
    for (const HeldSequence& s : kHeldSequences) {
        SCOPED_TRACE(std::string(s.first) + "/" + s.second);
        if (!Trapped()) {
            ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
            m.host.RunFor(50);
        }
        m.keyboard.Down(s.first);
        m.keyboard.Down(s.second);
        m.keyboard.Down(s.first);
        AnswerPrompt("secret");
        ASSERT_TRUE(m.user.Click("frmTrap", "cmdFree"));
        m.host.RunFor(1000);
        ASSERT_FALSE(Trapped());
        m.keyboard.Down(s.first);
        m.keyboard.Up(s.first);
        m.keyboard.Up(s.second);
        EXPECT_TRUE(m.keyboard.LeftDown().empty());
    }
}

TEST_F(KeyboardGuard, AHookRefusedOnceIsSetOnTheRetryAndNoOneIsBothered) {
    m.screen.RefuseKeyboardHook(1);
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
    m.host.RunFor(50);
    ExpectChordsHeldBack("frmTrap");
    EXPECT_TRUE(m.host.MessageBoxes().empty());
}

TEST_F(KeyboardGuard, AHookRefusedForGoodKeepsThePointerTrappedTellsTheOwnerOnceAndComesWhenItCan) {
    m.screen.RefuseKeyboardHook(4);  // the first set-up and its retry, then the next two tries
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
    m.host.RunFor(50);
    EXPECT_TRUE(Trapped());
    EXPECT_TRUE(PointerHeldIn(MainClientRect()));
    ASSERT_EQ(m.host.MessageBoxes().size(), 1u);
    EXPECT_NE(m.host.MessageBoxes()[0].find("cannot hold back the keyboard"), std::string::npos);
    EXPECT_FALSE(m.screen.KeyboardGuarded());
    m.host.RunFor(10000);
    EXPECT_EQ(m.host.MessageBoxes().size(), 1u);
    ExpectChordsHeldBack("frmTrap");
}

TEST_F(KeyboardGuard, AHookTheSystemDroppedComesBackWithinSecondsAndAtOnceWhenTheSessionResumes) {
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
    m.host.RunFor(50);
    m.screen.DropKeyboardHook();
    m.host.RunFor(5000);
    ExpectChordsHeldBack("frmTrap");
    m.screen.DropKeyboardHook();
    m.runtime.Deliver([&] { program->SessionResumed(); });
    ExpectChordsHeldBack("frmTrap");
}

TEST(KeyboardGuardAtStart, ATrapOnStartHoldsTheChordsBackFromTheFirstMoment) {
    SimMachine m;
    m.settings.PutText("Password", StoredForm("secret"));
    m.settings.PutText("TrapOnStart", "True");
    Program run(m.runtime);
    run.Start();
    m.host.RunFor(50);
    ASSERT_TRUE(run.Lock.IsTrapped());
    for (const ChordCase& c : kTaskSwitchingChords)
        EXPECT_FALSE(m.keyboard.Press(c.chord)) << c.chord;
}

TEST_F(KeyboardGuard, EveryChordGetsThroughBeforeTheTrapAndOnceTheRightPasswordFreed) {
    ExpectChordsGetThrough("before the trap");
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
    AnswerPrompt("secret");
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdFree"));
    m.host.RunFor(50);
    ASSERT_FALSE(Trapped());
    ExpectChordsGetThrough("freed");
    EXPECT_TRUE(PointerReachesScreenCorners());
}

TEST_F(KeyboardGuard, TheChangePasswordDialogOpenedWhileFreeHoldsNothingBack) {
    bool checked = false;
    m.host.WhenShown("frmChangePass", [&] {
        const WindowHandle dialog = program->frmChangePass.IfExists()->hWnd();
        EXPECT_TRUE(m.keyboard.Press("Alt+Tab"));
        EXPECT_NE(m.screen.Foreground(), dialog);
        checked = true;
        m.screen.SetForeground(dialog);
        m.user.PressEsc("frmChangePass");
    });
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdChangePassword"));
    EXPECT_TRUE(checked);
}

TEST_F(KeyboardGuard, ExitWithThePasswordWhileTrappedLeavesEveryKeyWorking) {
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
    AnswerPrompt("secret");
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdExit"));
    ASSERT_FALSE(m.runtime.AnyFormLoaded());
    m.screen.SetForeground(notepad);
    for (const ChordCase& c : kTaskSwitchingChords)
        EXPECT_TRUE(m.keyboard.Press(c.chord)) << c.chord;
}

}  // namespace
}  // namespace kestrune::testing
