// Listening for logind's word that the machine shuts down.
#include "platform/linux/logind_watch.h"

#include <QDBusConnection>
#include <utility>

namespace kestrune::posix {

LogindWatch::LogindWatch(std::function<void()> onAnnounced) : onAnnounced_(std::move(onAnnounced)) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return;
    bus.connect("org.freedesktop.login1", "/org/freedesktop/login1",
                "org.freedesktop.login1.Manager", "PrepareForShutdown", this,
                SLOT(PrepareForShutdown(bool)));
}

// False comes after a shutdown was called off: the trap went on meanwhile,
// so there is nothing to undo.
void LogindWatch::PrepareForShutdown(bool start) {
    if (start) onAnnounced_();
}

}  // namespace kestrune::posix
