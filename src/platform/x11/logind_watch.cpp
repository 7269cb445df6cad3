// Listening for logind's word that the machine shuts down.
#include "platform/x11/logind_watch.h"

#include <QDBusConnection>
#include <utility>

namespace kestrune::x11 {

LogindWatch::LogindWatch(std::function<void()> onShutdown) : onShutdown_(std::move(onShutdown)) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return;
    bus.connect("org.freedesktop.login1", "/org/freedesktop/login1",
                "org.freedesktop.login1.Manager", "PrepareForShutdown", this,
                SLOT(PrepareForShutdown(bool)));
}

// False comes after a shutdown was called off: nothing to do, since the
// program ended at true.
void LogindWatch::PrepareForShutdown(bool start) {
    if (start) onShutdown_();
}

}  // namespace kestrune::x11
