// kestrune_fake_portal: stands in for the desktop portal on a private
// session bus, for the walks through Kestrune's Wayland face.
//
//   kestrune_fake_portal [--without-shortcuts | --refuse]
//
// By default it has global shortcuts, as KDE's portal does: it makes
// sessions and binds their shortcuts at once, as when the person confirms
// the desktop's dialog. With --refuse it answers every BindShortcuts as a
// person who said no; with --without-shortcuts it has no global shortcuts,
// as GNOME 43's and sway's portals. Each line "activate" on its standard
// input emits Activated for the shortcut "trap" in every session still open,
// bound or not, or, with none open, in a made-up session: a stray signal
// from the portal's name, which must trap nothing. What it was asked it says on its
// standard output, a line each: "ready", "bind <id> <trigger> <description>",
// "refused <id>", "closed <session>", "activated trap in <session>".
#include <unistd.h>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDateTime>
#include <QSocketNotifier>
#include <QStringList>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

enum class Mode { Shortcuts, Refuse, WithoutShortcuts };

void Say(const QString& line) { std::cout << line.toStdString() << std::endl; }

class Portal : public QDBusVirtualObject {
public:
    Portal(QDBusConnection bus, Mode mode) : bus_(std::move(bus)), mode_(mode) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        const QList<QVariant> args = message.arguments();
        const bool shortcuts = mode_ != Mode::WithoutShortcuts;
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties") &&
            message.member() == QLatin1String("Get") && message.path() == kPath) {
            if (shortcuts && args.value(0).toString() == kShortcuts &&
                args.value(1).toString() == QLatin1String("version"))
                return bus_.send(message.createReply(QVariant::fromValue(QDBusVariant(1U))));
            return bus_.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"), "no such property"));
        }
        if (message.interface() == QLatin1String("org.freedesktop.portal.Session") &&
            message.member() == QLatin1String("Close")) {
            Say("closed " + message.path());
            std::erase(sessions_, message.path());
            return bus_.send(message.createReply());
        }
        if (!shortcuts || message.interface() != kShortcuts || message.path() != kPath)
            return false;
        QString sender = message.service().mid(1);
        sender.replace('.', '_');
        if (message.member() == QLatin1String("CreateSession")) {
            const auto options = qdbus_cast<QVariantMap>(args.value(0));
            const QString session = kPath + "/session/" + sender + '/' +
                                    options.value("session_handle_token").toString();
            sessions_.push_back(session);
            return Answer(message, sender, options, 0,
                          {{"session_handle", QVariant::fromValue(QDBusObjectPath(session))}});
        }
        if (message.member() == QLatin1String("BindShortcuts")) {
            const auto list = args.value(1).value<QDBusArgument>();
            const auto options = qdbus_cast<QVariantMap>(args.value(3));
            list.beginArray();
            while (!list.atEnd()) {
                QString id;
                QVariantMap properties;
                list.beginStructure();
                list >> id >> properties;
                list.endStructure();
                Say("bind " + id + ' ' + properties.value("preferred_trigger").toString() + ' ' +
                    properties.value("description").toString());
                if (mode_ == Mode::Refuse) Say("refused " + id);
            }
            list.endArray();
            return Answer(message, sender, options, mode_ == Mode::Refuse ? 1 : 0, {});
        }
        return false;
    }

    void Activate() {
        std::vector<QString> targets = sessions_;
        if (targets.empty()) targets.push_back(kPath + "/session/stray/stray");
        for (const QString& session : targets) {
            QDBusMessage signal = QDBusMessage::createSignal(kPath, kShortcuts, "Activated");
            signal << QVariant::fromValue(QDBusObjectPath(session)) << QStringLiteral("trap")
                   << static_cast<qulonglong>(QDateTime::currentMSecsSinceEpoch() * 1000)
                   << QVariantMap();
            if (bus_.send(signal)) Say("activated trap in " + session);
        }
    }

private:
    // The call's answer (the request's path), then the request's Response.
    bool Answer(const QDBusMessage& message, const QString& sender, const QVariantMap& options,
                uint response, const QVariantMap& results) {
        const QString request =
            kPath + "/request/" + sender + '/' + options.value("handle_token").toString();
        if (!bus_.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request)))))
            return false;
        QDBusMessage signal =
            QDBusMessage::createSignal(request, "org.freedesktop.portal.Request", "Response");
        signal << response << results;
        return bus_.send(signal);
    }

    QDBusConnection bus_;
    Mode mode_;
    std::vector<QString> sessions_;  // the sessions made and not closed
};

}  // namespace

int main(int argc, char** argv) {
    const QCoreApplication app(argc, argv);
    Mode mode = Mode::Shortcuts;
    if (argc > 1 && std::strcmp(argv[1], "--refuse") == 0) mode = Mode::Refuse;
    if (argc > 1 && std::strcmp(argv[1], "--without-shortcuts") == 0) mode = Mode::WithoutShortcuts;
    QDBusConnection bus = QDBusConnection::sessionBus();
    Portal portal(bus, mode);
    if (!bus.isConnected() ||
        !bus.registerVirtualObject(kPath, &portal, QDBusConnection::SubPath) ||
        !bus.registerService("org.freedesktop.portal.Desktop")) {
        std::cerr << "kestrune_fake_portal: cannot take the portal's name on the session bus\n";
        return 2;
    }
    Say("ready");
    std::string pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            if (pending.substr(0, end) == "activate") portal.Activate();
            pending.erase(0, end + 1);
        }
    });
    return QCoreApplication::exec();
}
