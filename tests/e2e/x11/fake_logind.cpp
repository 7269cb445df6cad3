// kestrune_fake_logind: stands in for logind on a private system bus. It
// takes logind's name, waits for every client to have heard that it holds
// it, announces a shutdown (PrepareForShutdown true), and ends.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <chrono>
#include <iostream>
#include <thread>

int main(int argc, char** argv) {
    const QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.registerService("org.freedesktop.login1")) {
        std::cerr << "kestrune_fake_logind: cannot take logind's name on the system bus\n";
        return 2;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    QDBusMessage signal = QDBusMessage::createSignal(
        "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForShutdown");
    signal << true;
    if (!bus.send(signal)) return 1;
    // The bus answers this call only after the signal ahead of it went out.
    const QDBusMessage reply = bus.call(QDBusMessage::createMethodCall(
        "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId"));
    return reply.type() == QDBusMessage::ReplyMessage ? 0 : 1;
}
