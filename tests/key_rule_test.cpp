// Where the keyboard guard sends each key event, fed as a low-level hook
// sees them: each press and release in turn.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "lock/key_rule.h"

namespace kestrune {
namespace {

// Windows virtual-key codes, as a low-level keyboard hook reports them.
constexpr std::uint32_t kVkBack = 0x08;
constexpr std::uint32_t kVkEnter = 0x0D;
constexpr std::uint32_t kVkCapital = 0x14;
constexpr std::uint32_t kVkLeft = 0x25;
constexpr std::uint32_t kVkDown = 0x28;
constexpr std::uint32_t kVkF4 = 0x73;

struct ChordCase {
    const char* name;
    std::vector<std::uint32_t> keys;   // pressed in this order, released in the reverse
    std::set<std::uint32_t> heldBack;  // the keys whose press and release no one gets
};

std::string Describe(std::uint32_t key, bool down) {
    return std::to_string(key) + (down ? " down" : " up");
}

// A key is routed Nowhere if the chord holds it back and Ours otherwise. No chord case expects
// System.
KeyRoute Expected(const ChordCase& c, std::uint32_t key) {
    return c.heldBack.count(key) == 1 ? KeyRoute::Nowhere : KeyRoute::Ours;
}

// Presses the keys in order and releases them in reverse; checks each
// event. The system never sees any of them.
void ExpectChord(const ChordCase& c) {
    SCOPED_TRACE(c.name);
    // A new rule for each chord, so no key is taken as down from an earlier case.
    KeyRule rule;
    for (std::uint32_t key : c.keys)
        EXPECT_EQ(rule.Route(key, true), Expected(c, key)) << Describe(key, true);
    // The reverse order checks that each release goes where its own press went.
    for (auto key = c.keys.rbegin(); key != c.keys.rend(); ++key)
        EXPECT_EQ(rule.Route(*key, false), Expected(c, *key)) << Describe(*key, false);
}

// Alt+Tab, Alt+Esc and Ctrl+Esc hold back only the Tab or Esc, so the Alt, Ctrl and Shift presses
// still reach the program. A Windows key is held back together with every key pressed with it, and
// so is the Applications key. The generic Alt code counts like left or right Alt.
TEST(KeyRule, HoldsBackTheTaskSwitchingChords) {
    const ChordCase cases[] = {
        {"Alt+Tab", {kVkLMenu, kVkTab}, {kVkTab}},
        {"Alt+Shift+Tab", {kVkLMenu, kVkLShift, kVkTab}, {kVkTab}},
        {"right Alt+Tab", {kVkRMenu, kVkTab}, {kVkTab}},
        {"Alt+Tab as injected input may name Alt", {kVkMenu, kVkTab}, {kVkTab}},
        {"Alt+Esc", {kVkLMenu, kVkEscape}, {kVkEscape}},
        {"Ctrl+Esc", {kVkLControl, kVkEscape}, {kVkEscape}},
        {"right Ctrl+Esc", {kVkRControl, kVkEscape}, {kVkEscape}},
        {"Ctrl+Shift+Esc", {kVkLControl, kVkLShift, kVkEscape}, {kVkEscape}},
        {"left Windows key", {kVkLWin}, {kVkLWin}},
        {"right Windows key", {kVkRWin}, {kVkRWin}},
        {"Win+R", {kVkLWin, 'R'}, {kVkLWin, 'R'}},
        {"Win+D", {kVkRWin, 'D'}, {kVkRWin, 'D'}},
        {"Win+Tab", {kVkLWin, kVkTab}, {kVkLWin, kVkTab}},
        {"Win+Shift+S", {kVkLWin, kVkLShift, 'S'}, {kVkLWin, kVkLShift, 'S'}},
        {"Applications key", {kVkApps}, {kVkApps}},
    };
    for (const ChordCase& c : cases) ExpectChord(c);
}

// Every chord that does not switch tasks goes to the program. This includes a lone Alt, Alt+F4,
// Ctrl+Tab and AltGr, which arrives as left Ctrl plus right Alt.
TEST(KeyRule, HandsEverythingElseToTheProgramsOwnWindow) {
    const ChordCase cases[] = {
        {"letter", {'A'}, {}},
        {"digit", {'7'}, {}},
        {"Shift+letter", {kVkLShift, 'A'}, {}},
        {"Caps Lock", {kVkCapital}, {}},
        {"Enter", {kVkEnter}, {}},
        {"Esc", {kVkEscape}, {}},
        {"Tab", {kVkTab}, {}},
        {"Shift+Tab", {kVkLShift, kVkTab}, {}},
        {"Backspace", {kVkBack}, {}},
        {"arrows", {kVkLeft, kVkDown}, {}},
        {"a lone Alt", {kVkLMenu}, {}},
        {"Alt+letter mnemonic", {kVkLMenu, 'F'}, {}},
        {"Alt+F4", {kVkLMenu, kVkF4}, {}},
        {"Ctrl+letter", {kVkLControl, 'C'}, {}},
        {"Ctrl+Tab", {kVkLControl, kVkTab}, {}},
        {"AltGr+letter", {kVkLControl, kVkRMenu, 'Q'}, {}},
    };
    for (const ChordCase& c : cases) ExpectChord(c);
}

struct Event {
    std::uint32_t key;
    bool down;
    KeyRoute route;
};

struct SequenceCase {
    const char* name;
    // Keys the rule is told are down when it is built.
    std::vector<std::uint32_t> downAtStart;
    std::vector<Event> events;
};

constexpr KeyRoute kNowhere = KeyRoute::Nowhere;
constexpr KeyRoute kOurs = KeyRoute::Ours;
constexpr KeyRoute kSystem = KeyRoute::System;

// A release follows its press, not the modifiers held now. Tab pressed alone and let go under Alt
// reaches the program, while Tab pressed under Alt stays held back after Alt is let go. A key down
// at construction goes up to System. A repeat of that key goes to the program, and so does the
// release after the repeat. A release whose press was never seen goes Nowhere. Alt still counts
// while either Alt key is down.
TEST(KeyRule, AReleaseGoesWhereItsPressWentAndNoPressReachesTheSystem) {
    const SequenceCase cases[] = {
        {"hold Tab, press Alt, let go of Tab, then Alt: the program gets Tab up",
         {},
         {{kVkTab, true, kOurs},
          {kVkLMenu, true, kOurs},
          {kVkTab, true, kNowhere},
          {kVkTab, true, kNowhere},
          {kVkTab, false, kOurs},
          {kVkLMenu, false, kOurs}}},
        {"hold Esc, press Ctrl, let go of Esc, then Ctrl",
         {},
         {{kVkEscape, true, kOurs},
          {kVkLControl, true, kOurs},
          {kVkEscape, true, kNowhere},
          {kVkEscape, false, kOurs},
          {kVkLControl, false, kOurs}}},
        {"hold R, press Win, let go of R, then Win",
         {},
         {{'R', true, kOurs},
          {kVkLWin, true, kNowhere},
          {'R', true, kNowhere},
          {'R', false, kOurs},
          {kVkLWin, false, kNowhere}}},
        {"Alt let go before Tab: Tab's release is still held back",
         {},
         {{kVkLMenu, true, kOurs},
          {kVkTab, true, kNowhere},
          {kVkLMenu, false, kOurs},
          {kVkTab, false, kNowhere}}},
        {"Tab repeating while Alt is held",
         {},
         {{kVkLMenu, true, kOurs},
          {kVkTab, true, kNowhere},
          {kVkTab, true, kNowhere},
          {kVkTab, false, kNowhere},
          {kVkLMenu, false, kOurs}}},
        {"Ctrl pressed before Win, let go while Win is held: the program got it pressed",
         {},
         {{kVkLControl, true, kOurs},
          {kVkLWin, true, kNowhere},
          {kVkLControl, false, kOurs},
          {kVkLWin, false, kNowhere}}},
        {"after Win is let go, letters go to the program again",
         {},
         {{kVkLWin, true, kNowhere},
          {kVkLWin, false, kNowhere},
          {'R', true, kOurs},
          {'R', false, kOurs}}},
        {"one Alt let go while the other is held",
         {},
         {{kVkLMenu, true, kOurs},
          {kVkRMenu, true, kOurs},
          {kVkLMenu, false, kOurs},
          {kVkTab, true, kNowhere}}},
        {"Alt already down when the guard came on", {kVkLMenu}, {{kVkTab, true, kNowhere}}},
        {"Ctrl already down when the guard came on", {kVkLControl}, {{kVkEscape, true, kNowhere}}},
        {"a Windows key already down when the guard came on", {kVkRWin}, {{'E', true, kNowhere}}},
        {"a key pressed before the guard came on goes up for the system, its repeats to the "
         "program",
         {kVkTab, 'A'},
         {{kVkTab, false, kSystem},
          {'A', true, kOurs},
          {'A', false, kSystem},
          {'A', true, kOurs},
          {'A', false, kOurs}}},
        {"a release whose press no one saw goes nowhere",
         {},
         {{kVkEnter, false, kNowhere}, {kVkLWin, false, kNowhere}}},
        {"typing with Shift and Enter: every press and release goes to the program",
         {},
         {{kVkLShift, true, kOurs},
          {'A', true, kOurs},
          {'A', false, kOurs},
          {kVkLShift, false, kOurs},
          {kVkEnter, true, kOurs},
          {kVkEnter, false, kOurs}}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The keys given at construction count as held, so they arm the Alt, Ctrl and Windows
        // chords just as seen presses would.
        KeyRule rule(c.downAtStart);
        for (const Event& event : c.events)
            EXPECT_EQ(rule.Route(event.key, event.down), event.route)
                << Describe(event.key, event.down);
    }
}

// What the system has down, as the guard compares it with the system's own
// state after a hook may have been gone: a key taken as down goes up for the
// system, one taken as up was let go where no one saw.
TEST(KeyRule, TheSystemsStateTakenOverDecidesTheReleaseAndTheChords) {
    // Here Ctrl's press goes to the program. Alt is then taken over as down without any press
    // being seen, so Tab is held back and Alt's release goes to System. Taking Ctrl over as up
    // makes Ctrl+Esc reach the program, and sends the later Ctrl release Nowhere.
    KeyRule rule;
    EXPECT_EQ(rule.Route(kVkLControl, true), kOurs);
    rule.TakeSystemState(kVkLMenu, true);
    EXPECT_TRUE(rule.SystemHasDown(kVkLMenu));
    EXPECT_TRUE(rule.SystemHasDown(kVkMenu)) << "the generic code names the left key";
    EXPECT_EQ(rule.Route(kVkTab, true), kNowhere) << "Alt counts as held";
    EXPECT_EQ(rule.Route(kVkLMenu, false), kSystem);
    rule.TakeSystemState(kVkLControl, false);
    EXPECT_EQ(rule.Route(kVkEscape, true), kOurs) << "Ctrl counts as let go";
    EXPECT_EQ(rule.Route(kVkLControl, false), kNowhere);
}

}  // namespace
}  // namespace kestrune
