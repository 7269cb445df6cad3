// The machine about to shut down or restart, as logind says on the system bus.
#pragma once

#include <QObject>
#include <functional>

namespace kestrune::posix {

// Calls onAnnounced when logind announces a shutdown or restart
// (PrepareForShutdown with true). The shutdown may still be called off, so
// the program only saves its settings then; the session's real end (SIGTERM,
// the session manager, the X connection's loss) ends it. Only logind's own
// name is heard: the system bus lets no other program hold it, so another
// program's signal of the same name changes nothing. Without a system bus
// nothing is heard.
class LogindWatch : public QObject {
    Q_OBJECT

public:
    explicit LogindWatch(std::function<void()> onAnnounced);

private Q_SLOTS:
    void PrepareForShutdown(bool start);

private:
    std::function<void()> onAnnounced_;
};

}  // namespace kestrune::posix
