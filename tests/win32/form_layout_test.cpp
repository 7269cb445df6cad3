// The four forms laid out on the real (Wine) desktop: in the font they were
// designed with, every control stands exactly where its design puts it; in a
// larger font, every control's text fits it and no control covers another.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "forms/control_order.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "forms/twips.h"
#include "platform/sim/sim_guardian.h"
#include "platform/win32/dpi.h"
#include "platform/win32/win32_autostart.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/win32_host.h"
#include "platform/win32/win32_settings.h"
#include "platform/win32/windows_api.h"
#include "program/frm_change_pass_design.h"
#include "program/frm_options_design.h"
#include "program/frm_pass_design.h"
#include "program/frm_trap_design.h"

namespace kestrune {
namespace {

// This class adds nothing to Form; it only builds one straight from a design, so each design can
// be loaded with no program behind it.
class LaidOutForm : public Form {
public:
    LaidOutForm(Runtime& runtime, FormDesign design) : Form(runtime, std::move(design)) {}
};

// This fixture puts the real desktop, settings, autostart and host behind one Runtime. The runtime
// is declared last because members are built in declaration order, and it takes references to all
// the others.
struct Host {
    explicit Host(int fontPoints) : host(GetModuleHandleA(nullptr), fontPoints) {}
    Win32Desktop desktop;
    Win32Settings settings;
    Win32AutostartEntry autostart;
    Win32Host host;
    sim::SimGuardian guardian;  // nothing here traps
    Runtime runtime{host, desktop, settings, autostart, guardian};
};

struct Child {
    HWND hwnd;
    Rect rect;  // in the form's client area
};

// This walks the form's direct children in z order and converts each window rectangle from screen
// coordinates to the form's client coordinates.
std::vector<Child> ChildrenOf(HWND form) {
    std::vector<Child> children;
    for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rect{};
        GetWindowRect(child, &rect);
        // Passing 2 lets MapWindowPoints treat the RECT as its two corner POINTs.
        MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&rect), 2);
        children.push_back({child, Rect{rect.left, rect.top, rect.right, rect.bottom}});
    }
    return children;
}

// Left, top, right, bottom: printed when they differ.
std::tuple<int, int, int, int> Edges(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

LONG_PTR StyleOf(HWND window) { return GetWindowLongPtrA(window, GWL_STYLE); }

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof(name));
    return name;
}

bool IsFrame(HWND window) {
    return ClassOf(window) == "Button" && (StyleOf(window) & BS_TYPEMASK) == BS_GROUPBOX;
}

// Three-state check boxes and radio buttons draw a box beside their text, so that box's width is
// taken off the room for the text.
bool HasBox(HWND window) {
    const LONG_PTR type = StyleOf(window) & BS_TYPEMASK;
    return ClassOf(window) == "Button" && (type == BS_3STATE || type == BS_RADIOBUTTON);
}

// The caption as drawn: "&&" shows one '&', a single '&' marks the mnemonic.
std::string Drawn(const std::string& caption) {
    std::string drawn;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        drawn += caption[i];
    }
    return drawn;
}

struct Measured {
    std::string text;
    SIZE extent{};  // of the drawn caption in the control's font
    RECT client{};
};

// The text is limited by a 256-byte buffer. The control's own font is selected into the DC for
// measuring, and the previous font is put back before the DC is released.
Measured Measure(HWND control) {
    Measured measured;
    char text[256] = {};
    GetWindowTextA(control, text, sizeof(text));
    measured.text = Drawn(text);
    HDC dc = GetDC(control);
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    // An empty text still needs a line: a text box's height is measured with one.
    const std::string line = measured.text.empty() ? std::string("Xg") : measured.text;
    GetTextExtentPoint32A(dc, line.c_str(), static_cast<int>(line.size()), &measured.extent);
    // The height comes from "Xg", but an empty text needs no width.
    if (measured.text.empty()) measured.extent.cx = 0;
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    GetClientRect(control, &measured.client);
    return measured;
}

// The edges are treated as half-open, so rectangles that only share an edge do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A control the design font does not fit, and how it and those after it moved.
struct Moved {
    std::string control;
    int down = 0;    // its top, in pixels
    int taller = 0;  // its height
};

struct FormCase {
    const char* name;
    // A factory is used so that each test builds its own fresh design.
    FormDesign (*design)();
    std::vector<Moved> moved;  // all else stands where designed
    // The extra client height of the whole form, in pixels.
    int formTaller = 0;
};

FormDesign MainWindow() { return FrmTrapDesign(kWindowsWording); }

class FormLayout : public ::testing::TestWithParam<FormCase> {};

// The form's controls with their native windows, which lie in the order they
// were made in.
std::vector<std::pair<const Control*, HWND>> NativeWindowsOf(const Form& form, HWND hwnd) {
    std::vector<const ControlDesign*> designs;
    for (const auto& control : form.Controls()) designs.push_back(&control->Design());
    std::vector<std::pair<const Control*, HWND>> found;
    HWND child = GetWindow(hwnd, GW_CHILD);
    for (std::size_t index : NativeCreationOrder(designs)) {
        found.emplace_back(form.Controls()[index].get(), child);
        if (child) child = GetWindow(child, GW_HWNDNEXT);
    }
    EXPECT_EQ(child, nullptr) << "a native window no control has";
    return found;
}

TEST_P(FormLayout, InTheDesignFontEveryControlThatFitsStandsWhereItsDesignPutsIt) {
    Host on(DialogFonts::kDesignPoints);
    LaidOutForm form(on.runtime, GetParam().design());
    on.runtime.Load(form);
    const HWND hwnd = reinterpret_cast<HWND>(form.hWnd());
    ASSERT_TRUE(IsWindow(hwnd));
    const UINT dpi = WindowDpi(hwnd);
    for (const auto& [control, native] : NativeWindowsOf(form, hwnd)) {
        ASSERT_NE(native, nullptr) << control->Name();
        const ControlDesign& d = control->Design();
        // Each edge is converted from its own twips value, left plus width rather than width
        // alone, so the expected rounding is per edge.
        Rect expected{TwipsToPixels(d.left, dpi), TwipsToPixels(d.top, dpi),
                      TwipsToPixels(d.left + d.width, dpi), TwipsToPixels(d.top + d.height, dpi)};
        // A moved control shifts its top by down and its bottom by down plus taller. For example,
        // lblConfirm keeps its top and gains 2 pixels at the bottom.
        for (const Moved& moved : GetParam().moved) {
            if (moved.control != control->Name()) continue;
            expected.top += moved.down;
            expected.bottom += moved.down + moved.taller;
        }
        RECT made{};
        GetWindowRect(native, &made);
        MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&made), 2);
        EXPECT_EQ(Edges(Rect{made.left, made.top, made.right, made.bottom}), Edges(expected))
            << control->Name();
    }
    RECT client{};
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, TwipsToPixels(form.Design().clientWidth, dpi));
    // The client area matches the design except for the form's extra height, which is 2 pixels for
    // frmChangePass.
    EXPECT_EQ(client.bottom,
              TwipsToPixels(form.Design().clientHeight, dpi) + GetParam().formTaller);
    on.runtime.Unload(form);
}

TEST_P(FormLayout, InALargerFontEveryTextFitsAndNoControlCoversAnother) {
    // A 12-point dialog font is used, which the tests treat as larger than the design font.
    Host on(12);
    LaidOutForm form(on.runtime, GetParam().design());
    on.runtime.Load(form);
    const HWND hwnd = reinterpret_cast<HWND>(form.hWnd());
    ASSERT_TRUE(IsWindow(hwnd));
    // This is the check-mark box width at the window's own DPI, taken off the text room of boxed
    // buttons.
    const int box = SystemMetricAt(SM_CXMENUCHECK, WindowDpi(hwnd));
    RECT client{};
    GetClientRect(hwnd, &client);
    const Rect formArea{0, 0, client.right, client.bottom};
    const std::vector<Child> children = ChildrenOf(hwnd);
    int checked = 0;
    for (const Child& child : children) {
        // Group boxes are skipped here and below because they enclose other controls by design.
        if (IsFrame(child.hwnd)) continue;
        const Measured m = Measure(child.hwnd);
        const int room = m.client.right - (HasBox(child.hwnd) ? box : 0);
        EXPECT_LE(m.extent.cx, room) << GetParam().name << ": \"" << m.text << "\"";
        EXPECT_LE(m.extent.cy, m.client.bottom) << GetParam().name << ": \"" << m.text << "\"";
        EXPECT_TRUE(child.rect.left >= 0 && child.rect.top >= 0 &&
                    child.rect.right <= formArea.right && child.rect.bottom <= formArea.bottom)
            << GetParam().name << ": \"" << m.text << "\" sticks out of the form";
        // Hidden controls must still fit their text and stay inside the form, but they take no
        // part in the overlap check and are not counted.
        if (!(StyleOf(child.hwnd) & WS_VISIBLE)) continue;
        for (const Child& other : children) {
            if (other.hwnd == child.hwnd || IsFrame(other.hwnd) ||
                !(StyleOf(other.hwnd) & WS_VISIBLE))
                continue;
            EXPECT_FALSE(Overlap(child.rect, other.rect))
                << GetParam().name << ": \"" << m.text << "\" and \"" << Measure(other.hwnd).text
                << "\"";
        }
        ++checked;
    }
    // This guards against a pass in which no visible control was actually checked.
    EXPECT_GT(checked, 0);
    const UINT dpi = WindowDpi(hwnd);
    // The client area is compared with the design area converted at the same DPI, and the form
    // must have grown to make room for the larger font.
    EXPECT_GT(client.right * client.bottom, TwipsToPixels(form.Design().clientWidth, dpi) *
                                                TwipsToPixels(form.Design().clientHeight, dpi))
        << "the larger font needs a larger form";
    on.runtime.Unload(form);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FormLayout,
    ::testing::Values(FormCase{"frmTrap", MainWindow, {}}, FormCase{"frmPass", FrmPassDesign, {}},
                      // The one caption the design cuts: a
                      // 13-pixel line in an 11-pixel label.
                      FormCase{"frmChangePass",
                               FrmChangePassDesign,
                               {{"lblConfirm", 0, 2},
                                {"lblEnglishOnly", 2, 0},
                                {"cmdOkay", 2, 0},
                                {"cmdCancel", 2, 0}},
                               2},
                      FormCase{"frmOptions", [] { return FrmOptionsDesign(); }, {}}),
    [](const ::testing::TestParamInfo<FormCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kestrune
