#pragma once

#include "base/batch/result.h"
#include "tagging/tag_edits.h"

#include <QByteArray>
#include <QString>

struct TMP3Options;

// A number with its total, written only when its save box is checked.
struct NumberPair
{
    int current = 0;
    int total = 0;
    bool save = false;
    bool operator==(const NumberPair&) const = default;
};

// The fields of the quick tag editor. An empty year is no year.
struct QuickTagValues
{
    QString title, artist, album, genre, comment, year, remix, subtitle;
    NumberPair track, disc;
};

// What the quick tag editor shows of a file.
struct QuickTagFile
{
    QuickTagValues values;
    bool hasID3v1 = false;
    bool hasID3v2 = false;
    QByteArray cover; // the first attached picture as stored; empty when there is none
};

// Reads the file without its audio: the unified values (ID3v2 first, ID3v1 as the fallback),
// remix and subtitle, track and part of set (their save boxes checked when they hold a number).
Result ReadQuickTagFile(const QString& fileName, const TMP3Options& options, QuickTagFile& out);

// Which tags Apply writes.
struct QuickTagTargets
{
    bool id3v1 = true;
    bool id3v2 = true;
};

// The edits Apply writes: every field that differs from what was shown, and, into a tag the
// file does not have yet, every field that is not empty. Fields left alone, and every frame the
// editor does not show, keep what the file holds.
TagEdits QuickTagEdits(const QuickTagFile& loaded, const QuickTagValues& shown,
                       const QuickTagValues& now, QuickTagTargets targets);
