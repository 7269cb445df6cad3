// Which key events the keyboard guard keeps from the system, fed as a
// low-level hook sees them: each press and release in turn.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/win32/keyboard_guard.h"

namespace kestrune {
namespace {

struct ChordCase {
    const char* name;
    std::vector<DWORD> keys;     // pressed in this order, released in the reverse
    std::set<DWORD> heldBack;    // the keys whose press and release the system never sees
};

std::string Describe(DWORD key, bool down) { return std::to_string(key) + (down ? " down" : " up"); }

// Presses the keys in order and releases them in reverse; checks each event.
void ExpectChord(ChordRule& rule, const ChordCase& c) {
    SCOPED_TRACE(c.name);
    for (DWORD key : c.keys) EXPECT_EQ(rule.HoldsBack(key, true), c.heldBack.count(key) == 1) << Describe(key, true);
    for (auto key = c.keys.rbegin(); key != c.keys.rend(); ++key)
        EXPECT_EQ(rule.HoldsBack(*key, false), c.heldBack.count(*key) == 1) << Describe(*key, false);
}

TEST(ChordRule, HoldsBackTheTaskSwitchingChords) {
    const ChordCase cases[] = {
        {"Alt+Tab", {VK_LMENU, VK_TAB}, {VK_TAB}},
        {"Alt+Shift+Tab", {VK_LMENU, VK_LSHIFT, VK_TAB}, {VK_TAB}},
        {"right Alt+Tab", {VK_RMENU, VK_TAB}, {VK_TAB}},
        {"Alt+Tab as injected input may name Alt", {VK_MENU, VK_TAB}, {VK_TAB}},
        {"Alt+Esc", {VK_LMENU, VK_ESCAPE}, {VK_ESCAPE}},
        {"Ctrl+Esc", {VK_LCONTROL, VK_ESCAPE}, {VK_ESCAPE}},
        {"right Ctrl+Esc", {VK_RCONTROL, VK_ESCAPE}, {VK_ESCAPE}},
        {"Ctrl+Shift+Esc", {VK_LCONTROL, VK_LSHIFT, VK_ESCAPE}, {VK_ESCAPE}},
        {"left Windows key", {VK_LWIN}, {VK_LWIN}},
        {"right Windows key", {VK_RWIN}, {VK_RWIN}},
        {"Win+R", {VK_LWIN, 'R'}, {VK_LWIN, 'R'}},
        {"Win+D", {VK_RWIN, 'D'}, {VK_RWIN, 'D'}},
        {"Win+Tab", {VK_LWIN, VK_TAB}, {VK_LWIN, VK_TAB}},
        {"Win+Shift+S", {VK_LWIN, VK_LSHIFT, 'S'}, {VK_LWIN, VK_LSHIFT, 'S'}},
        {"Applications key", {VK_APPS}, {VK_APPS}},
    };
    for (const ChordCase& c : cases) {
        ChordRule rule;
        ExpectChord(rule, c);
    }
}

TEST(ChordRule, LetsEverythingElseThrough) {
    const ChordCase cases[] = {
        {"letter", {'A'}, {}},
        {"digit", {'7'}, {}},
        {"punctuation", {VK_OEM_PERIOD}, {}},
        {"Shift+letter", {VK_LSHIFT, 'A'}, {}},
        {"Caps Lock", {VK_CAPITAL}, {}},
        {"Enter", {VK_RETURN}, {}},
        {"Esc", {VK_ESCAPE}, {}},
        {"Tab", {VK_TAB}, {}},
        {"Shift+Tab", {VK_LSHIFT, VK_TAB}, {}},
        {"Backspace", {VK_BACK}, {}},
        {"Delete", {VK_DELETE}, {}},
        {"arrows", {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN}, {}},
        {"Home and End", {VK_HOME, VK_END}, {}},
        {"a lone Alt", {VK_LMENU}, {}},
        {"Alt+letter mnemonic", {VK_LMENU, 'F'}, {}},
        {"Alt+F4", {VK_LMENU, VK_F4}, {}},
        {"Ctrl+letter", {VK_LCONTROL, 'C'}, {}},
        {"Ctrl+Tab", {VK_LCONTROL, VK_TAB}, {}},
        {"AltGr+letter", {VK_LCONTROL, VK_RMENU, 'Q'}, {}},
    };
    for (const ChordCase& c : cases) {
        ChordRule rule;
        ExpectChord(rule, c);
    }
}

struct Event {
    DWORD key;
    bool down;
    bool heldBack;
};

struct SequenceCase {
    const char* name;
    ChordRule rule;
    std::vector<Event> events;
};

TEST(ChordRule, AReleaseGoesWhereItsPressWentAndModifiersAreTrackedAcrossEvents) {
    const SequenceCase cases[] = {
        {"Alt let go before Tab: Tab's release is still held back",
         ChordRule(),
         {{VK_LMENU, true, false}, {VK_TAB, true, true}, {VK_LMENU, false, false}, {VK_TAB, false, true}}},
        {"Tab repeating while Alt is held",
         ChordRule(),
         {{VK_LMENU, true, false}, {VK_TAB, true, true}, {VK_TAB, true, true}, {VK_TAB, true, true},
          {VK_TAB, false, true}, {VK_LMENU, false, false}}},
        {"Ctrl pressed before Win is let go while Win is held: the system saw it pressed",
         ChordRule(),
         {{VK_LCONTROL, true, false}, {VK_LWIN, true, true}, {VK_LCONTROL, false, false}, {VK_LWIN, false, true}}},
        {"after Win is let go, letters pass again",
         ChordRule(),
         {{VK_LWIN, true, true}, {VK_LWIN, false, true}, {'R', true, false}, {'R', false, false}}},
        {"after Alt is let go, Tab passes again",
         ChordRule(),
         {{VK_LMENU, true, false}, {VK_LMENU, false, false}, {VK_TAB, true, false}, {VK_TAB, false, false}}},
        {"one Alt let go while the other is held",
         ChordRule(),
         {{VK_LMENU, true, false}, {VK_RMENU, true, false}, {VK_LMENU, false, false}, {VK_TAB, true, true}}},
        {"Alt already held when the guard came on", ChordRule(true, false, false), {{VK_TAB, true, true}}},
        {"Ctrl already held when the guard came on", ChordRule(false, true, false), {{VK_ESCAPE, true, true}}},
        {"a Windows key already held when the guard came on", ChordRule(false, false, true), {{'E', true, true}}},
        {"a key pressed before the guard came on is released to the system",
         ChordRule(),
         {{VK_TAB, false, false}, {VK_LWIN, false, false}}},
    };
    for (SequenceCase c : cases) {
        SCOPED_TRACE(c.name);
        for (const Event& event : c.events)
            EXPECT_EQ(c.rule.HoldsBack(event.key, event.down), event.heldBack) << Describe(event.key, event.down);
    }
}

}  // namespace
}  // namespace kestrune
