// The notification-area icon, its popup menu, and hiding the main window.
#include <gtest/gtest.h>

#include "sim_machine.h"

namespace kestrune::testing {
namespace {

class Tray : public ProgramTest {
protected:
    void SetUp() override {
        StorePassword("secret");
        Start();
    }
    void ExpectMenusForShownWindow() {
        EXPECT_FALSE(Main().mnuShow.Visible());
        EXPECT_TRUE(Main().mnuHide.Visible());
    }
    void ExpectMenusForHiddenWindow() {
        EXPECT_TRUE(Main().mnuShow.Visible());
        EXPECT_FALSE(Main().mnuHide.Visible());
    }
    // The choice is queued before the click because the popup is answered while UseTrayIcon runs.
    // The result is false when the icon cannot be reached, as while the pointer is trapped.
    bool RightClickAndChoose(const std::string& item) {
        m.host.ChooseFromNextPopup(item);
        return m.user.UseTrayIcon(TrayClick::ContextMenu);
    }
};

// There is exactly one icon. It is owned by the main window, carries the window's own nonzero icon
// and has the tip "Kestrune".
TEST_F(Tray, TheIconIsAddedForTheMainWindowWithItsPictureAndTip) {
    ASSERT_EQ(m.screen.TrayIcons().size(), 1u);
    // Only the single entry's value is checked; its key in the TrayIcons map is not.
    const TrayIcon& icon = m.screen.TrayIcons().begin()->second;
    EXPECT_EQ(icon.owner, Main().hWnd());
    EXPECT_EQ(icon.icon, Main().Icon());
    EXPECT_NE(icon.icon, 0u);
    EXPECT_EQ(icon.tip, "Kestrune");
}

// Hide takes the window off the screen entirely rather than minimizing it. The double click
// restores it to the normal state in the foreground, and the Show and Hide items swap each way.
TEST_F(Tray, HideHidesTheWindowCompletelyAndADoubleClickBringsItBack) {
    ExpectMenusForShownWindow();
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdHide"));
    EXPECT_FALSE(IsShown("frmTrap"));
    EXPECT_FALSE(Main().Visible());
    ExpectMenusForHiddenWindow();

    ASSERT_TRUE(m.user.UseTrayIcon(TrayClick::DoubleClick));
    EXPECT_TRUE(IsShown("frmTrap"));
    EXPECT_EQ(Main().WindowState(), kWindowStateNormal);
    EXPECT_EQ(m.screen.Foreground(), Main().hWnd());
    ExpectMenusForShownWindow();
}

TEST_F(Tray, ADoubleClickWhileShownBringsTheWindowToTheFrontAndLeavesTheMenus) {
    // A second visible window is put in the foreground first, so that raising the main window
    // above it can be observed.
    const WindowHandle other = m.screen.AddWindow("Notepad", Rect{0, 0, 600, 400}, nullptr);
    m.screen.SetVisible(other, true);
    m.screen.SetForeground(other);
    ASSERT_TRUE(m.user.UseTrayIcon(TrayClick::DoubleClick));
    EXPECT_EQ(m.screen.Foreground(), Main().hWnd());
    EXPECT_TRUE(m.screen.IsAbove(Main().hWnd(), other));
    ExpectMenusForShownWindow();
}

// The empty choice only opens the popup so that its contents can be inspected. The default item
// follows the window: Hide while shown, Show while hidden. The separators mnuSplit and mnuSplit2
// count among the items.
TEST_F(Tray, RightClickOffersShowWhileHiddenAndHideWhileShown) {
    ASSERT_TRUE(RightClickAndChoose(""));
    ASSERT_TRUE(m.host.LastPopup());
    EXPECT_EQ(m.host.LastPopup()->defaultItem, "mnuHide");
    EXPECT_EQ(m.host.LastPopup()->items,
              (std::vector<std::string>{"mnuHide", "mnuSplit", "mnuTrap", "mnuOptions", "mnuSplit2",
                                        "mnuExit"}));

    ASSERT_TRUE(RightClickAndChoose("mnuHide"));
    EXPECT_FALSE(IsShown("frmTrap"));
    ASSERT_TRUE(RightClickAndChoose(""));
    EXPECT_EQ(m.host.LastPopup()->defaultItem, "mnuShow");
    // Only the first item changes between the two states; the rest of the list stays as listed
    // above.
    EXPECT_EQ(m.host.LastPopup()->items.front(), "mnuShow");

    ASSERT_TRUE(RightClickAndChoose("mnuShow"));
    EXPECT_TRUE(IsShown("frmTrap"));
    ExpectMenusForShownWindow();
}

// A single left click and a sweep of moves along the middle row of the main window must open no
// popup, must leave the window shown and must raise no message box.
TEST_F(Tray, OtherMouseMessagesAndOrdinaryMovesDoNothing) {
    ASSERT_TRUE(m.user.UseTrayIcon(TrayClick::Click));
    const Rect main = MainRect();
    for (int x = main.left; x < main.right; ++x)
        m.user.MovePointer(Point{x, (main.top + main.bottom) / 2});
    EXPECT_FALSE(m.host.LastPopup());
    EXPECT_TRUE(IsShown("frmTrap"));
    EXPECT_TRUE(m.host.MessageBoxes().empty());
}

// At 128 % scaling and above the main window is wider than 512 pixels, so
// the pointer crosses client x = 514, 515 and 517, the numbers of the icon's
// messages: a move there is still only a move.
TEST(TrayAtScreenScale, MovesOverTheWindowAreNotIconMessagesAndTheIconStillAnswers) {
    // Each DPI gets a fresh machine and program because the DPI is set on the host before the
    // program starts. At 96 the window stays narrow, and above it the window is expected to be
    // wider than 520 pixels.
    for (const int dpi : {96, 144, 192}) {
        SCOPED_TRACE("dpi " + std::to_string(dpi));
        SimMachine fresh;
        fresh.host.SetDpi(dpi);
        // The password goes straight into the settings in its stored form, before Start, so the
        // program finds it at startup.
        fresh.settings.PutText("Password", StoredForm("secret"));
        Program run(fresh.runtime);
        run.Start();
        fresh.host.RunFor(30);
        FrmTrap& main = *run.frmTrap.IfExists();
        // The sweep below runs while the pointer is trapped, so a stray icon message would show up
        // as a popup or as a lost trap.
        ASSERT_TRUE(fresh.user.Click("frmTrap", "cmdTrap"));
        const Rect rect = fresh.desktop.WindowRect(main.hWnd());
        // This ties each DPI to the case in the comment above: only above 96 does the sweep reach
        // the client x values that match the icon's messages.
        EXPECT_EQ(rect.Width() > 520, dpi > 96);
        for (int x = rect.left; x < rect.right; ++x)
            for (int y = rect.top; y < rect.bottom; y += 10) fresh.user.MovePointer(Point{x, y});
        fresh.host.RunFor(30);
        EXPECT_FALSE(fresh.host.LastPopup());
        EXPECT_TRUE(fresh.host.MessageBoxes().empty());
        // After the sweep the trap still holds, so no move was taken for an icon message.
        EXPECT_TRUE(run.Lock.IsTrapped());
        // Free again, the icon's right click opens the popup and its double click shows the window.
        fresh.host.WhenShown("frmPass", [&fresh] {
            fresh.user.TypeInto("frmPass", "txtPassword", "secret");
            fresh.user.PressEnter("frmPass");
        });
        ASSERT_TRUE(fresh.user.Click("frmTrap", "cmdFree"));
        ASSERT_TRUE(fresh.user.Click("frmTrap", "cmdHide"));
        ASSERT_TRUE(fresh.user.UseTrayIcon(TrayClick::ContextMenu));
        ASSERT_TRUE(fresh.host.LastPopup());
        EXPECT_EQ(fresh.host.LastPopup()->defaultItem, "mnuShow");
        ASSERT_TRUE(fresh.user.UseTrayIcon(TrayClick::DoubleClick));
        EXPECT_TRUE(fresh.screen.FindByName("frmTrap")->visible);
    }
}

// Only the next popup fails. The handler reports the failure in a message box, every loaded form
// stays loaded, and the following right click works normally.
TEST_F(Tray, AFailureInTheIconHandlerIsReportedAndTheProgramGoesOn) {
    m.host.FailNextPopup();
    ASSERT_TRUE(m.user.UseTrayIcon(TrayClick::ContextMenu));
    EXPECT_EQ(m.host.MessageBoxes(),
              std::vector<std::string>{
                  "Kestrune: The tray menu could not be shown. Please try again in a moment."});
    EXPECT_TRUE(m.runtime.AnyFormLoaded());
    ASSERT_TRUE(RightClickAndChoose("mnuHide"));
    EXPECT_FALSE(IsShown("frmTrap"));
}

TEST_F(Tray, TrapMouseFromThePopupWhileHiddenRestoresTheWindowAndTrapsInIt) {
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdHide"));
    ASSERT_TRUE(RightClickAndChoose("mnuTrap"));
    // RunFor gives the host time to complete the restore and trap before the checks.
    m.host.RunFor(30);
    EXPECT_TRUE(IsShown("frmTrap"));
    EXPECT_TRUE(Trapped());
    // The pointer is held within the whole window rectangle here, not only its client area.
    EXPECT_TRUE(PointerHeldIn(MainRect()));
    // While trapped the popup offers no Hide.
    EXPECT_FALSE(Main().mnuShow.Visible());
    EXPECT_FALSE(Main().mnuHide.Visible());
    // While trapped the icon cannot be reached.
    EXPECT_FALSE(m.user.UseTrayIcon(TrayClick::ContextMenu));
}

// Exit unloads every form and also removes the tray icon.
TEST_F(Tray, ExitFromThePopupEndsTheProgramAndRemovesTheIcon) {
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdHide"));
    ASSERT_TRUE(RightClickAndChoose("mnuExit"));
    EXPECT_FALSE(m.runtime.AnyFormLoaded());
    EXPECT_TRUE(m.screen.TrayIcons().empty());
}

// Minimizing is treated like Hide: the window goes invisible and the menus switch to Show.
TEST_F(Tray, MinimizingHidesTheWindowInsteadOfLeavingATaskbarButton) {
    Main().SetWindowState(kWindowStateMinimized);
    EXPECT_FALSE(Main().Visible());
    ExpectMenusForHiddenWindow();
}

// Stock GNOME has no notification area: a hidden window would have no way
// back. Hide, and Hide on startup, leave it minimized in the taskbar instead,
// and starting the program again shows it.
TEST_F(Tray, WithoutANotificationAreaHideKeepsTheWindowInTheTaskbar) {
    for (const bool onStartup : {false, true}) {
        SCOPED_TRACE(onStartup ? "Hide on startup" : "Hide");
        // Each case resets the machine. The notification area is removed before Start, so the
        // program finds none at startup.
        Fresh();
        m.desktop.RemoveNotificationArea();
        StorePassword("secret");
        if (onStartup) StoreSetting("HideOnStart", "True");
        Start();
        if (!onStartup) {
            ASSERT_TRUE(m.user.Click("frmTrap", "cmdHide"));
        }
        // The window counts as visible yet not shown: it is minimized in the taskbar instead of
        // being hidden.
        EXPECT_EQ(Main().WindowState(), kWindowStateMinimized);
        EXPECT_TRUE(Main().Visible()) << "hidden, with no icon to bring it back";
        EXPECT_TRUE(Main().Design().showInTaskbar);
        EXPECT_FALSE(IsShown("frmTrap"));

        // Deliver runs AnotherCopyStarted on the runtime, which stands for a second start of the
        // program. That call must bring the window back to normal in the foreground.
        m.runtime.Deliver([this] { program->AnotherCopyStarted(); });
        EXPECT_TRUE(IsShown("frmTrap"));
        EXPECT_EQ(Main().WindowState(), kWindowStateNormal);
        EXPECT_EQ(m.screen.Foreground(), Main().hWnd());
        // And it traps from there as ever.
        ASSERT_TRUE(m.user.Click("frmTrap", "cmdTrap"));
        EXPECT_TRUE(Trapped());
        // In this case the hold covers the client area, not the whole window rectangle.
        EXPECT_TRUE(PointerHeldIn(MainClientRect()));
    }
}

}  // namespace
}  // namespace kestrune::testing
