// The Linux face's desktop on a real X server (a private Xvfb, which
// with_xvfb.sh starts for this test), and what its main window's notice line
// tells the owner while trapped: that the hold holds, why not while another
// program holds the keyboard, and that the keyboard layout's keys that break
// every grab are on, as another program switches them on by writing the root
// window's _XKB_RULES_NAMES from a connection of its own.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "forms/runtime.h"
#include "platform/qt/qt_host.h"
#include "platform/x11/grab_breaking.h"
#include "platform/x11/hold_report.h"
#include "platform/x11/x11_desktop.h"
#include "program/frm_trap_design.h"
#include "qt_test_app.h"

// fontconfig and libdbus (which Qt's xcb platform starts) keep allocations
// of their own until the process ends, which the leak checker of the
// sanitized build reports: not this program's to mend.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the sanitizer's hook
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
// What the X libraries do as Qt's xcb platform starts, which the sanitized
// build's strict checks flag (x11_asan.supp says what).
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the sanitizer's hook
extern "C" const char* __asan_default_options() {
    return "suppressions=" KESTRUNE_X11_ASAN_SUPPRESSIONS;
}

namespace kestrune {

namespace {

using namespace std::string_literals;

// Another program on the same display, with a connection of its own.
class OtherProgram {
public:
    OtherProgram() : connection_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~OtherProgram() { xcb_disconnect(connection_); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    bool Connected() const { return xcb_connection_has_error(connection_) == 0; }

    bool GrabKeyboard() {
        xcb_grab_keyboard_reply_t* reply =
            xcb_grab_keyboard_reply(connection_,
                                    xcb_grab_keyboard(connection_, 1, root_, XCB_CURRENT_TIME,
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                    nullptr);
        const bool held = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(reply);
        return held;
    }
    void UngrabKeyboard() {
        xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
        xcb_flush(connection_);
    }

    // Writes the root's _XKB_RULES_NAMES as setxkbmap does, or with another
    // type and format.
    void SetRulesNames(const std::string& bytes, xcb_atom_t type = XCB_ATOM_STRING,
                       std::uint8_t format = 8) {
        const xcb_atom_t names = Atom("_XKB_RULES_NAMES");
        const auto count = static_cast<std::uint32_t>(bytes.size() / (format / 8));
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, names, type, format, count,
                            bytes.data());
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

private:
    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
};

const std::string kOn = "evdev\0pc105\0us\0\0grab:break_actions\0"s;
const std::string kOnElsewise = "evdev\0pc105\0us,de\0\0ctrl:nocaps,grab:break_actions\0"s;
const std::string kOff = "evdev\0pc105\0us\0\0\0"s;

class TrappedOnX : public ::testing::Test {
protected:
    TrappedOnX() {
        window_ = host_.WidgetOf(host_.CreateFormWindow(main_));
        window_->show();
        QApplication::instance()->installNativeEventFilter(&desktop_);
        QObject::connect(&closer_, &QTimer::timeout, [this] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                ++boxes_;
                box->close();
            }
        });
        closer_.start(100);
        Settle();
    }
    ~TrappedOnX() override {
        QApplication::instance()->removeNativeEventFilter(&desktop_);
        host_.DestroyFormWindow(main_);
    }

    static xcb_connection_t* QtConnection() {
        return qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    }

    // Lets what the X server sent and what was posted be handled: the
    // event loop runs for a while (no time is asserted).
    static void Settle() {
        QElapsedTimer since;
        since.start();
        while (since.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    // As the program traps and frees: the pointer and the keyboard together.
    void Trap() {
        const QRect at = window_->frameGeometry();
        desktop_.HoldPointer(main_.hWnd(),
                             Rect{at.left(), at.top(), at.right() + 1, at.bottom() + 1});
        ASSERT_TRUE(desktop_.GuardKeyboard(true));
        Settle();
    }
    void Free() {
        desktop_.GuardKeyboard(false);
        desktop_.FreePointer();
        Settle();
    }

    // What the owner was told in the notice line since it was last wiped,
    // whole (the line shows as much of it as fits), beyond the standing word
    // that the hold holds.
    std::string Told() const {
        const auto* line = window_->findChild<QLabel*>(QStringLiteral("notice"));
        const std::string told =
            line && line->isVisible() ? line->toolTip().toStdString() : std::string();
        return told == kHeldText ? std::string() : told;
    }
    // The whole of what the notice line says now.
    std::string Line() const {
        const auto* line = window_->findChild<QLabel*>(QStringLiteral("notice"));
        return line && line->isVisible() ? line->toolTip().toStdString() : std::string();
    }
    // Runs the event loop until the line says text, for up to 5 s; whether it does.
    bool LineComesToSay(const std::string& text) const {
        QElapsedTimer since;
        since.start();
        while (Line() != text && since.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        return Line() == text;
    }
    void WipeNotice() {
        if (auto* line = window_->findChild<QLabel*>(QStringLiteral("notice")))
            line->setToolTip(QString());
    }

    struct AppUp {
        AppUp() { TestApp("xcb"); }
    } app_;  // before the host
    QtHost host_{96};
    SimSystem system_{host_};
    Form main_{system_.runtime, FrmTrapDesign(kLinuxWording)};
    QWidget* window_ = nullptr;
    X11Desktop desktop_{host_, QtConnection(), true};
    QTimer closer_;
    int boxes_ = 0;
    OtherProgram other_;
};

class GrabBreakingKeys : public TrappedOnX {};
class HoldLine : public TrappedOnX {};

// Trapped while another program holds the keyboard: the line says, once a
// second has passed, that the keyboard is not held and why, and once the
// other program lets go, that both are held.
TEST_F(HoldLine, SaysWhyTheKeyboardIsNotHeldAndThenThatBothAre) {
    ASSERT_TRUE(other_.Connected());
    ASSERT_TRUE(other_.GrabKeyboard()) << "the other program could not take the keyboard";
    const QRect at = window_->frameGeometry();
    desktop_.HoldPointer(main_.hWnd(), Rect{at.left(), at.top(), at.right() + 1, at.bottom() + 1});
    EXPECT_FALSE(desktop_.GuardKeyboard(true)) << "held though another program has it";
    EXPECT_TRUE(LineComesToSay(WhyNotHeld({true, false, Refusal::None, Refusal::AnotherProgram})))
        << "says \"" << Line() << "\"";
    other_.UngrabKeyboard();
    EXPECT_TRUE(LineComesToSay(kHeldText)) << "says \"" << Line() << "\"";
    Free();
    EXPECT_EQ(Line(), "") << "the line outlives the trap";
}

TEST_F(GrabBreakingKeys, AreToldOfInTheHeldWindowAtTheTrapsStartAndEachTimeTheyComeOn) {
    ASSERT_TRUE(other_.Connected());
    other_.SetRulesNames(kOn);
    Settle();
    EXPECT_EQ(Told(), "") << "told while free";

    Trap();
    EXPECT_EQ(Told(), kGrabBreakingNotice) << "not told as the trap starts";
    WipeNotice();
    other_.SetRulesNames(kOnElsewise);
    Settle();
    EXPECT_EQ(Told(), "") << "told again while the keys stayed on";

    other_.SetRulesNames(kOff);
    Settle();
    EXPECT_EQ(Told(), "") << "told when the keys went off";
    other_.SetRulesNames(kOn);
    Settle();
    EXPECT_EQ(Told(), kGrabBreakingNotice) << "not told when the keys came on during the trap";

    Free();
    EXPECT_EQ(Told(), "") << "the notice outlives the trap";
    other_.SetRulesNames(kOff);
    other_.SetRulesNames(kOn);
    Settle();
    EXPECT_EQ(Told(), "") << "told while free";
    EXPECT_EQ(boxes_, 0) << "a box opened";

    Trap();
    EXPECT_EQ(Told(), kGrabBreakingNotice) << "not told as the next trap starts";
    Free();
    EXPECT_EQ(boxes_, 0) << "a box opened";
}

TEST_F(GrabBreakingKeys, NamesThatCannotBeReadSayNothingAndHoldOn) {
    ASSERT_TRUE(other_.Connected());
    other_.SetRulesNames(kOff);
    Trap();
    // Another type, another format, bytes of no meaning, the property gone.
    other_.SetRulesNames("grab:break_actions", XCB_ATOM_CARDINAL, 8);
    other_.SetRulesNames("grab:break_actions\0\0"s, XCB_ATOM_STRING, 16);
    other_.SetRulesNames("\xff\0\xfe\0\0\0\0\0\0\x80"s);
    other_.SetRulesNames(""s);
    Settle();
    EXPECT_EQ(Told(), "");
    EXPECT_EQ(boxes_, 0) << "a box opened";
    EXPECT_TRUE(desktop_.GuardKeyboard(true)) << "the trap no longer holds the keyboard";
    other_.SetRulesNames(kOn);
    Settle();
    EXPECT_EQ(Told(), kGrabBreakingNotice) << "not told once the names could be read again";
    Free();
    desktop_.GuardKeyboard(false);
}

}  // namespace

}  // namespace kestrune
