#pragma once

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The D-Bus side of player control: finds an MPRIS 2 player on a bus and calls it with short
// timeouts, so that a hung player costs the caller at most one timeout and is then left alone
// for a while instead of freezing every timer tick.
class MprisClient
{
public:
    static constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";
    static constexpr const char* kRootInterface = "org.mpris.MediaPlayer2";
    static constexpr const char* kTrackListInterface = "org.mpris.MediaPlayer2.TrackList";
    static constexpr const char* kNoTrack = "/org/mpris/MediaPlayer2/TrackList/NoTrack";

    // preferredPlayer: the player program's file name ("mpv"); a service named after it is
    // chosen over the others.
    MprisClient(QDBusConnection bus, const QString& preferredPlayer, int timeoutMs);

    // The bus name of the player ("org.mpris.MediaPlayer2.*"), empty when none runs.
    QString FindPlayer();
    // All properties of an interface of the player; empty when there is no player or it does
    // not answer. The player interface's properties are kept for a fraction of a second, so that
    // the several questions of one timer tick cost one call.
    QVariantMap Properties(const QString& interface);
    // Calls a method of the player; false (with the reason in error when given) when there is no
    // player or the call failed.
    bool Call(const QString& interface, const QString& method, const QVariantList& args = {},
              QString* error = nullptr);
    bool SetProperty(const QString& interface, const QString& name, const QVariant& value);
    // Forgets what was read, after a command changed the player's state.
    void Invalidate();

    // A nested D-Bus value (a{sv}) as a map.
    static QVariantMap ToMap(const QVariant& value);

private:
    QDBusMessage send(const QString& service, const QString& path, const QString& interface,
                      const QString& method, const QVariantList& args);
    bool serviceIsResting(const QString& service) const;

    QDBusConnection m_bus;
    QString m_preferred;
    int m_timeoutMs;
    QString m_service;
    QElapsedTimer m_serviceAge;
    QVariantMap m_playerProperties;
    QElapsedTimer m_propertiesAge;
    QString m_resting;
    QElapsedTimer m_restingSince;
};
