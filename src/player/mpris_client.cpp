/*
 * Finds a player service by its bus name and sends it blocking D-Bus calls. Properties and Call
 * both take the service from FindPlayer and go through send, which is where a timeout is noticed.
 * The chosen service and the player interface's properties are each kept for 200 ms, and a service
 * that timed out is passed over for 5 s. Call drops the kept properties, so the next read asks the
 * player again.
 */
#include "player/mpris_client.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>

namespace {

const QString kServicePrefix = "org.mpris.MediaPlayer2.";
const QString kObjectPath = "/org/mpris/MediaPlayer2";
const QString kPropertiesInterface = "org.freedesktop.DBus.Properties";
constexpr qint64 kCacheMs = 200;
// How long a player that let a call time out is treated as absent.
constexpr qint64 kRestMs = 5000;

// Other errors, such as an unknown method, do not cost the full waiting time and so do not put a
// player to rest.
bool isTimeout(const QDBusMessage& reply)
{
    return reply.type() == QDBusMessage::ErrorMessage &&
           (reply.errorName() == "org.freedesktop.DBus.Error.NoReply" ||
            reply.errorName() == "org.freedesktop.DBus.Error.Timeout");
}

// "org.mpris.MediaPlayer2.mpv.instance42" -> "mpv"
QString playerPart(const QString& service)
{
    return service.mid(kServicePrefix.size()).section('.', 0, 0);
}

} // namespace

MprisClient::MprisClient(QDBusConnection bus, const QString& preferredPlayer, int timeoutMs)
    : m_bus(std::move(bus)), m_preferred(preferredPlayer), m_timeoutMs(timeoutMs)
{
}

QVariantMap MprisClient::ToMap(const QVariant& value)
{
    // A map nested in a D-Bus variant arrives still marshalled and has to be unpacked; toMap alone
    // would give an empty map for it.
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    return value.toMap();
}

// Only one service is remembered: when a second one times out it replaces the first, which can
// then be chosen again before its 5 s are over.
bool MprisClient::serviceIsResting(const QString& service) const
{
    return service == m_resting && m_restingSince.isValid() && m_restingSince.elapsed() < kRestMs;
}

QDBusMessage MprisClient::send(const QString& service, const QString& path,
                               const QString& interface, const QString& method,
                               const QVariantList& args)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(args);
    // Block (not BlockWithGui): no user input is handled while the player is asked.
    QDBusMessage reply = m_bus.call(message, QDBus::Block, m_timeoutMs);
    // ListNames to the bus itself also passes through here; the prefix test keeps its timeout from
    // being recorded as a player's.
    if (isTimeout(reply) && service.startsWith(kServicePrefix)) {
        m_resting = service;
        m_restingSince.start();
        // Without this, FindPlayer would go on returning the service that just timed out until the
        // 200 ms are over.
        m_serviceAge.invalidate();
        Invalidate();
    }
    return reply;
}

QString MprisClient::FindPlayer()
{
    if (m_serviceAge.isValid() && m_serviceAge.elapsed() < kCacheMs)
        return m_service;
    m_service.clear();
    // The age starts before the lookup, so an empty result is kept for 200 ms too.
    m_serviceAge.start();
    if (!m_bus.isConnected())
        return m_service;
    const QDBusMessage reply = send("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                    "org.freedesktop.DBus", "ListNames", {});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return m_service;
    for (const QString& name : reply.arguments().first().toStringList()) {
        if (!name.startsWith(kServicePrefix) || serviceIsResting(name))
            continue;
        // A preferred match ends the search, otherwise the first usable name stays. With "mpv"
        // preferred and vlc listed before mpv, vlc is taken first and then replaced.
        if (!m_preferred.isEmpty() &&
            playerPart(name).compare(m_preferred, Qt::CaseInsensitive) == 0) {
            m_service = name;
            break;
        }
        if (m_service.isEmpty())
            m_service = name;
    }
    return m_service;
}

QVariantMap MprisClient::Properties(const QString& interface)
{
    const bool player = interface == kPlayerInterface;
    if (player && m_propertiesAge.isValid() && m_propertiesAge.elapsed() < kCacheMs)
        return m_playerProperties;
    QVariantMap properties;
    const QString service = FindPlayer();
    if (!service.isEmpty()) {
        const QDBusMessage reply =
            send(service, kObjectPath, kPropertiesInterface, "GetAll", {interface});
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            properties = ToMap(reply.arguments().first());
    }
    // An empty result is stored as well. The age must start after send, which invalidates it on a
    // timeout.
    if (player) {
        m_playerProperties = properties;
        m_propertiesAge.start();
    }
    return properties;
}

bool MprisClient::Call(const QString& interface, const QString& method, const QVariantList& args,
                       QString* error)
{
    const QString service = FindPlayer();
    if (service.isEmpty()) {
        if (error)
            *error = "No player is running.";
        return false;
    }
    const QDBusMessage reply = send(service, kObjectPath, interface, method, args);
    // This happens on failure too, since a call that timed out may still have taken effect.
    Invalidate();
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    if (error)
        *error = reply.errorMessage();
    return false;
}

bool MprisClient::SetProperty(const QString& interface, const QString& name, const QVariant& value)
{
    // Set expects its value as a D-Bus variant, hence the wrapping in QDBusVariant.
    return Call(kPropertiesInterface, "Set",
                {interface, name, QVariant::fromValue(QDBusVariant(value))});
}

void MprisClient::Invalidate()
{
    m_propertiesAge.invalidate();
}
