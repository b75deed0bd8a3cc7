#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "base/batch/result.h"

// An album's table of contents: the start frame of every track and the lead-out frame, at 75
// frames per second, as a CD holds it.
struct DiscToc {
    int firstTrack = 1;
    std::vector<int> offsets; // start frame of track firstTrack, firstTrack + 1, ...
    int leadOut = 0;
    // Taken from a disc in a drive (exact), or rebuilt from file lengths (approximate).
    bool fromDrive = false;

    int TrackCount() const { return int(offsets.size()); }
    int LastTrack() const { return firstTrack + TrackCount() - 1; }
    bool empty() const { return offsets.empty(); }

    // "150 13950 31875 45225": the start frames, then the lead-out, separated by blanks.
    QString Text() const;
    // The CDDB disc id, eight lower-case hexadecimal digits.
    QString CddbDiscId() const;
    // The MusicBrainz disc id (SHA-1 of the TOC in its own base-64 alphabet).
    QString MusicBrainzDiscId() const;
    // The TOC parameter of the MusicBrainz web service: "first last leadout off1 ... offN".
    QString MusicBrainzTocParameter() const;
};

// The TOC of files played one after another: the first track starts after the 2-second
// lead-in (frame 150); each file then advances the offset by its whole seconds less one,
// times 75. A file shorter than a second advances it by nothing.
DiscToc TocFromLengths(const std::vector<int>& seconds);

// Reads the play length of every file (no audio data) and builds the TOC from them. Fails
// with the file's name when one cannot be read or holds no MPEG audio.
Result TocFromFiles(const QStringList& files, DiscToc& toc);

// The TOC of the audio CD in the first drive. Fails with "Unable to read TOC!" and the
// reason the drive gave.
Result TocFromDrive(DiscToc& toc, const QString& device = QString());
