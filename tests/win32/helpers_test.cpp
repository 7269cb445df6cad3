// The Windows layer's helpers that compute without touching the desktop:
// the tray record, the program's folder and name, the clip refresh rule,
// the timers' cadence, the order native controls are created in, twips at
// each DPI, and the messages for the keys the keyboard guard hands over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "forms/control.h"
#include "forms/control_order.h"
#include "platform/types.h"
#include "platform/win32/app_files.h"
#include "platform/win32/cursor_clip.h"
#include "platform/win32/dpi.h"
#include "platform/win32/foreground_clock.h"
#include "platform/win32/guarded_key.h"
#include "platform/win32/notify_icon.h"
#include "platform/win32/outside_messages.h"
#include "platform/win32/pointer_hold.h"
#include "platform/win32/text_room.h"

namespace kestrune {
namespace {

// --- The tray record -------------------------------------------------------

TrayIcon TrayRecord(const std::string& tip) {
    // Handles wider than 32 bits: they must not be cut.
    return TrayIcon{0x12345678ABull, 0xFEDCBA9876ull, tip};
}

TEST(TrayRecord, KeepsTheWindowAndIconAndAsksForTheProgramsOwnCallback) {
    const NOTIFYICONDATAA native = ToNotifyIconDataA(TrayRecord("Kestrune"));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(native.hWnd), 0x12345678ABull);
    EXPECT_EQ(native.uID, 1u);
    EXPECT_EQ(native.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(native.uCallbackMessage, kTrayIconCallbackMessage);
    EXPECT_GE(native.uCallbackMessage, static_cast<UINT>(WM_APP));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(native.hIcon), 0xFEDCBA9876ull);
}

TEST(TrayRecord, TellsTheShellTheVersionOneSize) {
    const NOTIFYICONDATAA native = ToNotifyIconDataA(TrayRecord("Kestrune"));
    // Measured on the structure itself: everything up to the end of a 64-byte tip.
    EXPECT_EQ(native.cbSize, offsetof(NOTIFYICONDATAA, szTip) + 64);
    EXPECT_EQ(native.cbSize, sizeof(void*) == 8 ? 104u : 88u);
}

// The shell's mouse messages for the icon: a release, a double click and a
// right-button release are the person's; a move or a press is not yet one.
TEST(TrayRecord, TheShellsMouseMessagesBecomeTheClicksTheProgramKnows) {
    const std::pair<UINT, std::optional<TrayClick>> cases[] = {
        {WM_LBUTTONUP, TrayClick::Click},       {WM_LBUTTONDBLCLK, TrayClick::DoubleClick},
        {WM_RBUTTONUP, TrayClick::ContextMenu}, {WM_MOUSEMOVE, std::nullopt},
        {WM_LBUTTONDOWN, std::nullopt},         {WM_RBUTTONDOWN, std::nullopt},
        {WM_CONTEXTMENU, std::nullopt},         {0xFFFF, std::nullopt}};
    for (const auto& [message, click] : cases) EXPECT_EQ(TrayClickOf(message), click) << message;
}

struct TipCase {
    const char* what;
    std::string tip;       // as the program fills it
    std::string expected;  // the shell's field up to and including its first NUL
    std::string rest;      // the bytes after that NUL that are copied too
};

class TrayTip : public ::testing::TestWithParam<TipCase> {};

TEST_P(TrayTip, IsCopiedByteForByteWithANulWithinSixtyFourBytes) {
    const TipCase& tipCase = GetParam();
    const NOTIFYICONDATAA native = ToNotifyIconDataA(TrayRecord(tipCase.tip));
    const char* tip = native.szTip;
    const void* nul = std::memchr(tip, '\0', 64);
    ASSERT_NE(nul, nullptr) << tipCase.what << ": the shell would read past the version-1 tip";
    EXPECT_EQ(std::string(tip, static_cast<const char*>(nul) + 1), tipCase.expected)
        << tipCase.what;
    const std::size_t after = tipCase.expected.size();
    EXPECT_EQ(std::string(tip + after, tipCase.rest.size()), tipCase.rest);
}

INSTANTIATE_TEST_SUITE_P(
    Tips, TrayTip,
    ::testing::Values(
        // The program's own tip: name, NUL, then spaces to 64 bytes; the last is cut for the NUL.
        TipCase{"padded", std::string("Kestrune") + '\0' + std::string(55, ' '),
                std::string("Kestrune") + '\0', std::string(54, ' ') + '\0'},
        TipCase{"short, no NUL", "Kestrune", std::string("Kestrune") + '\0', ""},
        TipCase{"ANSI bytes above 127", "Caf\xe9 \xa9", std::string("Caf\xe9 \xa9") + '\0', ""},
        TipCase{"longer than the field", std::string(70, 'x'), std::string(63, 'x') + '\0', ""},
        TipCase{"exactly 63 bytes", std::string(63, 'y'), std::string(63, 'y') + '\0', ""},
        TipCase{"empty", "", std::string(1, '\0'), ""}),
    [](const ::testing::TestParamInfo<TipCase>& param) {
        return "Case" + std::to_string(param.index);
    });

// --- Keeping the pointer clipped ----------------------------------------------

struct ClipCase {
    RECT wanted;
    RECT screen;
    RECT expected;
};

class Clip : public ::testing::TestWithParam<ClipCase> {};

TEST_P(Clip, IsTheWantedRectangleCutToTheScreen) {
    const RECT clip = EffectiveClip(GetParam().wanted, GetParam().screen);
    const RECT& expected = GetParam().expected;
    EXPECT_TRUE(clip.left == expected.left && clip.top == expected.top &&
                clip.right == expected.right && clip.bottom == expected.bottom)
        << clip.left << "," << clip.top << "," << clip.right << "," << clip.bottom;
}

INSTANTIATE_TEST_SUITE_P(
    Rects, Clip,
    ::testing::Values(ClipCase{{100, 50, 500, 200}, {0, 0, 1024, 768}, {100, 50, 500, 200}},
                      ClipCase{{900, -20, 1200, 100}, {0, 0, 1024, 768}, {900, 0, 1024, 100}},
                      ClipCase{
                          {-1200, 10, -900, 90}, {-1280, 0, 1920, 1080}, {-1200, 10, -900, 90}},
                      ClipCase{{2000, 10, 2300, 90}, {0, 0, 1024, 768}, {0, 0, 0, 0}}));

struct RefreshCase {
    bool held;
    ULONGLONG msSinceApplied;
    bool mustApply;
};

class ClipRefresh : public ::testing::TestWithParam<RefreshCase> {};

TEST_P(ClipRefresh, AppliesWhenNotHeldAndOncePerRefreshPeriodWhenHeld) {
    EXPECT_EQ(CursorClip::MustApply(GetParam().held, GetParam().msSinceApplied),
              GetParam().mustApply);
}

constexpr ULONGLONG kPeriod = CursorClip::kRefreshMs;

INSTANTIATE_TEST_SUITE_P(
    Rule, ClipRefresh,
    ::testing::Values(RefreshCase{false, 0, true}, RefreshCase{false, 10, true},
                      RefreshCase{true, 0, false}, RefreshCase{true, 10, false},
                      RefreshCase{true, kPeriod - 1, false}, RefreshCase{true, kPeriod, true},
                      RefreshCase{true, 10 * kPeriod, true}));

struct AskCase {
    bool sameRect;
    LONGLONG microsSinceAsked;
    bool mustAsk;
};

class ClipAsk : public ::testing::TestWithParam<AskCase> {};

TEST_P(ClipAsk, AsksAgainForAnotherRectangleOrOnceTheAnswerIsAMomentOld) {
    EXPECT_EQ(CursorClip::MustAskAgain(GetParam().sameRect, GetParam().microsSinceAsked),
              GetParam().mustAsk);
}

constexpr LONGLONG kStands = CursorClip::kAnswerStandsMicros;

INSTANTIATE_TEST_SUITE_P(Rule, ClipAsk,
                         ::testing::Values(AskCase{true, 0, false},
                                           AskCase{true, kStands - 1, false},
                                           AskCase{true, kStands, true},
                                           AskCase{true, 10'000, true}, AskCase{false, 0, true},
                                           AskCase{false, kStands - 1, true},
                                           // a counter that went backwards proves nothing
                                           AskCase{true, -1, true}));

// --- How often the timers tick ------------------------------------------------

struct CadenceCase {
    int intervalMs;
    bool firstTick;
    bool foregroundIsOurs;
    ULONGLONG msSinceForegroundMoved;
    UINT periodMs;
};

class Cadence : public ::testing::TestWithParam<CadenceCase> {};

TEST_P(Cadence, IsTheFloorUnlessThisProgramHasHadTheForegroundForACalmTick) {
    const CadenceCase& c = GetParam();
    EXPECT_EQ(ForegroundClock::PeriodMs(c.intervalMs, c.firstTick, c.foregroundIsOurs,
                                        c.msSinceForegroundMoved),
              c.periodMs);
}

constexpr UINT kCalm = ForegroundClock::kCalmTickMs;

INSTANTIATE_TEST_SUITE_P(
    Rule, Cadence,
    ::testing::Values(
        // Another program has the foreground: a steal between two others drops the clip
        // unannounced.
        CadenceCase{1, false, false, 0, 10}, CadenceCase{1, false, false, 100000, 10},
        // Ours, but the foreground has just moved: Windows may drop the clip once more.
        CadenceCase{1, false, true, 0, 10}, CadenceCase{1, false, true, kCalm - 1, 10},
        CadenceCase{1, false, true, kCalm, kCalm}, CadenceCase{1, false, true, 100000, kCalm},
        // A timer's first tick is never held back.
        CadenceCase{1, true, true, 100000, 10}, CadenceCase{0, true, false, 0, 10},
        // Longer intervals: never faster than asked, never slower than asked or calm.
        CadenceCase{50, false, false, 0, 50}, CadenceCase{50, false, true, 100000, kCalm},
        CadenceCase{250, false, true, 100000, 250}, CadenceCase{250, true, false, 0, 250}));

// --- The order native controls are created in ---------------------------------

ControlDesign Design(ControlKind kind, int tabIndex = -1) {
    ControlDesign design;
    design.kind = kind;
    design.tabIndex = tabIndex;
    return design;
}

struct OrderCase {
    const char* what;
    std::vector<ControlDesign> designs;
    std::vector<std::size_t> expected;
};

class CreationOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(CreationOrder, FollowsTabIndexWithLabelsBeforeTheirControlAndFramesLast) {
    std::vector<const ControlDesign*> designs;
    for (const ControlDesign& design : GetParam().designs) designs.push_back(&design);
    EXPECT_EQ(NativeCreationOrder(designs), GetParam().expected) << GetParam().what;
}

using K = ControlKind;

INSTANTIATE_TEST_SUITE_P(
    Forms, CreationOrder,
    ::testing::Values(
        OrderCase{"a prompt: label, box, two buttons, timer",
                  {Design(K::Label), Design(K::TextBox, 0), Design(K::Button, 1),
                   Design(K::Button, 2), Design(K::Timer)},
                  {0, 1, 2, 3}},
        OrderCase{"tab order differs from design order; the frame comes first in design",
                  {Design(K::Frame), Design(K::Button, 2), Design(K::Label), Design(K::TextBox, 0),
                   Design(K::Button, 1)},
                  {2, 3, 4, 1, 0}},
        OrderCase{
            "two labels before one box keep their design order",
            {Design(K::Button, 1), Design(K::Label), Design(K::Picture), Design(K::TextBox, 0)},
            {1, 2, 3, 0}},
        OrderCase{"a label leads to the next control that gets a window, past a timer",
                  {Design(K::Label), Design(K::Timer), Design(K::Button, 1), Design(K::Button, 0)},
                  {3, 0, 2}},
        OrderCase{"a trailing label goes after every focusable control but before the frames",
                  {Design(K::Frame), Design(K::Button, 1), Design(K::Frame), Design(K::Button, 0),
                   Design(K::Label)},
                  {3, 1, 4, 0, 2}},
        OrderCase{
            "timers and menu items get no window",
            {Design(K::MenuItem), Design(K::Timer), Design(K::CheckBox, 0), Design(K::MenuItem)},
            {2}},
        OrderCase{"option buttons in tab order",
                  {Design(K::OptionButton, 7), Design(K::OptionButton, 6)},
                  {1, 0}}),
    [](const ::testing::TestParamInfo<OrderCase>& param) {
        return "Case" + std::to_string(param.index);
    });

// --- The room a control needs for its text ---------------------------------------

struct RoomCase {
    ControlKind kind;
    TextExtent text;
    NeededRoom expected;
};

class TextRoom : public ::testing::TestWithParam<RoomCase> {};

// The system's metrics at 96 DPI: a 13-pixel box, 2-pixel edges.
constexpr ControlMetrics kMetricsAt96{13, 2, 2};

TEST_P(TextRoom, IsTheTextPlusWhatTheControlDrawsAroundIt) {
    EXPECT_EQ(NeededSize(GetParam().kind, GetParam().text, kMetricsAt96), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, TextRoom,
    ::testing::Values(
        // edges and focus rectangle beside the text, edges above and below
        RoomCase{ControlKind::Button, {40, 13, 5}, {48, 17}},
        // the box, half a character, the text; as tall as the taller of box and text
        RoomCase{ControlKind::CheckBox, {100, 13, 6}, {116, 13}},
        RoomCase{ControlKind::OptionButton, {100, 20, 9}, {117, 20}},
        RoomCase{ControlKind::OptionButton, {100, 10, 4}, {115, 13}},
        // a line inside the sunken edge; the width is the design's
        RoomCase{ControlKind::TextBox, {0, 13, 5}, {0, 17}},
        RoomCase{ControlKind::Label, {150, 13, 5}, {150, 13}},
        RoomCase{ControlKind::Label, {0, 0, 0}, {0, 0}},
        // a frame grows with what it holds, a picture is its icon
        RoomCase{ControlKind::Frame, {80, 13, 5}, {0, 0}},
        RoomCase{ControlKind::Picture, {80, 13, 5}, {0, 0}}));

// --- The keys the keyboard guard hands over --------------------------------------

struct KeyStep {
    DWORD key;
    bool down;
    DWORD flags;
    UINT message;  // as Windows posts it for the key
    WPARAM named;
    DWORD lParamHigh;  // the high word of lParam: scan code and flags
};

struct KeySequence {
    const char* what;
    std::vector<KeyStep> steps;
    std::vector<DWORD> downAfter;  // the keys the state has down at the end
};

constexpr DWORD kScan = 0x1E;  // each step's scan code, as the hook got it

const KeySequence kKeySequences[] = {
    {"a letter",
     {{'A', true, 0, WM_KEYDOWN, 'A', kScan},
      {'A', false, 0, WM_KEYUP, 'A', kScan | KF_REPEAT | KF_UP}},
     {}},
    {"a letter held: the repeat says it was down",
     {{'A', true, 0, WM_KEYDOWN, 'A', kScan}, {'A', true, 0, WM_KEYDOWN, 'A', kScan | KF_REPEAT}},
     {'A'}},
    {"left Shift and a letter: Shift is named without its side and counts for both",
     {{VK_LSHIFT, true, 0, WM_KEYDOWN, VK_SHIFT, kScan}, {'A', true, 0, WM_KEYDOWN, 'A', kScan}},
     {VK_LSHIFT, VK_SHIFT, 'A'}},
    {"the generic Shift of injected input is the left one",
     {{VK_SHIFT, true, 0, WM_KEYDOWN, VK_SHIFT, kScan}},
     {VK_LSHIFT, VK_SHIFT}},
    {"one Shift let go while the other is held",
     {{VK_LSHIFT, true, 0, WM_KEYDOWN, VK_SHIFT, kScan},
      {VK_RSHIFT, true, 0, WM_KEYDOWN, VK_SHIFT, kScan},
      {VK_LSHIFT, false, 0, WM_KEYUP, VK_SHIFT, kScan | KF_REPEAT | KF_UP}},
     {VK_RSHIFT, VK_SHIFT}},
    {"Alt, a letter and their releases are system keys with Alt marked",
     {{VK_LMENU, true, 0, WM_SYSKEYDOWN, VK_MENU, kScan | KF_ALTDOWN},
      {'F', true, 0, WM_SYSKEYDOWN, 'F', kScan | KF_ALTDOWN},
      {'F', false, 0, WM_SYSKEYUP, 'F', kScan | KF_ALTDOWN | KF_REPEAT | KF_UP},
      {VK_LMENU, false, 0, WM_SYSKEYUP, VK_MENU, kScan | KF_ALTDOWN | KF_REPEAT | KF_UP}},
     {}},
    {"Ctrl with Alt (AltGr) makes plain keys",
     {{VK_LCONTROL, true, 0, WM_KEYDOWN, VK_CONTROL, kScan},
      {VK_RMENU, true, LLKHF_EXTENDED, WM_KEYDOWN, VK_MENU, kScan | KF_EXTENDED},
      {'Q', true, 0, WM_KEYDOWN, 'Q', kScan}},
     {VK_LCONTROL, VK_CONTROL, VK_RMENU, VK_MENU, 'Q'}},
    {"F10 alone is a system key, without Alt marked",
     {{VK_F10, true, 0, WM_SYSKEYDOWN, VK_F10, kScan},
      {VK_F10, false, 0, WM_SYSKEYUP, VK_F10, kScan | KF_REPEAT | KF_UP}},
     {}},
    {"an extended key is marked so",
     {{VK_LEFT, true, LLKHF_EXTENDED, WM_KEYDOWN, VK_LEFT, kScan | KF_EXTENDED}},
     {VK_LEFT}},
};

TEST(GuardedKeys, BecomeTheMessagesWindowsPostsAndKeepTheKeyboardState) {
    for (const KeySequence& sequence : kKeySequences) {
        SCOPED_TRACE(sequence.what);
        KeyState state{};
        for (const KeyStep& step : sequence.steps) {
            SCOPED_TRACE(std::to_string(step.key) + (step.down ? " down" : " up"));
            const KeyMessage message =
                KeyMessageFor(GuardedKey{step.key, kScan, step.flags, step.down}, state);
            EXPECT_EQ(message.message, step.message);
            EXPECT_EQ(message.wParam, step.named);
            // Zero-extended, as Windows gives it to a 64-bit program.
            EXPECT_EQ(message.lParam, static_cast<LPARAM>(1 | (step.lParamHigh << 16)));
        }
        for (DWORD key = 0; key < 256; ++key) {
            const bool down = std::find(sequence.downAfter.begin(), sequence.downAfter.end(),
                                        key) != sequence.downAfter.end();
            EXPECT_EQ((state[key] & 0x80) != 0, down) << "key " << key;
        }
    }
}

// A lock key's light flips on each fresh press, not on its repeats; what
// was down before the guard (kept in the state) stays as it was.
TEST(GuardedKeys, AFreshPressFlipsTheToggleAndALetGoKeepsTheRest) {
    KeyState state{};
    state[VK_NUMLOCK] = 0x01;
    state['Z'] = 0x80;
    KeyMessageFor(GuardedKey{VK_CAPITAL, kScan, 0, true}, state);
    KeyMessageFor(GuardedKey{VK_CAPITAL, kScan, 0, true}, state);
    KeyMessageFor(GuardedKey{VK_CAPITAL, kScan, 0, false}, state);
    EXPECT_EQ(state[VK_CAPITAL], 0x01);
    KeyMessageFor(GuardedKey{VK_CAPITAL, kScan, 0, true}, state);
    EXPECT_EQ(state[VK_CAPITAL], 0x80);
    EXPECT_EQ(state[VK_NUMLOCK], 0x01);
    EXPECT_EQ(state['Z'], 0x80);
    LetGoOf(VK_CAPITAL, state);
    LetGoOf(VK_CONTROL, state);
    EXPECT_EQ(state[VK_CAPITAL], 0x00);
    EXPECT_EQ(state['Z'], 0x80);
}

// The pointer held in {100,100}-{300,200}: what passes, what is held back,
// and where the pointer is put instead.
struct PointerCase {
    const char* what;
    POINT point;
    WPARAM event;
    bool overOurs;
    bool pass;
    bool place;
    POINT at;
};

const PointerCase kPointerCases[] = {
    {"a move inside", {150, 150}, WM_MOUSEMOVE, false, true, false, {}},
    {"a move onto the last pixel", {299, 199}, WM_MOUSEMOVE, false, true, false, {}},
    {"a move past the right edge", {300, 150}, WM_MOUSEMOVE, false, false, true, {299, 150}},
    {"a move to the far corner", {-500, -9}, WM_MOUSEMOVE, false, false, true, {100, 100}},
    {"a click inside over ours", {150, 150}, WM_LBUTTONDOWN, true, true, false, {}},
    {"a click inside over another program", {150, 150}, WM_LBUTTONDOWN, false, false, false, {}},
    {"a release inside over another program", {150, 150}, WM_LBUTTONUP, false, false, false, {}},
    {"a right click outside", {5, 5}, WM_RBUTTONDOWN, true, false, true, {100, 100}},
    {"the wheel outside", {900, 700}, WM_MOUSEWHEEL, false, false, true, {299, 199}},
    {"the wheel inside over ours", {120, 180}, WM_MOUSEWHEEL, true, true, false, {}},
    {"a side button below", {200, 250}, WM_XBUTTONDOWN, true, false, true, {200, 199}},
};

TEST(PointerGuard, HoldsBackWhatWouldLeaveTheRectangleOrReachAnotherProgram) {
    const RECT held{100, 100, 300, 200};
    for (const PointerCase& c : kPointerCases) {
        SCOPED_TRACE(c.what);
        const PointerVerdict verdict = JudgePointerEvent(held, c.point, c.event, c.overOurs);
        EXPECT_EQ(verdict.pass, c.pass);
        EXPECT_EQ(verdict.place, c.place);
        if (c.place) {
            EXPECT_EQ(verdict.at.x, c.at.x);
            EXPECT_EQ(verdict.at.y, c.at.y);
        }
    }
}

TEST(PointerGuard, AnEmptyRectangleLetsNothingOutAndMovesNothing) {
    for (const WPARAM event : {WPARAM{WM_MOUSEMOVE}, WPARAM{WM_LBUTTONDOWN}}) {
        const PointerVerdict verdict =
            JudgePointerEvent(RECT{10, 10, 10, 50}, {10, 20}, event, true);
        EXPECT_FALSE(verdict.pass);
        EXPECT_FALSE(verdict.place);
    }
}

// Posted messages: what reaches a window of this program.
struct PostedCase {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool taken;
};

const PostedCase kPostedCases[] = {
    {WM_NULL, 0, 0, true},
    {WM_KEYDOWN, 0, 0x001E0001, true},
    {WM_CHAR, 0, 'a', true},
    {WM_SYSCHAR, 0, 'f', true},
    {WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10), true},
    {WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, 1, true},
    {WM_MOUSEWHEEL, 0, 0, true},
    {WM_NCLBUTTONDOWN, 0, 0, true},
    {WM_TIMER, 0, 0, true},
    {WM_TIMER, 0, 0x401000, false},  // a callback: an address to call
    {0x0118, 0, 0, true},            // the caret's blink
    {0x0118, 0, 0x401000, false},
    {WM_HOTKEY, 0, 0, true},
    {WM_CLOSE, 0, 0, true},
    {WM_SYSCOMMAND, SC_CLOSE, 0, true},
    {WM_SYSCOMMAND, SC_MINIMIZE, 0, true},
    {WM_SYSCOMMAND, SC_MOVE | 2, 0, false},  // a loop of the system's own
    {WM_SYSCOMMAND, SC_KEYMENU, 0, false},
    {WM_PAINT, 0, 0, true},
    {WM_APP + 1, 0, 1, true},
    {0xC123, 0, 0, true},  // a registered message
    {WM_DPICHANGED, 0, 1, false},
    {WM_SETTEXT, 0, 1, false},
    {WM_COPYDATA, 0, 1, false},
    {WM_WINDOWPOSCHANGED, 0, 1, false},
    {WM_NOTIFY, 0, 1, false},
    {WM_DRAWITEM, 0, 1, false},
    {WM_GETMINMAXINFO, 0, 1, false},
    {WM_ENDSESSION, 0, 0, false},
    {WM_QUERYENDSESSION, 0, 0, false},
    {WM_SETTINGCHANGE, 0, 1, false},
    {0x0440, 0, 1, false},  // WM_USER+0x40
    {WM_APP - 1, 0, 1, false},
    {EM_SETRECT, 0, 1, false},
    {EM_GETLINE, 0, 1, false},
    {BM_CLICK, 0, 0, false},
    {LB_ADDSTRING, 0, 1, false},
    {0x0288, 0, 1, false},  // WM_IME_REQUEST, whose lParam is a pointer
};

TEST(PostedMessages, ReachAWindowOnlyAsInputTimersHotkeysAndTheProgramsOwn) {
    for (const PostedCase& c : kPostedCases)
        EXPECT_EQ(TakesPosted(c.message, c.wParam, c.lParam), c.taken)
            << "message 0x" << std::hex << c.message << " lParam 0x" << c.lParam;
}

}  // namespace
}  // namespace kestrune
