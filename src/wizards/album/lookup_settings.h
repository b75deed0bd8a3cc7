#pragma once

#include <QString>

class TRegObject;

// Where the CD database wizard looks discs up, kept in the settings group "Wizards/CDDB".
struct LookupSettings {
    enum class Service { MusicBrainz, Cddb };

    Service service = Service::MusicBrainz; // "Service": "musicbrainz" or "cddb"
    // The CDDB server's cddb.cgi: "CDDB Server", "CDDB Port", "CDDB Path".
    QString cddbServer = "gnudb.gnudb.org";
    int cddbPort = 80;
    QString cddbPath = "/~cddb/cddb.cgi";
    // The web service root: "MusicBrainz Server".
    QString musicBrainzUrl = "https://musicbrainz.org/ws/2/";
    // The user's address for the CDDB greeting and the MusicBrainz contact ("EMail" of the
    // user preferences).
    QString email = "user@example.com";
    // How long a request may wait for the server: "Timeout (ms)".
    int timeoutMs = 20000;
    // Larger replies are refused: no disc entry comes near this.
    qint64 maxReplyBytes = 1024 * 1024;

    static LookupSettings Read(const TRegObject& settings);
    void Write(TRegObject& settings) const;
};

QString ServiceName(LookupSettings::Service service);
