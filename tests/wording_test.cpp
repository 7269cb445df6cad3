// The program speaks of the owner's system in that system's words: on
// Windows "Start when Windows Loads" exactly as ever, on a Linux desktop
// "Start when I log in" for the same setting, and no caption or message
// there speaks of Windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/frm_change_pass_design.h"
#include "program/frm_options_design.h"
#include "program/frm_pass_design.h"
#include "sim_machine.h"

namespace kestrune::testing {

namespace {

struct Words {
    std::string system;
    const Wording* wording;
    std::string checkBox;
    std::string startFailed;  // what could not be read, as the owner is told
    std::string keys;         // the keys the guard holds back, as the owner is told
};

class Speaking : public ProgramTest, public ::testing::WithParamInterface<Words> {};

// Every caption a person can see, on every window and in the tray menu.
std::vector<std::string> Captions(FrmTrap& main) {
    std::vector<std::string> captions;
    for (const auto& control : main.Controls()) captions.emplace_back(control->Text());
    for (const FormDesign& design : {FrmPassDesign(), FrmChangePassDesign(), FrmOptionsDesign()})
        for (const ControlDesign& control : design.controls) captions.push_back(control.caption);
    return captions;
}

TEST_P(Speaking, TheAutostartBoxAndEveryMessageAboutTheSystemUseItsWords) {
    const Words& w = GetParam();
    m.desktop.UseWords(*w.wording);
    StorePassword("secret");
    StoreSetting("TrapOnStart", "True");
    m.autostart.DenyAccess();
    m.screen.RefuseKeyboardHook(4);  // the guard cannot be set: the owner is told which keys
    Start();
    m.host.RunFor(1000);
    EXPECT_EQ(Main().chkLoadWithWin.Text(), w.checkBox);
    EXPECT_EQ(Main().chkLoadWithWin.Value(), 0);
    AnswerPrompt("secret");
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdFree"));
    m.host.RunFor(3000);
    ASSERT_FALSE(Trapped());
    const std::vector<std::string> captions = Captions(Main());
    ASSERT_TRUE(m.user.Click("frmTrap", "chkLoadWithWin"));
    ASSERT_TRUE(m.user.Click("frmTrap", "cmdExit"));
    m.host.RunFor(2000);

    const std::vector<std::string>& told = m.host.MessageBoxes();
    ASSERT_EQ(told.size(), 3u) << ::testing::PrintToString(told);
    EXPECT_NE(told[0].find(w.keys + " and other programs"), std::string::npos) << told[0];
    EXPECT_NE(told[1].find(w.startFailed + " could not be read"), std::string::npos) << told[1];
    EXPECT_EQ(told[2],
              "Kestrune: These settings could not be saved and keep their earlier values: " +
                  w.checkBox + ".");
    if (w.system == "Windows") return;
    for (const std::string& caption : captions)
        EXPECT_EQ(caption.find("Windows"), std::string::npos) << caption;
    for (const std::string& message : told)
        EXPECT_EQ(message.find("Windows"), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(
    OnEachSystem, Speaking,
    ::testing::Values(Words{"Windows", &kWindowsWording, "Start when Windows Loads",
                            "whether it starts with Windows", "Alt+Tab, the Windows key"},
                      Words{"Linux", &kLinuxWording, "Start when I log in",
                            "whether it starts when you log in", "Alt+Tab, the Super key"}),
    [](const ::testing::TestParamInfo<Words>& words) { return words.param.system; });

}  // namespace

}  // namespace kestrune::testing
