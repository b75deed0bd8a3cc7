/*
 * Turns a MusicBrainz JSON reply into DiscInfo entries. ReadDiscReply checks the document first,
 * then walks releases, their media and the tracks of each medium, using CreditText for artist
 * names at release and track level. Missing fields become empty strings instead of errors, because
 * Qt's JSON accessors return empty values for absent keys.
 */
#include "musicbrainz_reply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace musicbrainz {
namespace {

// The credited names joined by their join phrases ("A feat. B").
QString CreditText(const QJsonArray& credits)
{
    QString text;
    for (const QJsonValue& credit : credits) {
        const QJsonObject c = credit.toObject();
        QString name = c.value("name").toString();
        // A credit without its own name falls back to the name of the artist it points to.
        if (name.isEmpty())
            name = c.value("artist").toObject().value("name").toString();
        text += name + c.value("joinphrase").toString();
    }
    return text.trimmed();
}

} // namespace

bool ReadDiscReply(const QByteArray& bytes, int trackCount, std::vector<DiscInfo>& discs,
                   QString& error)
{
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
    // Valid JSON can still fail here: a top-level array parses without an error but is no object,
    // so it gets the second text.
    if (parse.error != QJsonParseError::NoError || !doc.isObject()) {
        error = "The MusicBrainz reply could not be read: " +
                (parse.error != QJsonParseError::NoError ? parse.errorString()
                                                         : QString("no JSON object"));
        return false;
    }
    const QJsonObject root = doc.object();
    // Only a missing key is a failure. An empty "releases" array returns true and adds no disc,
    // which means the service found no match.
    if (!root.contains("releases")) {
        error = root.contains("error") ? "MusicBrainz answered: " + root.value("error").toString()
                                       : QString("The MusicBrainz reply holds no releases.");
        return false;
    }
    for (const QJsonValue& value : root.value("releases").toArray()) {
        const QJsonObject release = value.toObject();
        const QString artist = CreditText(release.value("artist-credit").toArray());
        const QString date = release.value("date").toString();
        for (const QJsonValue& mediumValue : release.value("media").toArray()) {
            const QJsonObject medium = mediumValue.toObject();
            const QJsonArray tracks = medium.value("tracks").toArray();
            // In a two-disc release with 12 and 9 tracks, a trackCount of 9 keeps only the second
            // medium. Each medium kept becomes an entry of its own, with the release's id and
            // title.
            if (tracks.isEmpty() || (trackCount > 0 && tracks.size() != trackCount))
                continue;
            DiscInfo disc;
            disc.service = "MusicBrainz";
            disc.id = release.value("id").toString();
            disc.artist = artist;
            disc.album = release.value("title").toString();
            // Dates may be partial; "1997-05-21" and "1997" both give "1997".
            disc.year = date.left(4);
            for (const QJsonValue& trackValue : tracks) {
                const QJsonObject t = trackValue.toObject();
                DiscTrack track;
                track.title = t.value("title").toString();
                if (track.title.isEmpty())
                    track.title = t.value("recording").toObject().value("title").toString();
                track.artist = CreditText(t.value("artist-credit").toArray());
                // One track credited differently from the release marks the whole disc; a track
                // without a credit does not.
                if (!track.artist.isEmpty() && track.artist != artist)
                    disc.perTrack = true;
                disc.tracks.push_back(track);
            }
            // Entries are appended, so whatever the caller's list already held stays in front.
            discs.push_back(disc);
        }
    }
    return true;
}

} // namespace musicbrainz
