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
    bool RightClickAndChoose(const std::string& item) {
        m.host.ChooseFromNextPopup(item);
        return m.user.UseTrayIcon(kWmRButtonUp);
    }
};

TEST_F(Tray, TheIconIsAddedWithItsTipAndCallback) {
    ASSERT_EQ(m.screen.TrayIcons().size(), 1u);
    const NotifyIconData& icon = m.screen.TrayIcons().begin()->second;
    EXPECT_EQ(icon.hWnd, Main().hWnd());
    EXPECT_EQ(icon.uID, 1u);
    EXPECT_EQ(icon.uFlags, kNifMessage | kNifIcon | kNifTip);
    EXPECT_EQ(icon.uCallbackMessage, kWmMouseMove);
    EXPECT_EQ(icon.hIcon, Main().Icon());
    EXPECT_NE(icon.hIcon, 0u);
    EXPECT_EQ(icon.szTip.size(), 64u);
    EXPECT_EQ(icon.szTip.substr(0, 9), std::string("Kestrune") + '\0');
    EXPECT_EQ(icon.szTip.find_first_not_of(' ', 9), std::string::npos);
}

TEST_F(Tray, HideHidesTheWindowCompletelyAndADoubleClickBringsItBack) {
    ExpectMenusForShownWindow();
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdHide"));
    EXPECT_FALSE(IsShown("frmTrap"));
    EXPECT_FALSE(Main().Visible());
    ExpectMenusForHiddenWindow();

    ASSERT_TRUE(m.user.UseTrayIcon(kWmLButtonDblClk));
    EXPECT_TRUE(IsShown("frmTrap"));
    EXPECT_EQ(Main().WindowState(), kWindowStateNormal);
    EXPECT_EQ(m.screen.Foreground(), Main().hWnd());
    ExpectMenusForShownWindow();
}

TEST_F(Tray, ADoubleClickWhileShownBringsTheWindowToTheFrontAndLeavesTheMenus) {
    const WindowHandle other = m.screen.AddWindow("Notepad", Rect{0, 0, 600, 400}, nullptr);
    m.screen.SetVisible(other, true);
    m.screen.SetForeground(other);
    ASSERT_TRUE(m.user.UseTrayIcon(kWmLButtonDblClk));
    EXPECT_EQ(m.screen.Foreground(), Main().hWnd());
    EXPECT_TRUE(m.screen.IsAbove(Main().hWnd(), other));
    ExpectMenusForShownWindow();
}

TEST_F(Tray, RightClickOffersShowWhileHiddenAndHideWhileShown) {
    ASSERT_TRUE(RightClickAndChoose(""));
    ASSERT_TRUE(m.host.LastPopup());
    EXPECT_EQ(m.host.LastPopup()->defaultItem, "mnuHide");
    EXPECT_EQ(m.host.LastPopup()->items,
              (std::vector<std::string>{"mnuHide", "mnuSplit", "mnuTrap", "mnuSplit2", "mnuExit"}));

    ASSERT_TRUE(RightClickAndChoose("mnuHide"));
    EXPECT_FALSE(IsShown("frmTrap"));
    ASSERT_TRUE(RightClickAndChoose(""));
    EXPECT_EQ(m.host.LastPopup()->defaultItem, "mnuShow");
    EXPECT_EQ(m.host.LastPopup()->items.front(), "mnuShow");

    ASSERT_TRUE(RightClickAndChoose("mnuShow"));
    EXPECT_TRUE(IsShown("frmTrap"));
    ExpectMenusForShownWindow();
}

TEST_F(Tray, OtherMouseMessagesAndOrdinaryMovesDoNothing) {
    ASSERT_TRUE(m.user.UseTrayIcon(kWmLButtonUp));
    m.runtime.MouseMoved(Main(), 0, 0, 200, 40);  // the pointer crossing the window itself
    EXPECT_FALSE(m.host.LastPopup());
    EXPECT_TRUE(IsShown("frmTrap"));
    EXPECT_TRUE(m.host.MessageBoxes().empty());
}

TEST_F(Tray, AFailureInTheIconHandlerIsReportedAndTheProgramGoesOn) {
    m.host.FailNextPopup();
    ASSERT_TRUE(m.user.UseTrayIcon(kWmRButtonUp));
    EXPECT_EQ(m.host.MessageBoxes(), std::vector<std::string>{"Kestrune: frmTrap MouseMove"});
    EXPECT_TRUE(m.runtime.AnyFormLoaded());
    ASSERT_TRUE(RightClickAndChoose("mnuHide"));
    EXPECT_FALSE(IsShown("frmTrap"));
}

TEST_F(Tray, TrapMouseFromThePopupWhileHiddenRestoresTheWindowAndTrapsInIt) {
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdHide"));
    ASSERT_TRUE(RightClickAndChoose("mnuTrap"));
    m.host.RunFor(30);
    EXPECT_TRUE(IsShown("frmTrap"));
    EXPECT_TRUE(Trapped());
    EXPECT_TRUE(PointerHeldIn(MainRect()));
    ExpectMenusForShownWindow();
    // While trapped the icon cannot be reached.
    EXPECT_FALSE(m.user.UseTrayIcon(kWmRButtonUp));
}

TEST_F(Tray, ExitFromThePopupEndsTheProgramAndRemovesTheIcon) {
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdHide"));
    ASSERT_TRUE(RightClickAndChoose("mnuExit"));
    EXPECT_FALSE(m.runtime.AnyFormLoaded());
    EXPECT_TRUE(m.screen.TrayIcons().empty());
}

TEST_F(Tray, MinimizingHidesTheWindowInsteadOfLeavingATaskbarButton) {
    Main().SetWindowState(kWindowStateMinimized);
    EXPECT_FALSE(Main().Visible());
    ExpectMenusForHiddenWindow();
}

}  // namespace
}  // namespace kestrune::testing
