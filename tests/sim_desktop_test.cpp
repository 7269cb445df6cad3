// The simulated desktop behaves as the program relies on Windows behaving.
#include <gtest/gtest.h>

#include "sim_machine.h"

namespace kestrune::testing {
namespace {

TEST(SimDesktop, TheClipHoldsThePointerUntilTheForegroundChanges) {
    sim::SimScreen screen;
    const WindowHandle a = screen.AddWindow("a", Rect{100, 100, 200, 150}, nullptr);
    const WindowHandle b = screen.AddWindow("b", Rect{0, 0, 50, 50}, nullptr);
    screen.SetForeground(a);
    screen.ClipPointer(Rect{100, 100, 200, 150});
    screen.MovePointer(Point{0, 0});
    EXPECT_EQ(screen.Pointer(), (Point{100, 100}));
    screen.MovePointer(Point{5000, 5000});
    EXPECT_EQ(screen.Pointer(), (Point{199, 149}));
    screen.SetForeground(b);
    EXPECT_FALSE(screen.Clip());
    screen.MovePointer(Point{0, 0});
    EXPECT_EQ(screen.Pointer(), (Point{0, 0}));
}

// A 1280x1024 primary with a 1024x768 monitor left of it: below that one, a gap.
TEST(SimDesktop, ThePointerGoesOnlyWhereAMonitorShowsIt) {
    sim::SimScreen screen;
    screen.ChangeDisplays({{{0, 0, 1280, 1024}, {0, 0, 1280, 984}, 96},
                           {{-1024, 0, 0, 768}, {-1024, 0, 0, 768}, 96}});
    EXPECT_EQ(screen.VirtualScreen(), (Rect{-1024, 0, 1280, 1024}));
    screen.MovePointer(Point{-1024, 0});
    EXPECT_EQ(screen.Pointer(), (Point{-1024, 0}));
    screen.MovePointer(Point{-900, 1000});  // into the gap: it stops at the left monitor's edge
    EXPECT_EQ(screen.Pointer(), (Point{-900, 767}));
    screen.MovePointer(Point{-5, 1000});  // nearer the primary
    EXPECT_EQ(screen.Pointer(), (Point{0, 1000}));
    // A clip is cut to the rectangle around all monitors.
    screen.ClipPointer(Rect{1200, -50, 1400, 50});
    EXPECT_EQ(screen.Clip(), (Rect{1200, 0, 1280, 50}));
}

TEST(SimDesktop, ADisplayChangeDropsTheClipLeavesWindowsWhereTheyWereAndTellsTheWindows) {
    sim::SimScreen screen;
    int told = 0;
    screen.OnDisplayChange([&] { ++told; });
    screen.ChangeDisplays({{{0, 0, 1024, 768}, {0, 0, 1024, 768}, 96},
                           {{1024, 0, 2048, 768}, {1024, 0, 2048, 768}, 96}});
    const WindowHandle window = screen.AddWindow("a", Rect{1500, 300, 1900, 380}, nullptr);
    screen.ClipPointer(Rect{1500, 300, 1900, 380});
    screen.MovePointer(Point{1600, 350});
    EXPECT_EQ(screen.Pointer(), (Point{1600, 350}));
    const int measured = screen.MonitorMeasurements();
    screen.ChangeDisplays({{{0, 0, 1024, 768}, {0, 0, 1024, 768}, 96}});  // the right one unplugged
    EXPECT_EQ(told, 2);
    EXPECT_FALSE(screen.Clip().has_value());
    EXPECT_EQ(screen.Find(window)->rect, (Rect{1500, 300, 1900, 380}));
    EXPECT_EQ(screen.Pointer(), (Point{1023, 350}));
    EXPECT_EQ(screen.MonitorMeasurements(), measured);  // telling is not measuring
    EXPECT_EQ(screen.MeasureMonitors().size(), 1u);
    EXPECT_EQ(screen.MonitorMeasurements(), measured + 1);
}

TEST(SimDesktop, TopmostWindowsStayAboveTheRest) {
    sim::SimScreen screen;
    const WindowHandle low = screen.AddWindow("low", Rect{0, 0, 10, 10}, nullptr);
    const WindowHandle top = screen.AddWindow("top", Rect{0, 0, 10, 10}, nullptr);
    screen.SetTopmost(low, true);
    EXPECT_TRUE(screen.IsAbove(low, top));
    screen.BringToFront(top);  // a normal window cannot pass a topmost one
    EXPECT_TRUE(screen.IsAbove(low, top));
    screen.SetTopmost(low, false);  // leaving the band puts it at the top of the rest
    EXPECT_TRUE(screen.IsAbove(low, top));
    screen.BringToFront(top);
    EXPECT_TRUE(screen.IsAbove(top, low));
}

// Keeping a window above the others or letting it back among them
// activates nothing, shown or hidden: an activation is a change of the
// foreground window, and the clip would go with it.
TEST(SimDesktop, KeepingAWindowAboveActivatesNothing) {
    for (const bool visible : {true, false}) {
        for (const bool above : {true, false}) {
            SCOPED_TRACE(std::string(visible ? "shown" : "hidden") +
                         (above ? ", above" : ", back"));
            sim::SimScreen screen;
            sim::SimDesktop desktop(screen);
            const WindowHandle a = screen.AddWindow("a", Rect{100, 100, 200, 150}, nullptr);
            const WindowHandle b = screen.AddWindow("b", Rect{0, 0, 50, 50}, nullptr);
            screen.SetVisible(a, visible);
            screen.SetVisible(b, true);
            screen.SetForeground(b);
            screen.ClipPointer(Rect{0, 0, 50, 50});
            desktop.KeepAbove(a, above);
            EXPECT_EQ(screen.Foreground(), b);
            EXPECT_TRUE(screen.Clip().has_value());
            if (above) {
                EXPECT_TRUE(screen.IsAbove(a, b));
            }
        }
    }
}

TEST(SimDesktop, AClipWhollyOffTheScreenHoldsNothing) {
    sim::SimScreen screen;
    screen.ClipPointer(Rect{-32000, -32000, -31590, -31911});
    EXPECT_FALSE(screen.Clip().has_value());
    screen.MovePointer(Point{0, 0});
    EXPECT_EQ(screen.Pointer(), (Point{0, 0}));
    screen.MovePointer(Point{1023, 767});
    EXPECT_EQ(screen.Pointer(), (Point{1023, 767}));
    // Partly on the screen, it holds the pointer in the part that is.
    screen.ClipPointer(Rect{-100, -100, 50, 50});
    screen.MovePointer(Point{500, 500});
    EXPECT_EQ(screen.Pointer(), (Point{49, 49}));
}

TEST(SimDesktop, HidingMovingAndMinimizingChangeWhatAWindowCovers) {
    SimMachine m;
    Program program(m.runtime);
    program.Start();
    FrmTrap& main = *program.frmTrap.IfExists();
    const Rect shown = m.desktop.WindowRect(main.hWnd());
    const Point inside{shown.left + 5, shown.top + 5};
    EXPECT_EQ(m.screen.WindowAt(inside), main.hWnd());

    // A minimized window sits at -32000, off every screen.
    m.host.SetFormWindowState(main, kWindowStateMinimized);
    EXPECT_EQ(m.desktop.WindowRect(main.hWnd()).left, sim::SimScreen::kMinimizedPosition);
    EXPECT_EQ(m.desktop.WindowRect(main.hWnd()).top, sim::SimScreen::kMinimizedPosition);
    EXPECT_EQ(m.screen.WindowAt(inside), 0u);
    m.host.SetFormWindowState(main, kWindowStateNormal);
    m.host.ShowFormWindow(main, nullptr);
    EXPECT_EQ(m.desktop.WindowRect(main.hWnd()), shown);
    EXPECT_EQ(m.screen.WindowAt(inside), main.hWnd());

    m.screen.Move(main.hWnd(), 600, 600);
    EXPECT_EQ(m.screen.WindowAt(inside), 0u);
    EXPECT_EQ(m.screen.WindowAt(Point{605, 605}), main.hWnd());
    m.screen.SetVisible(main.hWnd(), false);
    EXPECT_EQ(m.screen.WindowAt(Point{605, 605}), 0u);
}

TEST(SimDesktop, AClickActivatesTheWindowUnderThePointerOrTheDesktop) {
    SimMachine m;
    Program program(m.runtime);
    program.Start();
    FrmTrap& main = *program.frmTrap.IfExists();
    const WindowHandle other = m.screen.AddWindow("Notepad", Rect{0, 0, 200, 100}, nullptr);
    m.screen.SetVisible(other, true);
    const Rect rect = m.desktop.WindowRect(main.hWnd());
    struct Case {
        const char* what;
        Point at;
        WindowHandle foreground;
    };
    const Case cases[] = {
        {"another program's window", Point{10, 10}, other},
        {"the main window between its controls", Point{rect.left + 4, rect.bottom - 4},
         main.hWnd()},
        {"the desktop", Point{1000, 10}, 0},
        {"the main window's frame", Point{rect.right - 1, rect.top + 20}, main.hWnd()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(m.user.ClickAt(c.at));  // no control there
        EXPECT_EQ(m.screen.Foreground(), c.foreground);
    }
    const Rect hide = m.user.ScreenRectOf("frmTrap", "cmdHide");
    EXPECT_TRUE(m.user.ClickAt(Point{hide.left + 2, hide.top + 2}));
    EXPECT_FALSE(m.screen.FindByName("frmTrap")->visible);
}

TEST(SimDesktop, AnActivatedFormThatWaitsOnAModalOneHandsTheActivationOn) {
    SimMachine m;
    m.settings.PutText("Password", StoredForm("secret"));
    Program program(m.runtime);
    program.Start();
    FrmTrap& main = *program.frmTrap.IfExists();
    bool checked = false;
    m.host.WhenShown("frmChangePass", [&] {
        const WindowHandle dialog = program.frmChangePass.IfExists()->hWnd();
        m.screen.SetForeground(main.hWnd());
        EXPECT_EQ(m.screen.Foreground(), main.hWnd());
        m.host.RunFor(1);
        EXPECT_EQ(m.screen.Foreground(), dialog);
        checked = true;
        m.user.PressEsc("frmChangePass");
    });
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdChangePassword"));
    EXPECT_TRUE(checked);
}

// A form whose query-unload moves it in the stacking order, as a band change
// does, without SWP_NOACTIVATE: the activation arrives during the unload.
class ActivatedOnTheWayOut : public Form {
public:
    explicit ActivatedOnTheWayOut(Runtime& runtime) : Form(runtime, Design()) {}
    static FormDesign Design() {
        FormDesign design;
        design.name = "frmOut";
        design.clientWidth = design.clientHeight = 1500;
        return design;
    }
    void Form_Activate() override { ++activations; }
    void Form_QueryUnload(int&, int) override { Rt().Api().BringToFront(hWnd()); }
    int activations = 0;
};

TEST(SimDesktop, AnActivationDuringTheUnloadReachesNoHandler) {
    SimMachine m;
    ActivatedOnTheWayOut form(m.runtime);
    m.runtime.Show(form);
    EXPECT_EQ(form.activations, 1);
    const WindowHandle other = m.screen.AddWindow("Notepad", Rect{0, 0, 100, 100}, nullptr);
    m.screen.SetVisible(other, true);
    m.screen.SetForeground(other);
    m.runtime.Unload(form);
    EXPECT_FALSE(form.Loaded());
    EXPECT_EQ(form.activations, 1);
}

// A form with two buttons that take the focus, the first first.
class TwoButtons : public Form {
public:
    explicit TwoButtons(Runtime& runtime) : Form(runtime, Design()) {}
    static FormDesign Design() {
        FormDesign design;
        design.name = "frmTwo";
        design.clientWidth = design.clientHeight = 1500;
        for (const char* name : {"cmdFirst", "cmdSecond"}) {
            ControlDesign button{ControlKind::Button, name, name, 0, 0, 600, 300};
            button.tabIndex = static_cast<int>(design.controls.size());
            design.controls.push_back(button);
        }
        return design;
    }
};

// Unloaded and loaded again, a form gets a new window: nothing of the old
// one comes back with it, nor what was asked of the form while it had none.
TEST(SimDesktop, AReloadedFormStartsAfreshWhereverItsLastWindowWasLeft) {
    SimMachine m;
    TwoButtons form(m.runtime);
    m.runtime.Show(form);
    const Rect placed = m.desktop.WindowRect(form.hWnd());
    ASSERT_EQ(m.host.FocusedControl(form), "cmdFirst");

    form.SetFocusTo(form.C("cmdSecond"));
    form.Move(0.0f, 0.0f);
    form.SetWindowState(kWindowStateMinimized);
    m.runtime.Unload(form);
    form.SetFocusTo(form.C("cmdSecond"));
    form.Move(1500.0f, 1500.0f);
    EXPECT_EQ(form.WindowState(), kWindowStateNormal);

    m.runtime.Show(form);
    const sim::SimWindow& window = *m.screen.Find(form.hWnd());
    EXPECT_EQ(window.rect, placed);
    EXPECT_TRUE(window.visible);
    EXPECT_FALSE(window.minimized);
    EXPECT_EQ(form.WindowState(), kWindowStateNormal);
    EXPECT_EQ(m.screen.Foreground(), form.hWnd());
    EXPECT_EQ(m.host.FocusedControl(form), "cmdFirst");
}

TEST(SimDesktop, AHotkeyBelongsToOneWindowAndItsChordGoesThereAlone) {
    SimMachine m;
    const WindowHandle first = m.screen.AddWindow("first", Rect{0, 0, 10, 10}, nullptr);
    const WindowHandle second = m.screen.AddWindow("second", Rect{0, 0, 10, 10}, nullptr);
    std::vector<std::pair<WindowHandle, int>> reached;
    m.screen.input.OnHotKey([&](WindowHandle window, int id) { reached.emplace_back(window, id); });
    const KeyChord chord{kModControl | kModAlt, 'K'};
    EXPECT_TRUE(m.desktop.RegisterHotKey(first, 3, chord.modifiers, chord.key));
    EXPECT_FALSE(m.desktop.RegisterHotKey(second, 4, chord.modifiers, chord.key));  // taken
    EXPECT_FALSE(m.desktop.RegisterHotKey(first, 3, kModAlt, 'J'));  // the id is in use
    EXPECT_TRUE(m.keyboard.Press("Ctrl+Alt+K"));
    EXPECT_TRUE(m.keyboard.Press("Alt+K"));  // another chord, for the foreground window
    EXPECT_EQ(reached, (std::vector<std::pair<WindowHandle, int>>{{first, 3}}));
    // Unregistered, or gone with its window, the chord is free again.
    m.desktop.UnregisterHotKey(first, 3);
    EXPECT_TRUE(m.desktop.RegisterHotKey(second, 4, chord.modifiers, chord.key));
    m.screen.RemoveWindow(second);
    EXPECT_TRUE(m.desktop.RegisterHotKey(first, 3, chord.modifiers, chord.key));
}

TEST(SimDesktop, IdleTimeCountsFromThePersonsLastKeyOrPointerMove) {
    SimMachine m;
    m.host.RunFor(5000);
    EXPECT_EQ(m.desktop.MillisecondsSinceInput(), 5000u);
    m.user.MovePointer(Point{3, 3});
    m.host.RunFor(700);
    EXPECT_EQ(m.desktop.MillisecondsSinceInput(), 700u);
    m.keyboard.Press("A");
    m.host.RunFor(20);
    EXPECT_EQ(m.desktop.MillisecondsSinceInput(), 20u);
    // What the program does to the pointer is no input of the person's.
    m.screen.ClipPointer(Rect{0, 0, 2, 2});
    m.host.RunFor(30);
    EXPECT_EQ(m.desktop.MillisecondsSinceInput(), 50u);
}

class StuckLoop : public ProgramTest {};

TEST_F(StuckLoop, APromptNobodyAnswersFailsTheTestInsteadOfHanging) {
    StorePassword("secret");
    Start();
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
    EXPECT_THROW(m.user.Click("frmTrap", "cmdFree"), sim::SimulationStuck);
}

}  // namespace
}  // namespace kestrune::testing
