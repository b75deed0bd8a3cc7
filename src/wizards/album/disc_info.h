#pragma once

#include <QString>
#include <vector>

// One track of a disc as a CD database gives it.
struct DiscTrack {
    QString artist; // empty when the disc's artist holds for every track
    QString title;
    QString year;
    QString copyright;
    QString bpm;
};

// A disc as a CD database gives it: the album, the disc-wide texts and the tracks in order.
struct DiscInfo {
    QString service; // "CDDB" or "MusicBrainz"
    QString id;      // the service's own key: "category discid", or the release id
    QString artist;
    QString album;
    QString year;
    QString genre;
    QString copyright;
    // True when the tracks carry their own artists (a compilation).
    bool perTrack = false;
    std::vector<DiscTrack> tracks;

    int TrackCount() const { return int(tracks.size()); }
    // The artist of track i (0-based): its own, else the disc's.
    QString TrackArtist(int i) const;
    QString TrackYear(int i) const;
    QString TrackCopyright(int i) const;
};
