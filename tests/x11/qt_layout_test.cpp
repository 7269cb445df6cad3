// Every form as the Linux face lays it out, with Debian's default font
// (DejaVu Sans) at 96 and 144 DPI and with a 12-point font, without an X
// display (Qt's offscreen platform): each control shows its text whole,
// lies within its window, and covers no other control.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "forms/runtime.h"
#include "lock/quick_trap.h"
#include "platform/qt/qt_host.h"
#include "platform/x11/hold_report.h"
#include "program/frm_change_pass_design.h"
#include "program/frm_options_design.h"
#include "program/frm_pass_design.h"
#include "program/frm_trap_design.h"
#include "qt_test_app.h"

// fontconfig keeps allocations of its own until the process ends, which the
// leak checker of the sanitized build reports: not this program's to mend.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the sanitizer's hook
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace kestrune {

namespace {

struct Face {
    std::string what;
    int dpi;
    int points;  // 0: the size the program picks for the dpi
};

class LaidOut : public ::testing::TestWithParam<Face> {};

// The text as drawn: mnemonic ampersands are not shown.
QString Shown(const QString& text) {
    QString shown = text;
    shown.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// Where the style draws a button's text, an empty string if it has none.
QRect ButtonTextRect(const QAbstractButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    QStyle::SubElement part = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(&button)) part = QStyle::SE_CheckBoxContents;
    if (qobject_cast<const QRadioButton*>(&button)) part = QStyle::SE_RadioButtonContents;
    return button.style()->subElementRect(part, &option, &button);
}

// What is wrong with how one control shows its text; empty when it fits.
std::string TextProblem(const QWidget& widget) {
    const QFontMetrics metrics(widget.font());
    const auto lacks = [&](const QString& text, const QRect& room) -> std::string {
        const int width = metrics.horizontalAdvance(Shown(text));
        if (width <= room.width() && metrics.height() <= room.height()) return "";
        return "\"" + Shown(text).toStdString() + "\" needs " + std::to_string(width) + "x" +
               std::to_string(metrics.height()) + " and has " + std::to_string(room.width()) + "x" +
               std::to_string(room.height());
    };
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return lacks(button->text(), ButtonTextRect(*button));
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (label->text().isEmpty()) return "";
        if (!label->wordWrap()) return lacks(label->text(), label->contentsRect());
        const QRect room = label->contentsRect();
        const int height = label->heightForWidth(room.width());
        if (height <= room.height()) return "";
        return "\"" + label->text().toStdString() + "\" needs " + std::to_string(height) +
               " high, wrapped, and has " + std::to_string(room.height());
    }
    if (const auto* box = qobject_cast<const QLineEdit*>(&widget)) {
        QStyleOptionFrame option;
        option.initFrom(box);
        option.lineWidth =
            box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
        const QRect room = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
        if (metrics.height() <= room.height()) return "";
        return "a line of text needs " + std::to_string(metrics.height()) + " and has " +
               std::to_string(room.height());
    }
    return "";
}

// The Linux face's host at the face's DPI and font, over the sim's system.
struct FacedHost {
    explicit FacedHost(const Face& face) : host(face.dpi) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(face.points > 0
                              ? static_cast<int>(std::lround(face.points * face.dpi / 72.0))
                              : QApplication::font().pixelSize());
        QApplication::setFont(font);
    }
    struct AppUp {
        AppUp() { TestApp("offscreen"); }
    } app;  // before the host
    QtHost host;
    SimSystem system{host};
    Runtime& runtime = system.runtime;
};

TEST_P(LaidOut, EveryControlShowsItsTextWholeWithinItsWindowCoveringNoOther) {
    const Face& face = GetParam();
    FacedHost faced(face);
    QtHost& host = faced.host;
    Runtime& runtime = faced.runtime;
    ASSERT_EQ(QFontInfo(QApplication::font()).family(), QStringLiteral("DejaVu Sans"))
        << "Debian's default font is not installed (fonts-dejavu-core)";
    const std::vector<FormDesign> designs = {FrmTrapDesign(kLinuxWording), FrmPassDesign(),
                                             FrmChangePassDesign(), FrmOptionsDesign(),
                                             FrmOptionsDesign(QuickTrapsLackedText(false, false))};
    for (const FormDesign& design : designs) {
        Form form(runtime, design);
        const WindowHandle handle = host.CreateFormWindow(form);
        QWidget* window = host.WidgetOf(handle);
        ASSERT_NE(window, nullptr) << design.name;
        const QRect client = window->contentsRect();
        std::vector<QWidget*> controls;
        for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            controls.push_back(control);
        ASSERT_GE(controls.size(), 4u) << design.name;
        int texts = 0;
        for (QWidget* control : controls) {
            const std::string where =
                face.what + ", " + design.name + " " + control->metaObject()->className() + " at " +
                std::to_string(control->x()) + "," + std::to_string(control->y());
            EXPECT_EQ(TextProblem(*control), "") << where;
            if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLabel*>(control)) ++texts;
            // The main window's frame is drawn with its top edge hidden, above the window.
            if (control->inherits("QGroupBox")) continue;
            EXPECT_TRUE(client.contains(control->geometry())) << where << " lies outside";
            for (QWidget* other : controls) {
                if (other == control || other->inherits("QGroupBox")) continue;
                EXPECT_FALSE(control->geometry().intersects(other->geometry()))
                    << where << " covers the " << other->metaObject()->className() << " at "
                    << other->x() << "," << other->y();
            }
        }
        EXPECT_GE(texts, 3) << design.name;
        host.DestroyFormWindow(form);
    }
}

// While a trap holds the input, a notice goes into the main window's notice
// line and holds nothing up; once free, it is a box again.
TEST_P(LaidOut, WhileTrappedANoticeShowsInTheMainWindowAndOpensNoBox) {
    const Face& face = GetParam();
    FacedHost faced(face);
    QtHost& host = faced.host;
    Runtime& runtime = faced.runtime;
    Form main(runtime, FrmTrapDesign(kLinuxWording));
    QWidget* window = host.WidgetOf(host.CreateFormWindow(main));
    ASSERT_NE(window, nullptr);
    window->show();

    // A box that opens is closed after a while and counted, so the test
    // ends either way.
    int boxes = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&boxes] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            ++boxes;
            box->close();
        }
    });
    closer.start(200);

    const std::string text =
        "Kestrune cannot hold back the keyboard at the moment: the task-switching keys and other "
        "programs may still get what is typed. The pointer stays trapped, and Kestrune keeps "
        "trying.";
    host.SetInputHeld(true);
    host.MessageBox(text, "Kestrune");
    EXPECT_EQ(boxes, 0) << face.what << ": a box opened during the trap";
    auto* line = window->findChild<QLabel*>(QStringLiteral("notice"));
    ASSERT_NE(line, nullptr) << face.what;
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->toolTip().toStdString(), text);
    const QString shown = line->text();
    EXPECT_TRUE(shown.size() > 20 && QString::fromStdString(text).startsWith(shown.chopped(1)))
        << face.what << ": shows \"" << shown.toStdString() << "\"";
    EXPECT_LE(QFontMetrics(line->font()).horizontalAdvance(shown), line->contentsRect().width());
    EXPECT_GE(line->contentsRect().height(), QFontMetrics(line->font()).height());
    EXPECT_TRUE(window->contentsRect().contains(line->geometry())) << face.what;
    for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control == line || control->inherits("QGroupBox") || !control->isVisible()) continue;
        EXPECT_FALSE(line->geometry().intersects(control->geometry()))
            << face.what << ": the notice covers the " << control->metaObject()->className()
            << " at " << control->x() << "," << control->y();
    }

    host.SetInputHeld(false);
    EXPECT_FALSE(line->isVisible()) << "the notice outlives the trap";
    host.MessageBox("Free again.", "Kestrune");
    EXPECT_EQ(boxes, 1) << "once free, a notice is a box again";
    host.DestroyFormWindow(main);
}

// While trapped the line says what is held, and why not: the first
// sentence, which names the part and the reason, shows whole at every face,
// and a notice takes the line as what it is.
TEST_P(LaidOut, TheHoldsWordsShowTheirFirstSentenceWhole) {
    const Face& face = GetParam();
    FacedHost faced(face);
    QtHost& host = faced.host;
    Form main(faced.runtime, FrmTrapDesign(kLinuxWording));
    QWidget* window = host.WidgetOf(host.CreateFormWindow(main));
    ASSERT_NE(window, nullptr);
    window->show();
    EXPECT_FALSE(host.ShowInNoticeLine(LineShows::Held, kHeldText)) << "shown while free";
    host.SetInputHeld(true);

    std::vector<std::string> texts = {kHeldText};
    for (const Refusal reason : kRefusals) {
        texts.push_back(WhyNotHeld({false, true, reason, Refusal::None}));
        texts.push_back(WhyNotHeld({true, false, Refusal::None, reason}));
        texts.push_back(WhyNotHeld({false, false, reason, Refusal::AnotherProgram}));
    }
    for (const std::string& text : texts) {
        ASSERT_TRUE(host.ShowInNoticeLine(LineShows::Why, text));
        auto* line = window->findChild<QLabel*>(QStringLiteral("notice"));
        ASSERT_NE(line, nullptr);
        const QString first = QString::fromStdString(text.substr(0, text.find(". ") + 1));
        EXPECT_TRUE(line->text().startsWith(first))
            << face.what << ": shows \"" << line->text().toStdString() << "\"";
        EXPECT_EQ(line->toolTip().toStdString(), text);
        EXPECT_EQ(host.NoticeLineShows(), LineShows::Why);
    }
    host.MessageBox("A notice.", "Kestrune");
    EXPECT_EQ(host.NoticeLineShows(), LineShows::Notice);
    host.SetInputHeld(false);
    EXPECT_EQ(host.NoticeLineShows(), LineShows::Nothing);
    host.DestroyFormWindow(main);
}

INSTANTIATE_TEST_SUITE_P(DejaVuSans, LaidOut,
                         ::testing::Values(Face{"96 DPI", 96, 0}, Face{"144 DPI", 144, 0},
                                           Face{"96 DPI, 12 pt", 96, 12},
                                           Face{"144 DPI, 12 pt", 144, 12}),
                         [](const ::testing::TestParamInfo<Face>& face) {
                             return "Dpi" + std::to_string(face.param.dpi) +
                                    (face.param.points ? "Font12pt" : "DefaultFont");
                         });

}  // namespace

}  // namespace kestrune
