// A form's window under Qt: a frameless top-level widget with a thin raised
// frame, one Qt widget per control that has a native window, and one Qt
// timer per timer. Enter clicks the focused button or else the default one,
// Esc the cancel button, as in a dialog box.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <map>
#include <memory>

#include "forms/form.h"

namespace kestrune {

// A Qt rectangle as the program's: right and bottom exclusive.
inline Rect RectOf(const QRect& rect) {
    return Rect{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

class QtHost;
struct QtForm;

class FormWidget : public QFrame {
public:
    FormWidget(QtForm& record, Qt::WindowFlags flags);
    // Another client destroyed its X window: a new one, not yet shown.
    void Remake();

    // The frame around the client area, in pixels.
    static constexpr int kFramePixels = 2;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QtForm* record_;
};

struct QtForm {
    QtHost* host = nullptr;
    Form* form = nullptr;
    // The handle the program knows the form by: its first X window's id,
    // kept when another client destroys that window and a new one is made.
    WindowHandle handle = 0;
    std::unique_ptr<FormWidget> widget;
    std::map<const Control*, QWidget*> widgets;  // owned by widget
    std::map<const Control*, std::unique_ptr<QTimer>> timers;
    bool placed = false;
    int windowState = kWindowStateNormal;
    // Minimized before the window manager took the window in: done once it is shown.
    bool minimizeOnceShown = false;

    QWidget* For(const Control& control) const;
    // Makes the controls' widgets inside widget, in tab order, at dpi, each
    // as large as its design and its text need (forms/grown_layout.h);
    // returns the size of the client area that holds them.
    QSize CreateControls(int dpi);
    // Shows a property the program changed on the control's widget.
    void Push(const Control& control, ControlProperty property);
    // The button Enter clicks when the focus is on no button, and the one Esc clicks.
    Control* DefaultButton() const;
    Control* CancelButton() const;
    // Shows a notice in the design's notice line, cut to its width with the
    // whole text in its tooltip; false if the form has none or is not shown.
    bool ShowNotice(const QString& text, int dpi);
    void ClearNotice();

private:
    QSize GrowForText(int dpi);
    QRect NoticeLineRect(int dpi) const;

    QLabel* noticeLine_ = nullptr;  // owned by widget; made with the first notice
};

}  // namespace kestrune
