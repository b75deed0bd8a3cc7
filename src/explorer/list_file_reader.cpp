/*
 * Reads the tag parts of a file chosen by bit flags and words the message for a failed read.
 */
#include "explorer/list_file_reader.h"

#include "base/files/local_path.h"

ListFileRead ReadListFile(const QString& fileName, int readTags, const TMP3Options& options)
{
    ListFileRead result;
    result.file = std::make_unique<TMP3Object>(options);
    const Status status =
        result.file->LoadParts(LocalPath(fileName), readTags & TagBitID3v1,
                               readTags & TagBitLyrics3, readTags & TagBitID3v2);
    // The object is returned even when loading fails; an error text is set only then.
    if (!status)
        result.error = QString::fromStdString(status.message());
    return result;
}

QString ListReadErrorText(const QString& error, const QString& fileName)
{
    return "Error: " + error + " File: " + fileName;
}
