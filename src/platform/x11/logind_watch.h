// The machine about to shut down or restart, as logind says on the system bus.
#pragma once

#include <QObject>
#include <functional>

namespace kestrune::x11 {

// Calls onShutdown when logind announces a shutdown or restart
// (PrepareForShutdown with true): the program then ends as it does when the
// session ends. Only logind's own name is heard: the system bus lets no
// other program hold it, so another program's signal of the same name
// changes nothing. Without a system bus nothing is heard, and SIGTERM and
// the session manager still end the program.
class LogindWatch : public QObject {
    Q_OBJECT

public:
    explicit LogindWatch(std::function<void()> onShutdown);

private Q_SLOTS:
    void PrepareForShutdown(bool start);

private:
    std::function<void()> onShutdown_;
};

}  // namespace kestrune::x11
