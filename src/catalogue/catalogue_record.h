#pragma once

#include <QString>
#include <functional>

// The values the catalogue keeps of one audio file, as read from its tags and stream. The
// scan applies the record rules (file-name fallback for the artist, sort-order fallbacks).
struct CatalogueRecord {
    QString artist;        // unified artist (ID3v2, else ID3v1)
    QString title;
    QString subtitle;      // TIT3
    QString album;
    QString remix;         // TPE4
    QString year;
    QString songLength;    // "mm:ss"
    qint64 size = 0;
    QString bpm;
    QString genre;
    int tags = 0;          // bit 0 ID3v1, bit 1 ID3v2, bit 2 Lyrics3
    QString track;
    QString cd;
    bool vbr = false;
    int bitrate = 0;
    int frequency = 0;
    QString tempo;         // comment "MusicMatch_Tempo"
    QString mood;          // comment "MusicMatch_Mood"
    QString rating;        // comment "MusicMatch_Preference"
    QString featuredArtist; // TFEA
    QString artistSortFrame; // TSOP as stored
    QString titleSortFrame;  // TSOT
    QString albumSortFrame;  // TSOA
};

// Reads one file into a record; false with an error text when the file cannot be read.
using CatalogueRecordReader =
    std::function<bool(const QString& filePath, CatalogueRecord& record, QString& error)>;
