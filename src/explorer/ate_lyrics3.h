#pragma once

#include "base/batch/result.h"
#include "tagging/tag_edits.h"

#include <QString>

struct TMP3Options;

// The Lyrics3 v2 block of one file as its editor shows it. Lyrics are one line per lyric line,
// each may start with a time stamp "[mm:ss]"; the information is free lines. Pictures named in
// the block are kept as they are.
struct Lyrics3Values
{
    QString title;
    QString artist;
    QString album;
    QString author;
    QString lyrics;
    QString info;
    bool operator==(const Lyrics3Values&) const = default;
};

// Reads the file's block; a file without one gives empty values and present false.
Result ReadLyrics3Values(const QString& fileName, const TMP3Options& options, Lyrics3Values& out,
                         bool& present);
// Why the values cannot be written (a time stamp that is not "[mm:ss]" with seconds below 60,
// a field longer than a Lyrics3 field holds), or success.
Result CheckLyrics3Values(const Lyrics3Values& values);
// The edit that writes the values into the file's block (a block is made when the file has
// none); values without any text take the block away.
TagEdits Lyrics3EditsFor(const Lyrics3Values& values);
