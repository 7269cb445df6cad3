// The Linux face's forms answer the keyboard as a person at them expects,
// driven through Qt's own key handling (QtTest, without an X display: Qt's
// offscreen platform).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <map>
#include <string>

#include "forms/runtime.h"
#include "platform/qt/qt_host.h"
#include "program/frm_trap_design.h"
#include "qt_test_app.h"

// fontconfig keeps allocations of its own until the process ends, which the
// leak checker of the sanitized build reports: not this program's to mend.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the sanitizer's hook
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace kestrune {

namespace {

// Alt and a button's underlined letter click it as the key goes down, as on
// Windows: Trap Mouse holds the pointer before the program's next event,
// not after a pause that shows the button pressed. A disabled button is not
// clicked, and none is clicked twice.
TEST(FormKeys, AltAndAButtonsLetterClicksItAtOnce) {
    TestApp("offscreen");
    QtHost host(96);
    SimSystem system(host);
    Form main(system.runtime, FrmTrapDesign(kLinuxWording));
    QWidget* window = host.WidgetOf(host.CreateFormWindow(main));
    ASSERT_NE(window, nullptr);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    std::map<std::string, int> clicks;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        QObject::connect(button, &QAbstractButton::clicked,
                         [&clicks, button] { ++clicks[button->text().toStdString()]; });

    struct Case {
        std::string button;
        Qt::Key letter;
        int clicked;  // 0: disabled
    };
    const Case cases[] = {
        {"&Trap Mouse", Qt::Key_T, 1},
        {"Change &Password", Qt::Key_P, 1},
        {"E&xit", Qt::Key_X, 1},
        {"&Free Mouse", Qt::Key_F, 0},
    };
    for (const Case& each : cases) {
        QTest::keyClick(window, each.letter, Qt::AltModifier);
        // Before the event loop runs again.
        EXPECT_EQ(clicks[each.button], each.clicked) << "Alt+" << each.button << ", at once";
    }
    // Once the loop has run a while: none clicked again.
    QTest::qWait(300);
    for (const Case& each : cases)
        EXPECT_EQ(clicks[each.button], each.clicked) << "Alt+" << each.button << ", in all";
    EXPECT_EQ(clicks.size(), std::size(cases)) << "another button was clicked";
    host.DestroyFormWindow(main);
}

}  // namespace

}  // namespace kestrune
