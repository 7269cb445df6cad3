// Whether the keyboard layout lets a key break every grab, read from the
// bytes of the root window's _XKB_RULES_NAMES as setxkbmap writes them, and
// as a careless or hostile program might.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

#include "platform/x11/grab_breaking.h"

namespace kestrune {

namespace {

struct Names {
    std::string what;
    std::string bytes;
    bool on;
};

class RulesNames : public ::testing::TestWithParam<Names> {};

TEST_P(RulesNames, SayWhetherTheGrabBreakingKeysAreOn) {
    const Names& names = GetParam();
    EXPECT_EQ(GrabBreakingKeysOn(names.bytes), names.on) << names.what;
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    AsTheRootHasThem, RulesNames,
    ::testing::Values(
        Names{"setxkbmap's own", "evdev\0pc105\0us\0\0grab:break_actions\0"s, true},
        Names{"among other options",
              "evdev\0pc105\0us,de\0\0ctrl:nocaps,grab:break_actions,"
              "terminate:ctrl_alt_bksp\0"s,
              true},
        Names{"the last field without its NUL", "evdev\0pc105\0us\0\0grab:break_actions"s, true},
        Names{"with something after the fields", "evdev\0pc105\0us\0\0grab:break_actions\0x\0"s,
              true},
        Names{"no options", "evdev\0pc105\0us\0\0\0"s, false},
        Names{"other options only", "evdev\0pc105\0us\0\0ctrl:nocaps,grab:debug\0"s, false},
        Names{"a longer option that begins alike", "evdev\0pc105\0us\0\0grab:break_actions_not\0"s,
              false},
        Names{"a part of it", "evdev\0pc105\0us\0\0grab:break\0"s, false},
        Names{"the name in another field", "evdev\0pc105\0us\0grab:break_actions\0\0"s, false},
        Names{"the name in the layout field", "evdev\0pc105\0grab:break_actions\0\0"s, false},
        Names{"four fields", "evdev\0pc105\0us\0\0"s, false},
        Names{"one field", "grab:break_actions"s, false}, Names{"empty", ""s, false},
        Names{"garbage in the other fields", "\xff\xfe\0\x01\0\x80\0\0grab:break_actions\x00\xff"s,
              true},
        Names{"garbage in the options", "evdev\0pc105\0us\0\0\xffgrab:break_actions\xff\0"s, false},
        Names{"only NULs", "\0\0\0\0\0\0\0"s, false}),
    [](const ::testing::TestParamInfo<Names>& names) {
        std::string name;
        for (char c : names.param.what)
            if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        return name;
    });

// The owner reads the keys as they are labelled and the option as the
// desktop's keyboard settings name it, in no other system's words.
TEST(GrabBreakingNotice, NamesTheKeysAndTheOption) {
    const std::string_view notice = kGrabBreakingNotice;
    for (std::string_view named : {"Ctrl+Alt+Keypad /", "Ctrl+Alt+Keypad *", "grab:break_actions"})
        EXPECT_NE(notice.find(named), std::string_view::npos) << named;
    EXPECT_EQ(notice.find("Windows"), std::string_view::npos);
}

}  // namespace

}  // namespace kestrune
