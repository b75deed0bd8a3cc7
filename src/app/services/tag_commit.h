#pragma once

#include "tags/file/tag_cache.h"

#include <QString>
#include <QStringList>
#include <functional>

class TRegObject;

// Writing tags cached in side files into their audio file: the logic behind the main window's
// CommitCachedTags, shared by every editor and the command line.

struct TagCommitOptions {
    int padding = 2048;             // raised to 2048 when smaller
    bool overrideReadOnly = false;  // "Override Readonly"
    tagcache::WriteVersion version = tagcache::WriteVersion::V4; // "CompatibleMode": V3
};

TagCommitOptions ReadTagCommitOptions(const TRegObject& settings);

// Asked before a whole-file rewrite; true when the file can be written now. The window's version
// offers to stop the player and retry.
using WritabilityCheck = std::function<bool(const QString& fileName)>;

// Whether the file can be opened for writing now.
bool IsWritable(const QString& fileName);

struct TagCommitResult {
    bool ok = true;
    QStringList messages; // the exact texts for the user, in order
};

// Applies the cached ID3v2 tag (smaller, equal or larger than the file's, by their sizes on disk)
// and the cached ID3v1 tag; the cache files are deleted whatever happens and a cleared read-only
// mark is set again. A cache file that does not exist is skipped.
TagCommitResult CommitCachedTags(const QString& fileName, const QString& id3v2CacheFile,
                                 const QString& id3v1CacheFile, const TagCommitOptions& options,
                                 const WritabilityCheck& writable);

// "CacheDir" of the settings, created when missing, with a trailing "/".
QString GetTagCacheFolder(const TRegObject& settings);
// The cache file of an audio file: cache folder + its name + ".ID32" or ".ID31".
QString TagCacheFileName(const QString& cacheFolder, const QString& audioFile,
                         const QString& extension);
