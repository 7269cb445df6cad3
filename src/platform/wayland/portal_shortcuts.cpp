#include "platform/wayland/portal_shortcuts.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QRandomGenerator>
#include <iostream>
#include <utility>

#include "platform/wayland/portal_trigger.h"

namespace kestrune::portal {

// One element of BindShortcuts' a(sa{sv}): the shortcut's id and what the
// portal is told of it.
struct Shortcut {
    QString id;
    QVariantMap properties;
};

QDBusArgument& operator<<(QDBusArgument& argument, const Shortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, Shortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

}  // namespace kestrune::portal

Q_DECLARE_METATYPE(kestrune::portal::Shortcut)

namespace kestrune {
namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kShortcutId = QStringLiteral("trap");
// The portal is asked once, at start; a desktop without one answers at
// once, a portal still starting may take longer and is then not waited for.
constexpr int kVersionMs = 1000;
// CreateSession and BindShortcuts answer at once with the request's path;
// the person's word comes later, in the Response signal.
constexpr int kCallMs = 5000;

QString Token() { return QStringLiteral("kestrune%1").arg(QRandomGenerator::global()->generate()); }

}  // namespace

PortalShortcuts::PortalShortcuts(std::function<void()> pressed) : pressed_(std::move(pressed)) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage get = QDBusMessage::createMethodCall(
        kPortal, kPortalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << kShortcutsInterface << QStringLiteral("version");
    const QDBusMessage reply = bus.call(get, QDBus::Block, kVersionMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty() ||
        reply.arguments().first().value<QDBusVariant>().variant().toUInt() < 1)
        return;
    qDBusRegisterMetaType<portal::Shortcut>();
    qDBusRegisterMetaType<QList<portal::Shortcut>>();
    offered_ = bus.connect(kPortal, kPortalPath, kShortcutsInterface, QStringLiteral("Activated"),
                           this, SLOT(Activated(QDBusMessage)));
}

PortalShortcuts::~PortalShortcuts() { Close(); }

bool PortalShortcuts::Bind(const QString& description, std::uint32_t modifiers, std::uint32_t key) {
    const std::string trigger = PortalTrigger(modifiers, key);
    if (!offered_ || trigger.empty()) return false;
    Close();
    description_ = description;
    trigger_ = QString::fromStdString(trigger);
    const QString token = Token();
    const QVariantMap options{{QStringLiteral("handle_token"), token},
                              {QStringLiteral("session_handle_token"), Token()}};
    return Ask(token, SLOT(SessionCreated(uint, QVariantMap)), QStringLiteral("CreateSession"),
               {options});
}

void PortalShortcuts::Close() {
    StopHearing();
    bound_ = false;
    if (session_.isEmpty()) return;
    // A session whose creation is still pending when this runs is not known
    // here yet; the portal ends it with this program's connection.
    const QDBusMessage close = QDBusMessage::createMethodCall(
        kPortal, session_, QStringLiteral("org.freedesktop.portal.Session"),
        QStringLiteral("Close"));
    session_.clear();
    if (!QDBusConnection::sessionBus().send(close))
        std::cerr << "kestrune: the desktop portal's shortcut session could not be closed; "
                     "its shortcut no longer traps\n";
}

bool PortalShortcuts::Ask(const QString& token, const char* slot, const QString& method,
                          const QList<QVariant>& arguments) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The request's path is known before the call (the caller's unique name
    // and the token), so its Response is heard before it can come.
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    request_ = kPortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
    if (!bus.connect(kPortal, request_, QStringLiteral("org.freedesktop.portal.Request"),
                     QStringLiteral("Response"), this, slot)) {
        request_.clear();
        Refused(QStringLiteral("cannot hear the desktop portal's answer"));
        return false;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(kPortal, kPortalPath, kShortcutsInterface, method);
    call.setArguments(arguments);
    // The call answers at once; an error is a refusal, unless the request
    // was given up meanwhile.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kCallMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, asked = request_](QDBusPendingCallWatcher* answer) {
                answer->deleteLater();
                if (answer->isError() && request_ == asked)
                    Refused(QStringLiteral("the desktop portal said ") + answer->error().name());
            });
    return true;
}

void PortalShortcuts::StopHearing() {
    if (request_.isEmpty()) return;
    QDBusConnection::sessionBus().disconnect(kPortal, request_,
                                             QStringLiteral("org.freedesktop.portal.Request"),
                                             QStringLiteral("Response"), this, nullptr);
    request_.clear();
}

void PortalShortcuts::Refused(const QString& why) {
    std::cerr << "kestrune: no trap hotkey from this desktop: " << why.toStdString() << '\n';
    Close();
}

void PortalShortcuts::SessionCreated(uint response, const QVariantMap& results) {
    StopHearing();
    // The portal's documentation gives the handle as an object path; some
    // portals send it as a string.
    const QVariant handle = results.value(QStringLiteral("session_handle"));
    session_ = handle.metaType() == QMetaType::fromType<QDBusObjectPath>()
                   ? handle.value<QDBusObjectPath>().path()
                   : handle.toString();
    if (response != 0 || session_.isEmpty()) {
        Refused(QStringLiteral("it made no shortcut session"));
        return;
    }
    const QList<portal::Shortcut> shortcuts{{kShortcutId,
                                             {{QStringLiteral("description"), description_},
                                              {QStringLiteral("preferred_trigger"), trigger_}}}};
    const QString token = Token();
    Ask(token, SLOT(ShortcutsBound(uint, QVariantMap)), QStringLiteral("BindShortcuts"),
        {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(shortcuts), QString(),
         QVariantMap{{QStringLiteral("handle_token"), token}}});
}

void PortalShortcuts::ShortcutsBound(uint response, const QVariantMap&) {
    StopHearing();
    if (response != 0) {
        Refused(QStringLiteral("the shortcut was refused"));
        return;
    }
    bound_ = true;
}

// Taken whole: Qt 6.4 would not connect the signal to a slot typed after
// its four arguments (the connection was refused without a word), and the
// session and the shortcut's id are all that matters here.
void PortalShortcuts::Activated(const QDBusMessage& signal) {
    const QList<QVariant> arguments = signal.arguments();
    if (arguments.size() < 2) return;
    const QString session = arguments.at(0).value<QDBusObjectPath>().path();
    if (bound_ && !session_.isEmpty() && session == session_ &&
        arguments.at(1).toString() == kShortcutId)
        pressed_();
}

}  // namespace kestrune
