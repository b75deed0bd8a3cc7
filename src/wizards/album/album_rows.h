#pragma once

#include "base/batch/batch_progress.h"
#include "base/batch/result.h"
#include "disc_info.h"
#include "tagging/tag_edits.h"
#include "tagging/tag_writer.h"

#include <QStringList>
#include <functional>
#include <vector>

// One row of the CD database wizard's track list: what file n receives.
struct AlbumRow {
    QString artist;
    QString title;
    QString subtitle;
    QString remix;
    QString year;
    QString genre;
    QString copyright;
    QString bpm;
};

// The rows a disc gives: artist, year and copyright from the disc or from each track, the
// title and BPM from the track; artist, title and copyright pass through transform when given.
std::vector<AlbumRow> RowsFromDisc(const DiscInfo& disc,
                                   const std::function<QString(const QString&)>& transform);

// "The number of files selected does not match ..." with the two counts beside it, or success.
Result CheckTrackCount(int files, const DiscInfo& disc);

// What Finish writes into a file: TPE1, TIT2, TIT3, TPE4, the genre, TCOP, TBPM, TALB and the
// media type "CD" in the ID3v2 tag, artist, title, album and genre in the ID3v1 tag. A field
// the row leaves empty keeps the file's value (the tags are never cleared by a lookup); texts
// with "/" stay as they are, they are tags, not paths.
TagEdits AlbumRowEdits(const AlbumRow& row, const QString& album);

// Writes row i into file i, one result per file.
std::vector<FileResult> WriteAlbumRows(const QStringList& files, const std::vector<AlbumRow>& rows,
                                       const QString& album, const TagWriteOptions& options,
                                       const WritabilityCheck& writable, BatchProgress& progress);
