// Forms on the real (Wine) desktop: which menu items the popup offers, and
// what another thread can read out of a form's native windows.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "forms/form.h"
#include "forms/runtime.h"
#include "platform/sim/sim_guardian.h"
#include "platform/win32/popup_menu.h"
#include "platform/win32/win32_autostart.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/win32_host.h"
#include "platform/win32/win32_settings.h"
#include "platform/win32/windows_api.h"

namespace kestrune {
namespace {

// TestForm forwards the runtime and design to Form and adds nothing of its own, so these tests see
// a form exactly as designed.
class TestForm : public Form {
public:
    TestForm(Runtime& runtime, FormDesign design) : Form(runtime, std::move(design)) {}
};

// Every member is declared before runtime, which is built from them, so each is constructed before
// the runtime and destroyed after it.
class OnWindows : public ::testing::Test {
protected:
    Win32Desktop desktop;
    Win32Settings settings;
    Win32AutostartEntry autostart;
    // GetModuleHandleA(nullptr) gives the module of the running test executable.
    Win32Host host{GetModuleHandleA(nullptr)};
    sim::SimGuardian guardian;  // nothing here traps: no guardian is started
    Runtime runtime{host, desktop, settings, autostart, guardian};
};

// --- The popup menu's items ----------------------------------------------------

ControlDesign Item(const std::string& name, const std::string& caption, bool visible = true,
                   bool enabled = true) {
    // Visible and enabled default to true, so only hidden or disabled items need the extra
    // arguments.
    ControlDesign design{ControlKind::MenuItem, name, caption};
    design.visible = visible;
    design.enabled = enabled;
    return design;
}

// The popup is mnuFile, itself hidden; mnuShow is hidden, mnuTrap is disabled, and "-" is a
// separator caption. The button and the timer sit between the items, and no expected list below
// contains them.
FormDesign MenuFormDesign() {
    FormDesign design;
    design.name = "frmMenu";
    design.popupMenuName = "mnuFile";
    ControlDesign button{ControlKind::Button, "cmdGo", "Go"};
    button.tabIndex = 0;
    design.controls = {button,
                       Item("mnuFile", "File", false),
                       Item("mnuShow", "&Show", false),
                       Item("mnuHide", "&Hide"),
                       ControlDesign{ControlKind::Timer, "tmrTick", ""},
                       Item("mnuSplit", "-"),
                       Item("mnuTrap", "&Trap Mouse", true, false),
                       Item("mnuExit", "E&xit")};
    return design;
}

// Expected holds the item names VisibleMenuItems must return, in that order.
struct MenuCase {
    const char* what;
    std::vector<std::string> hide;  // hidden by the program before the menu is built
    std::vector<std::string> show;  // shown by the program before the menu is built
    std::vector<std::string> expected;
};

class PopupItems : public OnWindows, public ::testing::WithParamInterface<MenuCase> {};

// Hidden names are applied before shown ones. Each entry's caption and enabled flag must also
// match the control's current state, so a disabled item such as mnuTrap is listed with enabled
// false rather than dropped.
TEST_P(PopupItems, AreTheVisibleItemsWithSeparatorsInDesignOrder) {
    TestForm form(runtime, MenuFormDesign());
    for (const std::string& name : GetParam().hide) form.C(name).SetVisible(false);
    for (const std::string& name : GetParam().show) form.C(name).SetVisible(true);
    std::vector<std::string> names;
    for (const MenuEntry& entry : VisibleMenuItems(form, "mnuFile")) {
        names.push_back(entry.name);
        EXPECT_EQ(entry.caption, form.C(entry.name).Text());
        EXPECT_EQ(entry.enabled, form.C(entry.name).Enabled()) << entry.name;
    }
    EXPECT_EQ(names, GetParam().expected) << GetParam().what;
}

// For example, case 1 hides mnuHide and shows mnuShow, giving mnuShow, mnuSplit, mnuTrap, mnuExit.
// Case 3 makes mnuFile visible, yet it stays out because it is the menu being listed, not one of
// its items.
INSTANTIATE_TEST_SUITE_P(
    Menus, PopupItems,
    ::testing::Values(
        MenuCase{"as designed", {}, {}, {"mnuHide", "mnuSplit", "mnuTrap", "mnuExit"}},
        MenuCase{"shown instead of hidden",
                 {"mnuHide"},
                 {"mnuShow"},
                 {"mnuShow", "mnuSplit", "mnuTrap", "mnuExit"}},
        MenuCase{"separator hidden", {"mnuSplit"}, {}, {"mnuHide", "mnuTrap", "mnuExit"}},
        MenuCase{"the menu itself made visible stays out",
                 {},
                 {"mnuFile"},
                 {"mnuHide", "mnuSplit", "mnuTrap", "mnuExit"}}),
    [](const ::testing::TestParamInfo<MenuCase>& param) {
        // The what strings hold spaces and punctuation, which gtest does not accept in test names,
        // so the index is used instead.
        return "Case" + std::to_string(param.index);
    });

// --- What another thread reads from a form's windows ------------------------------

constexpr const char* kPasswordText = "typed-secret";
constexpr const char* kPlainText = "plain words";

// Only txtPassword sets passwordChar, so exactly one child Edit is expected to carry ES_PASSWORD.
// The two boxes take tab indexes 0 and 1.
FormDesign PasswordFormDesign() {
    FormDesign design;
    design.name = "frmSecrets";
    design.clientWidth = 4000;
    design.clientHeight = 1500;
    ControlDesign label{ControlKind::Label, "lblPassword", "Password:", 60, 60, 1200, 255};
    ControlDesign password{
        ControlKind::TextBox, "txtPassword", kPasswordText, 1400, 400, 1200, 285};
    password.passwordChar = '*';
    password.tabIndex = 0;
    ControlDesign plain{ControlKind::TextBox, "txtName", kPlainText, 2700, 400, 1200, 285};
    plain.tabIndex = 1;
    design.controls = {label, password, plain};
    return design;
}

// Each record holds what the reading thread got back from one child window.
struct ChildWindow {
    HWND hwnd = nullptr;
    std::string className;
    bool password = false;
    bool answered = false;    // both text requests came back
    std::string textSeen;     // WM_GETTEXT, sent from another thread
    LRESULT lengthSeen = -1;  // WM_GETTEXTLENGTH, sent from another thread
};

// The LPARAM carries the vector to fill. Returning TRUE keeps EnumChildWindows going through all
// descendants.
BOOL CALLBACK CollectChild(HWND hwnd, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

// Reads every child of the form the way another program's thread would.
std::vector<ChildWindow> ReadChildrenFromOtherThread(HWND form) {
    // This runs on the reader thread, while the windows belong to the form's thread. Each
    // SendMessageTimeoutA therefore waits, for up to 5000 ms, until that thread handles the
    // message. Answered is true only if both sends succeed.
    std::vector<HWND> children;
    EnumChildWindows(form, CollectChild, reinterpret_cast<LPARAM>(&children));
    std::vector<ChildWindow> seen;
    for (HWND hwnd : children) {
        ChildWindow child;
        child.hwnd = hwnd;
        char name[64] = {};
        GetClassNameA(hwnd, name, sizeof(name));
        child.className = name;
        // The ES_PASSWORD bit is read only for Edit windows, since a control's low style bits mean
        // different things in other classes.
        child.password =
            (GetWindowLongPtrA(hwnd, GWL_STYLE) & ES_PASSWORD) != 0 && child.className == "Edit";
        char text[256] = {};
        DWORD_PTR length = 0;
        DWORD_PTR copied = 0;
        child.answered =
            SendMessageTimeoutA(hwnd, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text),
                                SMTO_BLOCK, 5000, &copied) != 0 &&
            SendMessageTimeoutA(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_BLOCK, 5000, &length) != 0;
        // Text was zero-filled, so it stays empty if WM_GETTEXT failed or timed out.
        child.textSeen = text;
        child.lengthSeen = static_cast<LRESULT>(length);
        seen.push_back(child);
    }
    return seen;
}

// This is called on the form's own thread, so it shows what the program itself can read from the
// window.
std::string OwnText(HWND hwnd) {
    char text[256] = {};
    GetWindowTextA(hwnd, text, sizeof(text));
    return text;
}

// Any program can post WM_QUIT to the program's thread. It ends no event
// loop, the modal ones included: it reaches the runtime as a close request,
// and the loop goes on until what it waits for happens.
TEST_F(OnWindows, AQuitPostedToTheThreadIsACloseRequestAndEndsNoLoop) {
    // The handler counts quits. After the second one it posts a task that sets done, so RunUntil
    // can only return through that task, after a quit has already passed through the loop.
    TestForm form(runtime, MenuFormDesign());
    runtime.Load(form);
    int quits = 0;
    bool done = false;
    runtime.OnQuit([&] {
        ++quits;
        if (quits == 2) runtime.Post([&] { done = true; });
    });
    const DWORD self = GetCurrentThreadId();
    ASSERT_TRUE(PostThreadMessageA(self, WM_QUIT, 0, 0));
    ASSERT_TRUE(PostThreadMessageA(self, WM_APP + 1, 1, 0));
    runtime.DoEvents();
    // DoEvents has handled the first quit, so exactly one is counted before the second is posted.
    EXPECT_EQ(quits, 1);
    ASSERT_TRUE(PostThreadMessageA(self, WM_QUIT, 0, 0));
    host.RunUntil([&] { return done; });
    EXPECT_EQ(quits, 2);
    EXPECT_TRUE(done);
    EXPECT_TRUE(form.Loaded());
    EXPECT_TRUE(IsWindow(reinterpret_cast<HWND>(form.hWnd())));
    // The handler refers to this test's locals, so it is cleared before the form is unloaded.
    runtime.OnQuit(nullptr);
    runtime.Unload(form);
}

TEST_F(OnWindows, AnotherThreadFindsNoPasswordText) {
    TestForm form(runtime, PasswordFormDesign());
    runtime.Load(form);
    const HWND hwnd = reinterpret_cast<HWND>(form.hWnd());
    ASSERT_TRUE(IsWindow(hwnd));

    // The form's thread keeps answering sent messages while the other thread reads.
    std::atomic<bool> done{false};
    std::vector<ChildWindow> children;
    std::thread reader([&] {
        children = ReadChildrenFromOtherThread(hwnd);
        done = true;
    });
    // Sends from another thread are delivered to this thread while it calls PeekMessageA. Without
    // this pump, each of the reader's sends would time out after 5 s and answered would be false.
    // MsgWaitForMultipleObjects sleeps for up to 20 ms between passes.
    while (!done) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    reader.join();

    // The password box still holds its text for the program itself, but the other thread gets ""
    // and length 0. The plain box gives "plain words" and a length of 11.
    int edits = 0, passwordBoxes = 0;
    for (const ChildWindow& child : children) {
        EXPECT_TRUE(child.answered) << child.className;
        if (child.className != "Edit") continue;
        ++edits;
        if (child.password) {
            ++passwordBoxes;
            EXPECT_EQ(OwnText(child.hwnd), kPasswordText) << "the program itself reads its box";
            EXPECT_EQ(child.textSeen, "");
            EXPECT_EQ(child.lengthSeen, 0);
        } else {
            EXPECT_EQ(child.textSeen, kPlainText) << "another thread can read an ordinary box";
            EXPECT_EQ(child.lengthSeen, static_cast<LRESULT>(std::string(kPlainText).size()));
        }
    }
    EXPECT_EQ(edits, 2) << "the password box and the plain box";
    EXPECT_EQ(passwordBoxes, 1);
    // Unloading must destroy the native window as well, which IsWindow confirms.
    EXPECT_TRUE(runtime.Unload(form));
    EXPECT_FALSE(IsWindow(hwnd));
}

// --- What another program puts into a password box ------------------------------

// Runs work on another thread while this one, the form's, answers what it sends.
void FromOtherThread(const std::function<void()>& work) {
    // This is the same pump as in the reading test. The join before returning keeps the captured
    // work and done alive for as long as the other thread uses them.
    std::atomic<bool> done{false};
    std::thread other([&] {
        work();
        done = true;
    });
    while (!done) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    other.join();
}

// Result stays 0 if the send fails or times out.
LRESULT SendFromOtherThread(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    FromOtherThread(
        [&] { SendMessageTimeoutA(window, message, wParam, lParam, SMTO_BLOCK, 5000, &result); });
    return static_cast<LRESULT>(result);
}

// If OpenClipboard fails, this returns a marker text that no test expects. It returns "" when
// there is no CF_TEXT data.
std::string Clipboard() {
    std::string text;
    if (!OpenClipboard(nullptr)) return "(clipboard busy)";
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* chars = static_cast<const char*>(GlobalLock(data))) text = chars;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// After SetClipboardData, the system owns the memory, so it is not freed here. A failed
// ASSERT_TRUE returns only from this function.
void SetClipboard(const std::string& text) {
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    memcpy(GlobalLock(data), text.c_str(), text.size() + 1);
    GlobalUnlock(data);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, data);
    CloseClipboard();
}

// The password box is limited to 20 characters. It is found by scanning the form's direct children
// for ES_PASSWORD.
TEST_F(OnWindows, TextAnotherProgramPutsIntoAPasswordBoxIsTheBoxsTextButItCannotUnmaskOrCopyIt) {
    FormDesign design = PasswordFormDesign();
    for (ControlDesign& control : design.controls)
        if (control.name == "txtPassword") control.maxLength = 20;
    TestForm form(runtime, design);
    runtime.Load(form);
    Control& password = form.C("txtPassword");
    HWND box = nullptr;
    for (HWND child = GetWindow(reinterpret_cast<HWND>(form.hWnd()), GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT))
        if (GetWindowLongPtrA(child, GWL_STYLE) & ES_PASSWORD) box = child;
    ASSERT_NE(box, nullptr);

    struct Put {
        const char* what;
        std::function<void()> put;
        std::string expected;
    };
    // Each put is sent from another thread, and then both the Control's text and the window's own
    // text must equal expected.
    const Put puts[] = {
        {"WM_SETTEXT",
         [&] { SendFromOtherThread(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("set-outside")); },
         "set-outside"},
        {"WM_CHAR",
         [&] {
             // The box is cleared first, so the two WM_CHAR sends leave exactly "zy".
             SendFromOtherThread(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
             for (const char c : std::string("zy"))
                 SendFromOtherThread(box, WM_CHAR, static_cast<WPARAM>(c), 0);
         },
         "zy"},
        {"WM_SETTEXT beyond the limit",
         [&] {
             // The 26 letters are cut to the first 20, "a" through "t". This put runs last, so its
             // text is what remains in the box afterwards.
             SendFromOtherThread(box, WM_SETTEXT, 0,
                                 reinterpret_cast<LPARAM>("abcdefghijklmnopqrstuvwxyz"));
         },
         "abcdefghijklmnopqrst"},
    };
    for (const Put& p : puts) {
        p.put();
        EXPECT_EQ(password.Text(), p.expected) << p.what;
        EXPECT_EQ(OwnText(box), p.expected) << p.what;
    }

    // An outside EM_SETPASSWORDCHAR of 0 must not unmask the box: the box keeps '*'.
    SendFromOtherThread(box, EM_SETPASSWORDCHAR, 0, 0);
    EXPECT_EQ(SendMessageA(box, EM_GETPASSWORDCHAR, 0, 0), '*');
    // The clipboard is seeded with "before", so an unchanged clipboard can be told apart from an
    // emptied one. The whole text is selected, then copied and cut from outside; neither changes
    // the clipboard or the text.
    SetClipboard("before");
    SendFromOtherThread(box, EM_SETSEL, 0, -1);
    SendFromOtherThread(box, WM_COPY, 0, 0);
    SendFromOtherThread(box, WM_CUT, 0, 0);
    EXPECT_EQ(Clipboard(), "before");
    EXPECT_EQ(OwnText(box), "abcdefghijklmnopqrst");
    EXPECT_TRUE(runtime.Unload(form));
}

}  // namespace
}  // namespace kestrune
