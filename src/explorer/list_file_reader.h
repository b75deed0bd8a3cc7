#pragma once

#include "tags/mp3/mp3_object.h"

#include <QString>
#include <memory>

// Reads one file for a list row: the tag kinds of readTags (bit set 1 ID3v1, 4 ID3v2,
// 8 Lyrics3) are read, the others only detected.
struct ListFileRead
{
    std::unique_ptr<TMP3Object> file;
    QString error; // the reason the file could not be read; empty on success
};

ListFileRead ReadListFile(const QString& fileName, int readTags, const TMP3Options& options);

// The error box text for a file that could not be read.
QString ListReadErrorText(const QString& error, const QString& fileName);
