// The controls of a form under Qt, made from their designs and kept in step
// with their properties; what the user does to them goes to the runtime.
#include "platform/qt/qt_form.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcutEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <cmath>
#include <vector>

#include "forms/control_order.h"
#include "forms/grown_layout.h"
#include "forms/runtime.h"
#include "forms/twips.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_text.h"
#include "platform/secret_memory.h"

namespace kestrune {

namespace {

// Overwrites the text a password box holds before the box lets it go: the
// QString text() returns shares its block with the box's own, so writing
// through it reaches the box's copy. (Qt keeps no other whole copy, but may
// leave earlier, shorter blocks and its undo steps in freed memory.)
void WipeLineEditText(QLineEdit& box) {
    const QString held = box.text();
    if (held.isEmpty()) return;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): the shared block itself is the point
    WipeBytes(const_cast<QChar*>(held.constData()),
              static_cast<std::size_t>(held.size()) * sizeof(QChar));
}

// A label this tall holds two lines of the dialog font.
constexpr int kTwoLinesTwips = 390;

Qt::CheckState CheckStateOf(int value) {
    switch (value) {
        case 1:
            return Qt::Checked;
        case 2:
            return Qt::PartiallyChecked;
        default:
            return Qt::Unchecked;
    }
}

// Alt and a button's underlined letter click it as the key goes down, as on
// Windows. Qt's own button shows itself pressed for 100 ms first and only
// then clicks, which held Trap Mouse's grabs back by as much.
class PushButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    bool event(QEvent* event) override {
        // A letter two controls share moves the focus between them, as Qt does.
        if (event->type() == QEvent::Shortcut &&
            !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
            setFocus(Qt::ShortcutFocusReason);
            click();
            return true;
        }
        return QPushButton::event(event);
    }
};

QWidget* MakeWidget(const Control& control, QWidget* parent) {
    const ControlDesign& design = control.Design();
    const QString text = FromAnsi(control.Text());
    switch (design.kind) {
        case ControlKind::Button: {
            auto* button = new PushButton(text, parent);
            button->setAutoDefault(false);
            button->setDefault(design.isDefault);
            return button;
        }
        case ControlKind::TextBox: {
            auto* box = new QLineEdit(text, parent);
            if (design.passwordChar != 0) box->setEchoMode(QLineEdit::Password);
            if (design.maxLength > 0) box->setMaxLength(design.maxLength);
            // What the box holds is the program's to read: no context menu copies it out.
            if (design.passwordChar != 0) box->setContextMenuPolicy(Qt::NoContextMenu);
            return box;
        }
        case ControlKind::CheckBox: {
            auto* box = new QCheckBox(text, parent);
            box->setTristate(control.Value() == 2);
            box->setCheckState(CheckStateOf(control.Value()));
            return box;
        }
        case ControlKind::OptionButton: {
            auto* option = new QRadioButton(text, parent);
            // The runtime selects and clears the options of a group.
            option->setAutoExclusive(false);
            option->setChecked(control.Value() == 1);
            return option;
        }
        case ControlKind::Label: {
            auto* label = new QLabel(text, parent);
            label->setAlignment((design.centered ? Qt::AlignHCenter : Qt::AlignLeft) |
                                Qt::AlignTop);
            // Wrapped only where the design leaves room for more than one line.
            label->setWordWrap(design.height >= kTwoLinesTwips);
            // A label's mnemonic (Alt and its letter) leads to the control
            // made after it, its buddy; without one, & is plain text.
            if (control.Text().find('&') == std::string::npos) label->setTextFormat(Qt::PlainText);
            return label;
        }
        case ControlKind::Frame:
            return new QGroupBox(text, parent);
        case ControlKind::Picture: {
            auto* picture = new QLabel(parent);
            picture->setPixmap(ProgramIcon().pixmap(32, 32));
            picture->setAlignment(Qt::AlignCenter);
            return picture;
        }
        case ControlKind::Timer:
        case ControlKind::MenuItem:
            break;
    }
    return nullptr;
}

// A check box or an option button shows what the program holds, not what a
// click toggled it to: the runtime decides the new value.
void ShowValue(QWidget* widget, int value) {
    if (auto* box = dynamic_cast<QCheckBox*>(widget)) {
        if (value == 2) box->setTristate(true);
        box->setCheckState(CheckStateOf(value));
    } else if (auto* option = dynamic_cast<QRadioButton*>(widget)) {
        option->setChecked(value == 1);
    }
}

Control* FirstButtonWhere(const Form& form, bool ControlDesign::*flag) {
    for (const auto& control : form.Controls())
        if (control->Kind() == ControlKind::Button && control->Design().*flag &&
            HasNativeWindow(control->Design()))
            return control.get();
    return nullptr;
}

// The part of a button, check box or option button the style draws its
// text in, at the widget's present size.
QRect ButtonTextRoom(const QAbstractButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    QStyle::SubElement part = QStyle::SE_PushButtonContents;
    if (dynamic_cast<const QCheckBox*>(&button)) part = QStyle::SE_CheckBoxContents;
    if (dynamic_cast<const QRadioButton*>(&button)) part = QStyle::SE_RadioButtonContents;
    return button.style()->subElementRect(part, &option, &button);
}

// What a widget needs for its text to show whole at its font: its present
// size widened and heightened by what the text lacks in the part it is
// drawn in. A text box needs the height of one line; a picture, its image.
QSize NeededSize(const QWidget& widget) {
    const QFontMetrics metrics = widget.fontMetrics();
    QRect room;
    QSize text;
    if (const auto* button = dynamic_cast<const QAbstractButton*>(&widget)) {
        room = ButtonTextRoom(*button);
        text = metrics.size(Qt::TextShowMnemonic, button->text());
    } else if (const auto* label = dynamic_cast<const QLabel*>(&widget)) {
        if (!label->pixmap().isNull()) return label->pixmap().deviceIndependentSize().toSize();
        room = label->contentsRect();
        const int flags = label->textFormat() == Qt::PlainText ? 0 : Qt::TextShowMnemonic;
        text = label->wordWrap() ? QSize(room.width(), label->heightForWidth(room.width()))
                                 : metrics.size(flags, label->text());
    } else if (dynamic_cast<const QLineEdit*>(&widget)) {
        return QSize(0, widget.sizeHint().height());
    } else {
        return QSize(0, 0);
    }
    return widget.size() + QSize(std::max(0, text.width() - room.width()),
                                 std::max(0, text.height() - room.height()));
}

}  // namespace

FormWidget::FormWidget(QtForm& record, Qt::WindowFlags flags)
    : QFrame(nullptr, flags), record_(&record) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(kFramePixels);
}

void FormWidget::Remake() {
    const QString role = windowRole();
    hide();
    destroy(true, true);
    create();
    setWindowRole(role);
}

bool FormWidget::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::WindowActivate:
            record_->host->FormActivated(*record_);
            break;
        case QEvent::Paint:
            if (record_->minimizeOnceShown) {
                record_->minimizeOnceShown = false;
                // Once the window manager has taken it in. A form destroyed meanwhile
                // was hidden before its record went: a shown one still has it.
                QPointer<FormWidget> self(this);
                record_->host->Post([self] {
                    if (self && self->isVisible() &&
                        self->record_->windowState == kWindowStateMinimized)
                        self->showMinimized();
                });
            }
            break;
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::Hide:
            record_->host->FormWindowChanged();
            break;
        case QEvent::WindowStateChange: {
            const int state = isMinimized() ? kWindowStateMinimized : kWindowStateNormal;
            if (state != record_->windowState) {
                record_->windowState = state;
                if (Runtime* runtime = record_->host->Rt()) runtime->Resized(*record_->form);
            }
            break;
        }
        default:
            break;
    }
    return QFrame::event(event);
}

void FormWidget::keyPressEvent(QKeyEvent* event) {
    Runtime* runtime = record_->host->Rt();
    Control* target = nullptr;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        target = record_->DefaultButton();
        for (const auto& [control, widget] : record_->widgets)
            if (widget->hasFocus() && control->Kind() == ControlKind::Button)
                target = const_cast<Control*>(control);
    } else if (event->key() == Qt::Key_Escape) {
        target = record_->CancelButton();
    }
    QWidget* widget = target ? record_->For(*target) : nullptr;
    if (!runtime || !widget || !widget->isVisible() || !widget->isEnabled()) {
        QFrame::keyPressEvent(event);
        return;
    }
    runtime->UserClicked(*record_->form, *target);
}

void FormWidget::closeEvent(QCloseEvent* event) {
    // Whether it closes is the program's to decide.
    event->ignore();
    record_->host->FormCloseRequested(*record_);
}

QWidget* QtForm::For(const Control& control) const {
    const auto found = widgets.find(&control);
    return found == widgets.end() ? nullptr : found->second;
}

Control* QtForm::DefaultButton() const {
    return FirstButtonWhere(*form, &ControlDesign::isDefault);
}

Control* QtForm::CancelButton() const { return FirstButtonWhere(*form, &ControlDesign::isCancel); }

QSize QtForm::CreateControls(int dpi) {
    const auto& controls = form->Controls();
    std::vector<const ControlDesign*> designs;
    designs.reserve(controls.size());
    for (const auto& control : controls) designs.push_back(&control->Design());
    QWidget* previous = nullptr;
    QLabel* waitingForBuddy = nullptr;
    for (std::size_t index : NativeCreationOrder(designs)) {
        Control& control = *controls[index];
        const ControlDesign& design = control.Design();
        QWidget* made = MakeWidget(control, widget.get());
        if (!made) continue;
        const int frame = FormWidget::kFramePixels;
        made->setGeometry(frame + TwipsToPixels(design.left, dpi),
                          frame + TwipsToPixels(design.top, dpi), TwipsToPixels(design.width, dpi),
                          TwipsToPixels(design.height, dpi));
        made->setVisible(control.Visible());
        made->setEnabled(control.Enabled());
        made->setFocusPolicy(TakesFocus(design.kind) && design.tabIndex >= 0 ? Qt::StrongFocus
                                                                             : Qt::NoFocus);
        if (design.kind == ControlKind::Frame) {
            made->lower();
        } else if (made->focusPolicy() != Qt::NoFocus) {
            if (previous) QWidget::setTabOrder(previous, made);
            previous = made;
            if (waitingForBuddy) waitingForBuddy->setBuddy(made);
            waitingForBuddy = nullptr;
        }
        if (design.kind == ControlKind::Label && control.Text().find('&') != std::string::npos)
            waitingForBuddy = static_cast<QLabel*>(made);
        widgets[&control] = made;
        Form* owner = form;
        QtHost* owningHost = host;
        if (auto* button = dynamic_cast<QAbstractButton*>(made)) {
            QObject::connect(button, &QAbstractButton::clicked,
                             [owningHost, owner, &control, made] {
                                 ShowValue(made, control.Value());
                                 if (Runtime* runtime = owningHost->Rt())
                                     runtime->UserClicked(*owner, control);
                             });
        } else if (auto* box = dynamic_cast<QLineEdit*>(made)) {
            QObject::connect(box, &QLineEdit::textEdited,
                             [owningHost, owner, &control](const QString& text) {
                                 Runtime* runtime = owningHost->Rt();
                                 if (!runtime) return;
                                 SecretText typed;
                                 ToAnsi(text, typed);
                                 runtime->UserTyped(*owner, control, typed.View());
                             });
        }
    }
    return GrowForText(dpi);
}

QSize QtForm::GrowForText(int dpi) {
    const FormDesign& design = form->Design();
    std::vector<QWidget*> laid;
    std::vector<LayoutItem> items;
    for (const auto& control : form->Controls()) {
        QWidget* made = For(*control);
        if (!made) continue;
        const QRect at = made->geometry();
        const QSize needed = NeededSize(*made);
        items.push_back(LayoutItem{Rect{at.left(), at.top(), at.right() + 1, at.bottom() + 1},
                                   needed.width(), needed.height(),
                                   control->Kind() == ControlKind::Frame});
        laid.push_back(made);
    }
    const GrownLayout grown = GrowToFit(items, TwipsToPixels(design.clientWidth, dpi),
                                        TwipsToPixels(design.clientHeight, dpi));
    for (std::size_t i = 0; i < laid.size(); ++i) {
        const Rect& r = grown.rects[i];
        laid[i]->setGeometry(r.left, r.top, r.Width(), r.Height());
    }
    return QSize(grown.clientWidth, grown.clientHeight);
}

// The design's notice line at this DPI, moved below a control the layout
// grew into it and ended short of one beside it.
QRect QtForm::NoticeLineRect(int dpi) const {
    const FormDesign::Area& area = form->Design().noticeLine;
    const int frame = FormWidget::kFramePixels;
    QRect line(frame + TwipsToPixels(area.left, dpi), frame + TwipsToPixels(area.top, dpi),
               TwipsToPixels(area.width, dpi), TwipsToPixels(area.height, dpi));
    line.setHeight(std::max(line.height(), QFontMetrics(widget->font()).height() + 2));
    std::vector<QRect> others;
    for (const auto& [control, made] : widgets)
        if (control->Kind() != ControlKind::Frame && made->isVisible())
            others.push_back(made->geometry());
    for (const QRect& other : others)  // the row above, grown down
        if (line.intersects(other) && other.top() < line.top()) line.moveTop(other.bottom() + 1);
    for (const QRect& other : others)  // on the same row
        if (line.intersects(other)) line.setRight(std::min(line.right(), other.left() - 4));
    return line.intersected(widget->contentsRect());
}

bool QtForm::ShowNotice(const QString& text, int dpi) {
    if (form->Design().noticeLine.width <= 0 || !widget->isVisible()) return false;
    if (!noticeLine_) {
        noticeLine_ = new QLabel(widget.get());
        noticeLine_->setObjectName(QStringLiteral("notice"));
        noticeLine_->setTextFormat(Qt::PlainText);
    }
    const QRect line = NoticeLineRect(dpi);
    noticeLine_->setGeometry(line);
    noticeLine_->setToolTip(text);
    noticeLine_->setText(
        QFontMetrics(noticeLine_->font())
            .elidedText(text, Qt::ElideRight, noticeLine_->contentsRect().width()));
    noticeLine_->show();
    noticeLine_->raise();
    return true;
}

void QtForm::ClearNotice() {
    if (!noticeLine_) return;
    noticeLine_->clear();
    noticeLine_->setToolTip(QString());
    noticeLine_->hide();
}

void QtForm::Push(const Control& control, ControlProperty property) {
    QWidget* native = For(control);
    if (!native) return;
    switch (property) {
        case ControlProperty::Enabled:
            native->setEnabled(control.Enabled());
            break;
        case ControlProperty::Visible:
            native->setVisible(control.Visible());
            break;
        case ControlProperty::Text:
            if (auto* box = dynamic_cast<QLineEdit*>(native)) {
                // Only when it differs: setting the same text moves the cursor.
                if (SameAnsi(box->text(), control.Text())) break;
                if (control.HoldsSecret()) WipeLineEditText(*box);
                box->setText(FromAnsi(control.Text()));
            } else if (auto* button = dynamic_cast<QAbstractButton*>(native)) {
                button->setText(FromAnsi(control.Text()));
            } else if (auto* label = dynamic_cast<QLabel*>(native);
                       label && control.Kind() == ControlKind::Label) {
                label->setText(FromAnsi(control.Text()));
            } else if (auto* group = dynamic_cast<QGroupBox*>(native)) {
                group->setTitle(FromAnsi(control.Text()));
            }
            break;
        case ControlProperty::Value:
            ShowValue(native, control.Value());
            break;
        case ControlProperty::Interval:
            break;  // timers have no widget
    }
}

}  // namespace kestrune
