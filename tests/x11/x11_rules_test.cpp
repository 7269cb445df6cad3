// The Linux face's rules apart from the X calls: the key grab a hotkey chord
// becomes and the key events that match it, the screen's DPI from the X
// resources, and the part of each monitor windows may use.
#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "lock/key_chord.h"
#include "platform/x11/x11_rules.h"

namespace kestrune {

// Googletest finds this printer by argument-dependent lookup in Rect's namespace, so it sits in
// kestrune rather than in the unnamed namespace. A failed EXPECT_EQ on WorkAreaOn then prints a
// rectangle as "(left,top)-(right,bottom)".
void PrintTo(const Rect& r, std::ostream* out) {
    *out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

namespace {

// The Windows key among a hotkey's modifiers (MOD_WIN).
constexpr std::uint32_t kModWindows = 0x0008;

// Bits of a key event's state above the modifiers: the pointer buttons 1 to
// 5, and the keyboard group, which a core key event carries in bits 13 and 14
// while a second keyboard layout is on.
constexpr std::uint16_t kXButton1Mask = 0x100;
constexpr std::uint16_t kXButton3Mask = 0x400;
// The five button bits together, so one case can cover every button held at once.
constexpr std::uint16_t kXAllButtonsMask = 0x1F00;
constexpr std::uint16_t kXSecondGroup = 0x2000;

// Formats a value as upper-case hex for trace messages. "0x" plus at most eight digits and the
// terminator fit the 16 bytes.
std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

// Compares lock variants as a set, so their order does not matter. A duplicate would shrink the
// set to fewer than four members and fail the comparison with the four expected values.
std::set<std::uint16_t> AsSet(const std::array<std::uint16_t, 4>& variants) {
    return {variants.begin(), variants.end()};
}

// Keysym values as X11's keysymdef.h names them: XK_a to XK_z, XK_0 to XK_9,
// XK_F1 to XK_F12.
TEST(X11Keysym, EveryLetterDigitAndFunctionKeyHasItsKeysym) {
    struct Case {
        std::uint32_t virtualKey;
        std::uint32_t keysym;
    };
    // Upper-case letter codes give the lower-case keysyms XK_a to XK_z, and digit codes keep their
    // own value. The twelve codes from 0x70 to 0x7B give F1 to F12 in order.
    const Case cases[] = {
        {'A', 0x61},    {'B', 0x62},    {'C', 0x63},    {'D', 0x64},    {'E', 0x65},
        {'F', 0x66},    {'G', 0x67},    {'H', 0x68},    {'I', 0x69},    {'J', 0x6A},
        {'K', 0x6B},    {'L', 0x6C},    {'M', 0x6D},    {'N', 0x6E},    {'O', 0x6F},
        {'P', 0x70},    {'Q', 0x71},    {'R', 0x72},    {'S', 0x73},    {'T', 0x74},
        {'U', 0x75},    {'V', 0x76},    {'W', 0x77},    {'X', 0x78},    {'Y', 0x79},
        {'Z', 0x7A},    {'0', 0x30},    {'1', 0x31},    {'2', 0x32},    {'3', 0x33},
        {'4', 0x34},    {'5', 0x35},    {'6', 0x36},    {'7', 0x37},    {'8', 0x38},
        {'9', 0x39},    {0x70, 0xFFBE}, {0x71, 0xFFBF}, {0x72, 0xFFC0}, {0x73, 0xFFC1},
        {0x74, 0xFFC2}, {0x75, 0xFFC3}, {0x76, 0xFFC4}, {0x77, 0xFFC5}, {0x78, 0xFFC6},
        {0x79, 0xFFC7}, {0x7A, 0xFFC8}, {0x7B, 0xFFC9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("virtual key " + Hex(c.virtualKey));
        EXPECT_EQ(KeysymOfVirtualKey(c.virtualKey), c.keysym);
    }
}

TEST(X11Keysym, KeysJustOutsideTheOfferedOnesHaveNone) {
    struct Case {
        const char* what;
        std::uint32_t virtualKey;
    };
    // Each value sits just past an accepted range or is a key the hotkey never offers. Zero is the
    // answer for any key with no keysym.
    const Case cases[] = {
        {"no key", 0},
        {"just below the digits", 0x2F},
        {"just above the digits", 0x3A},
        {"just below the letters", 0x40},
        {"just above the letters (left Windows key)", 0x5B},
        {"numeric keypad 1, where a lower-case a would be", 0x61},
        {"numeric keypad divide, just below F1", 0x6F},
        {"F13, just above F12", 0x7C},
        {"F24", 0x87},
        {"space", 0x20},
        {"Enter", 0x0D},
        {"a letter's code with high bits set", 0x10000 + 'A'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(KeysymOfVirtualKey(c.virtualKey), 0u);
    }
}

TEST(X11Modifiers, EachHotkeyModifierAndEveryCombinationOfThem) {
    struct Case {
        std::uint32_t hotkey;
        std::uint16_t x;
    };
    // All sixteen subsets of the four hotkey modifiers. Each hotkey bit maps to its own X mask
    // independently, so a combination is the OR of its parts.
    const Case cases[] = {
        {0, 0},
        {kModAlt, kXMod1Mask},
        {kModControl, kXControlMask},
        {kModShift, kXShiftMask},
        {kModWindows, kXMod4Mask},
        {kModAlt | kModControl, kXMod1Mask | kXControlMask},
        {kModAlt | kModShift, kXMod1Mask | kXShiftMask},
        {kModAlt | kModWindows, kXMod1Mask | kXMod4Mask},
        {kModControl | kModShift, kXControlMask | kXShiftMask},
        {kModControl | kModWindows, kXControlMask | kXMod4Mask},
        {kModShift | kModWindows, kXShiftMask | kXMod4Mask},
        {kModAlt | kModControl | kModShift, kXMod1Mask | kXControlMask | kXShiftMask},
        {kModAlt | kModControl | kModWindows, kXMod1Mask | kXControlMask | kXMod4Mask},
        {kModAlt | kModShift | kModWindows, kXMod1Mask | kXShiftMask | kXMod4Mask},
        {kModControl | kModShift | kModWindows, kXControlMask | kXShiftMask | kXMod4Mask},
        {kModAlt | kModControl | kModShift | kModWindows,
         kXMod1Mask | kXControlMask | kXShiftMask | kXMod4Mask},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("hotkey modifiers " + Hex(c.hotkey));
        EXPECT_EQ(XModifiersOf(c.hotkey), c.x);
    }
}

// The chords a hotkey may be, as X modifiers.
const std::uint16_t kChords[] = {
    0,
    kXShiftMask,
    kXControlMask | kXMod1Mask,
    kXMod4Mask | kXShiftMask,
    kXControlMask | kXMod1Mask | kXShiftMask,
    kXControlMask | kXMod1Mask | kXShiftMask | kXMod4Mask,
};

TEST(X11LockVariants, FourDistinctGrabsOneForEachStateOfCapsLockAndNumLock) {
    for (std::uint16_t chord : kChords) {
        SCOPED_TRACE("chord " + Hex(chord));
        // The chord with each of the four on/off states of CapsLock (Lock) and NumLock (Mod2). A
        // grab made for each of them fires whatever locks are on when the key is pressed.
        const std::set<std::uint16_t> expected = {
            chord,
            static_cast<std::uint16_t>(chord | kXLockMask),
            static_cast<std::uint16_t>(chord | kXMod2Mask),
            static_cast<std::uint16_t>(chord | kXLockMask | kXMod2Mask),
        };
        const std::array<std::uint16_t, 4> variants = WithLockVariants(chord);
        EXPECT_EQ(AsSet(variants), expected);
        // WithoutLocks must undo each variant, so a key event's state reduces back to the chord
        // its grab was made for.
        for (std::uint16_t variant : variants)
            EXPECT_EQ(WithoutLocks(variant), chord) << "variant " << Hex(variant);
    }
}

TEST(X11LockVariants, AChordGivenWithLocksOnGivesTheSameGrabs) {
    const std::uint16_t locks[] = {kXLockMask, kXMod2Mask, kXLockMask | kXMod2Mask};
    for (std::uint16_t chord : kChords) {
        for (std::uint16_t lock : locks) {
            SCOPED_TRACE("chord " + Hex(chord) + " with " + Hex(lock));
            // Lock bits already present in the chord are ignored: the same four grabs result, not
            // ones with a lock forced on.
            EXPECT_EQ(AsSet(WithLockVariants(static_cast<std::uint16_t>(chord | lock))),
                      AsSet(WithLockVariants(chord)));
        }
    }
}

TEST(X11WithoutLocks, DropsTheLocksAndThePointerButtonsAndKeepsTheChord) {
    struct Case {
        const char* what;
        std::uint16_t state;
        std::uint16_t chord;
    };
    // Only Shift, Control, Alt and Super survive. Locks, the pointer button bits and the keyboard
    // group bits are all dropped, alone or mixed with modifiers.
    const Case cases[] = {
        {"nothing", 0, 0},
        {"CapsLock", kXLockMask, 0},
        {"NumLock", kXMod2Mask, 0},
        {"both locks", kXLockMask | kXMod2Mask, 0},
        {"left button held", kXButton1Mask, 0},
        {"right button held", kXButton3Mask, 0},
        {"all five buttons held", kXAllButtonsMask, 0},
        {"Shift", kXShiftMask, kXShiftMask},
        {"Control", kXControlMask, kXControlMask},
        {"Alt", kXMod1Mask, kXMod1Mask},
        {"Super", kXMod4Mask, kXMod4Mask},
        {"Shift+Control+Alt+Super", kXShiftMask | kXControlMask | kXMod1Mask | kXMod4Mask,
         kXShiftMask | kXControlMask | kXMod1Mask | kXMod4Mask},
        {"Shift with the left button", kXShiftMask | kXButton1Mask, kXShiftMask},
        {"Control+Alt with both locks", kXControlMask | kXMod1Mask | kXLockMask | kXMod2Mask,
         kXControlMask | kXMod1Mask},
        {"Super with CapsLock and all buttons", kXMod4Mask | kXLockMask | kXAllButtonsMask,
         kXMod4Mask},
        {"Control+Alt with a second keyboard layout on", kXControlMask | kXMod1Mask | kXSecondGroup,
         kXControlMask | kXMod1Mask},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WithoutLocks(c.state), c.chord);
    }
}

// What the grab of a hotkey sees: the key event's state, with whatever locks
// and buttons were on, reduced as the grab was made, matches the chord.
TEST(X11WithoutLocks, EveryKeyEventOfAGrabMatchesTheChordItWasMadeFor) {
    // Event-state bits a real key event may carry besides the locks: one button, all buttons, or
    // the second layout's group.
    const std::uint16_t extras[] = {0, kXButton1Mask, kXAllButtonsMask, kXSecondGroup};
    for (std::uint32_t hotkey : {kModControl | kModAlt | kModShift, kModWindows | kModShift,
                                 kModAlt | kModControl | kModShift | kModWindows}) {
        // The chord as a grab would record it, for comparing against each event's reduced state.
        const std::uint16_t chord = WithoutLocks(XModifiersOf(hotkey));
        for (std::uint16_t variant : WithLockVariants(XModifiersOf(hotkey))) {
            for (std::uint16_t extra : extras) {
                const auto state = static_cast<std::uint16_t>(variant | extra);
                SCOPED_TRACE("hotkey " + Hex(hotkey) + ", event state " + Hex(state));
                EXPECT_EQ(WithoutLocks(state), chord);
                // Every hotkey in the list includes Shift. Removing it must give a different
                // chord, so the match is not so loose that any state passes.
                EXPECT_NE(WithoutLocks(static_cast<std::uint16_t>(state ^ kXShiftMask)), chord)
                    << "a chord with Shift flipped is another chord";
            }
        }
    }
}

TEST(X11Dpi, FromTheXftDpiResource) {
    struct Case {
        const char* what;
        std::string resources;
        int dpi;
    };
    // 96 is the answer whenever no usable Xft.dpi line is found. Only a line whose resource name
    // is exactly "Xft.dpi" counts, and a later such line overrides an earlier one.
    const Case cases[] = {
        {"no resources", "", 96},
        {"as xrdb writes them, among others",
         "Xcursor.size:\t24\nXcursor.theme:\tAdwaita\nXft.antialias:\t1\nXft.dpi:\t144\n"
         "Xft.hinting:\t1\nXft.hintstyle:\thintslight\nXft.rgba:\trgb\n",
         144},
        {"the last line, without a newline", "Xft.antialias:\t1\nXft.dpi:\t192", 192},
        {"the first line", "Xft.dpi:\t120\nXft.rgba:\trgb\n", 120},
        {"with a space", "Xft.dpi: 144\n", 144},
        {"with nothing between", "Xft.dpi:144\n", 144},
        {"with a plus sign", "Xft.dpi:\t+144\n", 144},
        {"with blanks after the value", "Xft.dpi:\t144 \t\n", 144},
        {"a low one", "Xft.dpi:\t72\n", 72},
        {"three times the usual", "Xft.dpi:\t288\n", 288},
        {"fractional, rounded down", "Xft.dpi:\t120.4\n", 120},
        {"fractional, rounded up", "Xft.dpi:\t143.6\n", 144},
        {"fractional, a half", "Xft.dpi:\t96.5\n", 97},
        {"missing among others", "Xcursor.size:\t24\nXft.antialias:\t1\nXft.rgba:\trgb\n", 96},
        {"a later line overrides an earlier one", "Xft.dpi:\t120\nXft.rgba:\trgb\nXft.dpi:\t144\n",
         144},
        {"another resource whose name begins the same", "Xft.dpix: 200\n", 96},
        {"another resource before the real one", "Xft.dpix: 200\nXft.dpi:\t120\n", 120},
        {"another resource after the real one", "Xft.dpi:\t120\nXft.dpix: 200\n", 120},
        {"a program's own resource", "Emacs.Xft.dpi:\t200\n", 96},
        {"a comment", "! Xft.dpi:\t200\n", 96},
        {"no value", "Xft.dpi:\n", 96},
        {"words", "Xft.dpi:\thigh\n", 96},
        {"a number with words after it", "Xft.dpi:\t144dpi\n", 96},
        {"two numbers", "Xft.dpi:\t144 96\n", 96},
        {"negative", "Xft.dpi:\t-144\n", 96},
        {"zero", "Xft.dpi:\t0\n", 96},
        {"absurdly large", "Xft.dpi:\t100000\n", 96},
        {"not a number", "Xft.dpi:\tnan\n", 96},
        {"infinite", "Xft.dpi:\tinf\n", 96},
        {"a line of bytes that are no text after a good one",
         "Xft.dpi:\t144\nXft.rgba:\t\x01\x02\xff\n", 144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DpiFromResources(c.resources), c.dpi);
    }
}

// Qt sets the C library's locale from the session's (setlocale(LC_ALL, ""))
// before the program reads the resources; in a locale that writes a decimal
// comma the resources still write a point.
TEST(X11Dpi, AFractionalValueReadsTheSameInALocaleWithADecimalComma) {
    // Copied into a std::string because the pointer setlocale returns may be overwritten by the
    // next setlocale call.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    bool found = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8",
                             "ru_RU.UTF-8", "nl_NL.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8"}) {
        // The first installed locale whose decimal point is a comma is kept. One that loads but
        // still writes a point is passed over.
        if (std::setlocale(LC_NUMERIC, name) &&
            std::string(std::localeconv()->decimal_point) == ",") {
            found = true;
            break;
        }
    }
    if (!found) {
        std::setlocale(LC_NUMERIC, before.c_str());
        // The locale is restored before skipping, since GTEST_SKIP returns from the test at once.
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    const int fractional = DpiFromResources("Xft.dpi:\t143.6\n");
    const int whole = DpiFromResources("Xft.dpi:\t120\n");
    // Both readings are taken under the comma locale. It is restored before any expectation is
    // checked, so later tests run under the locale they started with.
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(fractional, 144);
    EXPECT_EQ(whole, 120);
}

struct WorkAreaCase {
    const char* what;
    Rect monitor;
    std::optional<Rect> desktopWorkArea;
    // Expected result for the case's monitor and desktop work area.
    Rect usable;
};

TEST(X11WorkArea, ThePartOfTheDesktopsWorkAreaOnTheMonitor) {
    // The usable part is the work area clipped to the monitor. The whole monitor is used instead
    // when there is no work area, when the two do not overlap (touching at an edge counts as no
    // overlap, right being exclusive), or when too little is left.
    const WorkAreaCase cases[] = {
        {"no work area", {0, 0, 1920, 1080}, std::nullopt, {0, 0, 1920, 1080}},
        {"a work area of the whole monitor",
         {0, 0, 1920, 1080},
         Rect{0, 0, 1920, 1080},
         {0, 0, 1920, 1080}},
        {"a panel at the top", {0, 0, 1920, 1080}, Rect{0, 27, 1920, 1080}, {0, 27, 1920, 1080}},
        {"a dock at the left and a panel at the bottom",
         {0, 0, 1920, 1080},
         Rect{64, 0, 1920, 1040},
         {64, 0, 1920, 1040}},
        {"two side by side under one bottom panel: the left one",
         {0, 0, 1920, 1080},
         Rect{0, 0, 3840, 1040},
         {0, 0, 1920, 1040}},
        {"two side by side under one bottom panel: the right one",
         {1920, 0, 3840, 1080},
         Rect{0, 0, 3840, 1040},
         {1920, 0, 3840, 1040}},
        {"a shorter monitor beside, above the other's panel",
         {1920, 0, 3200, 1024},
         Rect{0, 0, 3200, 1040},
         {1920, 0, 3200, 1024}},
        {"a work area that misses the monitor",
         {1920, 0, 3200, 1024},
         Rect{0, 0, 1000, 1000},
         {1920, 0, 3200, 1024}},
        {"a work area that ends where the monitor begins",
         {1920, 0, 3200, 1024},
         Rect{0, 0, 1920, 1040},
         {1920, 0, 3200, 1024}},
        {"a work area below the monitor",
         {0, 0, 1920, 1080},
         Rect{0, 1080, 1920, 2160},
         {0, 0, 1920, 1080}},
        {"an empty work area", {0, 0, 1920, 1080}, Rect{0, 0, 0, 0}, {0, 0, 1920, 1080}},
        {"10x10 in a corner, as another program may set it",
         {0, 0, 1280, 1024},
         Rect{1270, 1014, 1280, 1024},
         {0, 0, 1280, 1024}},
        {"half the monitor's width left",
         {0, 0, 1920, 1080},
         Rect{960, 0, 1920, 1080},
         {960, 0, 1920, 1080}},
        {"less than half its height left",
         {0, 0, 1920, 1080},
         Rect{0, 0, 1920, 539},
         {0, 0, 1920, 1080}},
        {"left of the origin, a panel at the top",
         {-1920, 0, 0, 1080},
         Rect{-1920, 30, 1920, 1080},
         {-1920, 30, 0, 1080}},
        {"above and left of the origin, a panel at its bottom",
         {-1280, -1024, 0, 0},
         Rect{-1280, -1024, 1920, -40},
         {-1280, -1024, 0, -40}},
        {"left of the origin, missed by the work area",
         {-1280, 0, 0, 1024},
         Rect{0, 0, 1920, 1040},
         {-1280, 0, 0, 1024}},
    };
    for (const WorkAreaCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WorkAreaOn(c.monitor, c.desktopWorkArea), c.usable);
    }
}

// The devices a trap grabs beside the core pointer: those that report
// touches, and only the physical ones (a master's grab is the core grab).
TEST(X11TouchDevices, EveryPhysicalDeviceThatReportsTouchesAndNoOther) {
    // Use values as these cases number them. An entry gives an id, a use and whether it reports
    // touches, as the case names describe.
    constexpr std::uint16_t kMasterPointer = 1, kMasterKeyboard = 2, kSlavePointer = 3,
                            kSlaveKeyboard = 4, kFloatingSlave = 5;
    struct Case {
        const char* what;
        std::vector<InputDeviceFacts> devices;
        std::vector<std::uint16_t> grabbed;
    };
    // The ids expected, in list order. Pointer and keyboard slaves and floating slaves are kept
    // when they report touches. Masters and uses outside these five numbers are never kept.
    const Case cases[] = {
        {"no devices", {}, {}},
        {"a desk with a mouse and a keyboard",
         {{2, kMasterPointer, false},
          {3, kMasterKeyboard, false},
          {6, kSlavePointer, false},
          {7, kSlaveKeyboard, false}},
         {}},
        {"a touch screen beside the mouse",
         {{2, kMasterPointer, true}, {6, kSlavePointer, false}, {9, kSlavePointer, true}},
         {9}},
        {"a touch screen floating, detached from any master", {{11, kFloatingSlave, true}}, {11}},
        {"a keyboard with a touch pad on it, and a second screen",
         {{12, kSlaveKeyboard, true}, {13, kSlavePointer, true}},
         {12, 13}},
        {"a master that reports touches is not grabbed on its own",
         {{2, kMasterPointer, true}, {3, kMasterKeyboard, true}},
         {}},
        {"an unknown use", {{20, 9, true}, {0, 0, true}}, {}},
    };
    // Each case's name is streamed into its failure message in place of SCOPED_TRACE.
    for (const Case& c : cases) EXPECT_EQ(TouchDevicesToGrab(c.devices), c.grabbed) << c.what;
}

// The masters a trap takes from another program: every master pair but the
// one the core grabs hold, whichever ids the server gave them.
TEST(X11OtherMasters, EveryMasterButTheCorePair) {
    constexpr std::uint16_t kMasterPointer = 1, kMasterKeyboard = 2, kSlavePointer = 3,
                            kSlaveKeyboard = 4, kFloatingSlave = 5;
    // In these lists the fourth value of a master is the id of the other master of its pair, and
    // that of a slave is its master. The floating slave has 0.
    const std::vector<InputDeviceFacts> desk = {{2, kMasterPointer, false, 3},
                                                {3, kMasterKeyboard, false, 2},
                                                {6, kSlavePointer, false, 2},
                                                {7, kSlaveKeyboard, false, 3}};
    std::vector<InputDeviceFacts> added = desk;
    // A second master pair, 12 and 13, with pointer slave 8 moved onto it.
    added.insert(added.end(), {{12, kMasterPointer, false, 13},
                               {13, kMasterKeyboard, false, 12},
                               {8, kSlavePointer, false, 12},
                               {9, kFloatingSlave, false, 0}});
    // Compares only ids, so the order and membership of the result are checked without comparing
    // every field.
    const auto ids = [](const std::vector<InputDeviceFacts>& devices) {
        std::vector<std::uint16_t> found;
        found.reserve(devices.size());
        for (const InputDeviceFacts& device : devices) found.push_back(device.id);
        return found;
    };
    struct Case {
        const char* what;
        std::vector<InputDeviceFacts> devices;
        std::uint16_t corePointer;
        std::vector<std::uint16_t> others;
    };
    // The core pointer's id picks out its own pair, whichever ids it holds. Every other master is
    // returned in list order, and slaves never are.
    const Case cases[] = {
        {"no devices", {}, 2, {}},
        {"one master pair", desk, 2, {}},
        {"a pair added, with a device moved onto it", added, 2, {12, 13}},
        {"the core pair is the added one", added, 12, {2, 3}},
        {"a core pointer that is not listed: every master", desk, 40, {2, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(OtherMasters(c.devices, c.corePointer)), c.others) << c.what;
}

// The forms never grow past the monitor, whatever DPI the desktop sets:
// the main window (6045 x 1155 twips, 2 pixels of frame) at Xft.dpi 480 is
// 2019 pixels wide, more than a 1280-pixel monitor holds.
TEST(X11DpiThatFits, TheDesktopsDpiUnlessTheFormWouldNotFit) {
    struct Case {
        const char* what;
        int dpi;
        Rect monitor;
        int fitting;
    };
    const Case cases[] = {
        {"96 on 1280x1024: as set", 96, {0, 0, 1280, 1024}, 96},
        {"480 on 1280x1024: as wide as fits", 480, {0, 0, 1280, 1024}, 304},
        {"480 on 3840x2160: as set", 480, {0, 0, 3840, 2160}, 480},
        {"a monitor at negative coordinates counts by its size", 480, {-1280, -1024, 0, 0}, 304},
        {"too short, not too narrow", 192, {0, 0, 2000, 100}, 120},
        {"a monitor too small for anything: the lowest", 96, {0, 0, 10, 10}, 48},
    };
    for (const Case& c : cases) {
        // The main window's twips and frame from the comment above. The function gives the DPI to
        // lay it out at on this monitor.
        const int fitting = DpiThatFits(c.dpi, 6045, 1155, 2, c.monitor);
        EXPECT_EQ(fitting, c.fitting) << c.what;
        // What a person sees: the window fits, and one DPI more would not.
        const auto fitsAt = [&c](int dpi) {
            // Twips to pixels at 1440 per inch, plus 4 for the 2-pixel frame on both sides. At 304
            // DPI, 6045 twips give 1276 + 4 = 1280 pixels, which fills a 1280-wide monitor
            // exactly; at 305 they give 1284.
            const auto pixels = [dpi](int twips) {
                return static_cast<int>(std::lround(twips * dpi / 1440.0)) + 4;
            };
            // Both sides must fit. In the short case at 120 DPI, 1155 twips give 96 + 4 = 100
            // pixels, just the monitor's 100, and at 121 they give 101.
            return pixels(6045) <= c.monitor.Width() && pixels(1155) <= c.monitor.Height();
        };
        // 48 is the floor the function never goes below, so at the floor the window need not fit,
        // as on the 10 by 10 monitor.
        if (fitting > 48) {
            EXPECT_TRUE(fitsAt(fitting)) << c.what;
        }
        // Only when the DPI was lowered must one more fail to fit; a DPI kept as set is already
        // known to fit.
        if (fitting < c.dpi) {
            EXPECT_FALSE(fitsAt(fitting + 1)) << c.what;
        }
    }
}

}  // namespace
}  // namespace kestrune
