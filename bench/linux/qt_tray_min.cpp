// A minimal Qt 6 tray program, the peer Kestrune's memory and idle CPU are
// measured against on Linux (scripts/bench-linux.sh): a QApplication, a tray
// icon and one small widget that is never shown. Nothing else runs; it waits
// in Qt's event loop until it is ended.
#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);

    QWidget hidden;
    hidden.resize(160, 90);

    // A tray icon needs an image to be shown: one plain square.
    QPixmap square(16, 16);
    square.fill(QColor(40, 90, 160));
    QSystemTrayIcon tray{QIcon(square)};
    tray.show();

    return QApplication::exec();
}
