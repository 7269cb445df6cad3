// Which key events the keyboard guard keeps from the system, fed as a
// low-level hook sees them: each press and release in turn.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "lock/key_rule.h"

namespace kestrune {
namespace {

constexpr std::uint32_t kVkBack = 0x08;
constexpr std::uint32_t kVkEnter = 0x0D;
constexpr std::uint32_t kVkCapital = 0x14;
constexpr std::uint32_t kVkLeft = 0x25;
constexpr std::uint32_t kVkDown = 0x28;
constexpr std::uint32_t kVkF4 = 0x73;

struct ChordCase {
    const char* name;
    std::vector<std::uint32_t> keys;   // pressed in this order, released in the reverse
    std::set<std::uint32_t> heldBack;  // the keys whose press and release the system never sees
};

std::string Describe(std::uint32_t key, bool down) {
    return std::to_string(key) + (down ? " down" : " up");
}

// Presses the keys in order and releases them in reverse, with one of the
// program's windows in the foreground; checks each event.
void ExpectChord(const ChordCase& c) {
    SCOPED_TRACE(c.name);
    KeyRule rule;
    for (std::uint32_t key : c.keys)
        EXPECT_EQ(rule.HoldsBack(key, true, true), c.heldBack.count(key) == 1)
            << Describe(key, true);
    for (auto key = c.keys.rbegin(); key != c.keys.rend(); ++key)
        EXPECT_EQ(rule.HoldsBack(*key, false, true), c.heldBack.count(*key) == 1)
            << Describe(*key, false);
}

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

TEST(KeyRule, LetsEverythingElseThroughToTheProgramsOwnWindows) {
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
    bool ours;  // one of the program's windows is in the foreground
    bool heldBack;
};

struct SequenceCase {
    const char* name;
    std::vector<std::uint32_t> downAtStart;
    std::vector<Event> events;
};

constexpr bool kOurs = true;
constexpr bool kOther = false;

TEST(KeyRule, AReleaseFollowsTheFirstPressThatGotThroughAndNothingReachesAnotherProgram) {
    const SequenceCase cases[] = {
        {"hold Tab, press Alt, let go of Tab, then Alt: the system sees Tab go up",
         {},
         {{kVkTab, true, kOurs, false},
          {kVkLMenu, true, kOurs, false},
          {kVkTab, true, kOurs, true},
          {kVkTab, true, kOurs, true},
          {kVkTab, false, kOurs, false},
          {kVkLMenu, false, kOurs, false}}},
        {"hold Esc, press Ctrl, let go of Esc, then Ctrl",
         {},
         {{kVkEscape, true, kOurs, false},
          {kVkLControl, true, kOurs, false},
          {kVkEscape, true, kOurs, true},
          {kVkEscape, false, kOurs, false},
          {kVkLControl, false, kOurs, false}}},
        {"hold R, press Win, let go of R, then Win",
         {},
         {{'R', true, kOurs, false},
          {kVkLWin, true, kOurs, true},
          {'R', true, kOurs, true},
          {'R', false, kOurs, false},
          {kVkLWin, false, kOurs, true}}},
        {"Alt let go before Tab: Tab's release is still held back",
         {},
         {{kVkLMenu, true, kOurs, false},
          {kVkTab, true, kOurs, true},
          {kVkLMenu, false, kOurs, false},
          {kVkTab, false, kOurs, true}}},
        {"Tab repeating while Alt is held",
         {},
         {{kVkLMenu, true, kOurs, false},
          {kVkTab, true, kOurs, true},
          {kVkTab, true, kOurs, true},
          {kVkTab, false, kOurs, true},
          {kVkLMenu, false, kOurs, false}}},
        {"Ctrl pressed before Win, let go while Win is held: the system saw it pressed",
         {},
         {{kVkLControl, true, kOurs, false},
          {kVkLWin, true, kOurs, true},
          {kVkLControl, false, kOurs, false},
          {kVkLWin, false, kOurs, true}}},
        {"after Win is let go, letters pass again",
         {},
         {{kVkLWin, true, kOurs, true},
          {kVkLWin, false, kOurs, true},
          {'R', true, kOurs, false},
          {'R', false, kOurs, false}}},
        {"one Alt let go while the other is held",
         {},
         {{kVkLMenu, true, kOurs, false},
          {kVkRMenu, true, kOurs, false},
          {kVkLMenu, false, kOurs, false},
          {kVkTab, true, kOurs, true}}},
        {"Alt already down when the guard came on", {kVkLMenu}, {{kVkTab, true, kOurs, true}}},
        {"Ctrl already down when the guard came on",
         {kVkLControl},
         {{kVkEscape, true, kOurs, true}}},
        {"a Windows key already down when the guard came on",
         {kVkRWin},
         {{'E', true, kOurs, true}}},
        {"a key pressed before the guard came on goes up for the system",
         {},
         {{kVkTab, false, kOurs, false}, {kVkLWin, false, kOther, false}}},
        {"another program in the foreground gets no key at all",
         {},
         {{'A', true, kOther, true},
          {'A', false, kOther, true},
          {kVkEnter, true, kOther, true},
          {kVkEnter, false, kOther, true},
          {kVkLMenu, true, kOther, true},
          {kVkLMenu, false, kOther, true}}},
        {"a key pressed in the program, let go in another program: the release follows the press",
         {},
         {{'A', true, kOurs, false}, {'A', true, kOther, true}, {'A', false, kOther, false}}},
        {"a key pressed in another program and let go in the program: held back both ways",
         {},
         {{'A', true, kOther, true},
          {'A', true, kOurs, false},
          {'A', false, kOurs, false},
          {'B', true, kOther, true},
          {'B', false, kOurs, true}}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        KeyRule rule(c.downAtStart);
        for (const Event& event : c.events)
            EXPECT_EQ(rule.HoldsBack(event.key, event.down, event.ours), event.heldBack)
                << Describe(event.key, event.down) << (event.ours ? " in ours" : " in another");
    }
}

}  // namespace
}  // namespace kestrune
