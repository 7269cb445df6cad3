// kestrune_fake_logind: stands in for logind on a private system bus. It
// takes logind's name, waits for every client to have heard that it holds
// it, announces a shutdown (PrepareForShutdown true), and ends.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QTimer>
#include <iostream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.registerService("org.freedesktop.login1")) {
        std::cerr << "kestrune_fake_logind: cannot take logind's name on the system bus\n";
        return 2;
    }
    QTimer::singleShot(1000, &app, [&bus, &app] {
        QDBusMessage signal = QDBusMessage::createSignal(
            "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForShutdown");
        signal << true;
        const bool sent = bus.send(signal);
        QTimer::singleShot(500, &app, [&app, sent] { app.exit(sent ? 0 : 1); });
    });
    return QCoreApplication::exec();
}
