// A key that reaches this program while another program has the focus,
// through the desktop portal's global shortcuts on the session bus
// (org.freedesktop.portal.GlobalShortcuts). KDE Plasma 5.27's portal has
// them; GNOME 43's and sway's do not.
#pragma once

#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <cstdint>
#include <functional>

namespace kestrune {

// One shortcut in one portal session. The desktop, not this program, decides
// the key: the portal asks the person to confirm the shortcut, who may take
// the wished trigger, choose another or refuse. Only the portal's own name is
// heard: the session bus lets no other program hold it while the portal
// does, so another program's Activated of the same name changes nothing.
// Without a session bus, or with a portal that has no global shortcuts,
// nothing is offered and nothing is said.
class PortalShortcuts : public QObject {
    Q_OBJECT

public:
    // Asks the portal, for a short while at most, whether it offers global
    // shortcuts. pressed is called on each activation of the bound shortcut.
    explicit PortalShortcuts(std::function<void()> pressed);
    ~PortalShortcuts() override;
    PortalShortcuts(const PortalShortcuts&) = delete;
    PortalShortcuts& operator=(const PortalShortcuts&) = delete;

    bool Offered() const { return offered_; }
    // Asks for the shortcut, shown to the person as description, with the
    // chord as the wished trigger; a shortcut asked for earlier goes first.
    // True once the request is sent: the portal answers later, and a
    // refusal then is said once on the standard error and leaves no
    // shortcut. False where nothing is offered or the chord has no trigger.
    // The shortcut's id is "trap": the program has that one hotkey.
    bool Bind(const QString& description, std::uint32_t modifiers, std::uint32_t key);
    // Ends the session, and the shortcut with it.
    void Close();

private Q_SLOTS:
    void SessionCreated(uint response, const QVariantMap& results);
    void ShortcutsBound(uint response, const QVariantMap& results);
    void Activated(const QDBusMessage& signal);

private:
    // Sends a portal call that answers with a Response signal on the
    // request object named by token, which is heard first.
    bool Ask(const QString& token, const char* slot, const QString& method,
             const QList<QVariant>& arguments);
    void StopHearing();
    void Refused(const QString& why);

    std::function<void()> pressed_;
    bool offered_ = false;
    QString request_;      // the request whose Response is awaited
    QString session_;      // the session's object path, once created
    QString description_;  // what the shortcut being asked for is for
    QString trigger_;      // and its wished trigger
    bool bound_ = false;   // the person confirmed the shortcut
};

}  // namespace kestrune
