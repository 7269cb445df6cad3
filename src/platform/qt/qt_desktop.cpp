/*
 * Answers the desktop's questions about the program's windows from the Qt widgets that the host
 * maps handles to, and passes tray icon requests on to the host; a handle the host does not know
 * gives an empty rectangle or false.
 */
#include "platform/qt/qt_desktop.h"

#include <QWidget>

#include "platform/qt/qt_form.h"
#include "platform/qt/qt_host.h"

namespace kestrune {

Rect QtDesktop::WindowRect(WindowHandle window) {
    const QWidget* widget = host_->WidgetOf(window);
    return widget ? RectOf(widget->frameGeometry()) : Rect{};
}

Rect QtDesktop::ClientRectOnScreen(WindowHandle window) {
    const QWidget* widget = host_->WidgetOf(window);
    if (!widget) return Rect{};
    const int frame = FormWidget::kFramePixels;
    const QRect outer = widget->geometry();
    // The client area is the widget's geometry shrunk by the frame on each side; right and bottom
    // stay exclusive, as in RectOf.
    return Rect{outer.left() + frame, outer.top() + frame, outer.left() + outer.width() - frame,
                outer.top() + outer.height() - frame};
}

bool QtDesktop::IsShown(WindowHandle window) {
    const QWidget* widget = host_->WidgetOf(window);
    return widget && widget->isVisible();
}

void QtDesktop::ShowTrayIcon(const TrayIcon& icon) { host_->ShowTrayIcon(icon.owner, icon.tip); }

void QtDesktop::RemoveTrayIcon(const TrayIcon&) { host_->RemoveTrayIcon(); }

bool QtDesktop::HasNotificationArea() { return host_->HasNotificationArea(); }

}  // namespace kestrune
