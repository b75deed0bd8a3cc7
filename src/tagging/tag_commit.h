#pragma once

#include "tags/file/tag_cache.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TRegObject;
class SaveLock;

// Writing tags cached in side files into their audio file: the logic behind the main window's
// CommitCachedTags, shared by every editor and the command line.

struct TagCommitOptions {
    int padding = 2048;             // raised to 2048 when smaller
    bool overrideReadOnly = false;  // "Override Readonly"
    tagcache::WriteVersion version = tagcache::WriteVersion::V4; // "CompatibleMode": V3
    // Replace an ID3v2 tag that cannot be read; without it such a save is refused.
    bool replaceBrokenTag = false;
    // The tag cache folder: save locks, and records of in-place saves whose own folder cannot
    // hold one. Empty: the save is not locked.
    QString cacheFolder;
};

TagCommitOptions ReadTagCommitOptions(const TRegObject& settings);

// Asked before a whole-file rewrite; true when the file can be written now. The window's version
// offers to stop the player and retry.
using WritabilityCheck = std::function<bool(const QString& fileName)>;

// Why the file cannot be opened for writing now (the system's reason), or empty when it can.
QString WriteProblem(const QString& fileName);
bool IsWritable(const QString& fileName);

struct TagCommitResult {
    bool ok = true;
    QStringList messages; // the exact texts for the user, in order
    // Refused because the file's ID3v2 tag cannot be read: the cache files are kept, so the
    // caller can ask the user and commit again with replaceBrokenTag, or remove them.
    bool refusedBrokenTag = false;
};

// Applies the cached ID3v2 tag and the cached ID3v1 tag as one unit (both or neither reach the
// file); the cache files are deleted whatever happens (but see refusedBrokenTag) and a cleared
// read-only mark is set again. A cache file that does not exist is skipped. Holds the file's
// save lock while it works.
TagCommitResult CommitCachedTags(const QString& fileName, const QString& id3v2CacheFile,
                                 const QString& id3v1CacheFile, const TagCommitOptions& options,
                                 const WritabilityCheck& writable);

// The cache files of one audio file, for a batch.
struct CachedTagFiles {
    QString fileName;
    QString id3v2CacheFile;
    QString id3v1CacheFile;
    // The new end of the file (Lyrics3 block and ID3v1 tag, either or none) in place of the
    // file's own; given instead of id3v1CacheFile. See tagcache::CommitRequest::tailCache.
    QString tailCacheFile = {};
    // The ID3v2 tag is removed (the file is rewritten); id3v2CacheFile is then unused.
    bool removeID3v2 = false;
};

// The same commit for one file's cache files of any kind.
TagCommitResult CommitCachedTags(const CachedTagFiles& files, const TagCommitOptions& options,
                                 const WritabilityCheck& writable);

// The same for many files at once, with a few syncs for all of them instead of a few for each
// (see tagcache::CommitPlan::PerformTogether). One result per file, in order.
std::vector<TagCommitResult> CommitCachedTagsTogether(const std::vector<CachedTagFiles>& files,
                                                      const TagCommitOptions& options,
                                                      const WritabilityCheck& writable);

// "CacheDir" of the settings, created when missing, with a trailing "/".
QString GetTagCacheFolder(const TRegObject& settings);
// The cache file of an audio file: cache folder + its name (shortened to fit) + "." + the key of
// its full path + ".ID32" or ".ID31". Files of the same name in different folders never share
// a cache file.
QString TagCacheFileName(const QString& cacheFolder, const QString& audioFile,
                         const QString& extension);

// One save of one file: holds the file's save lock from reading the file and writing its cache
// files to the end of the commit, so two saves of one file wait for each other. A save of the
// folder cut short earlier is finished or undone first. Never held while a user edits.
class TagSaveSession
{
public:
    TagSaveSession(const QString& cacheFolder, const QString& audioFile);
    ~TagSaveSession();
    bool locked() const;
    QString error() const;
    QString ID3v2CacheFile() const { return m_id3v2Cache; }
    QString ID3v1CacheFile() const { return m_id3v1Cache; }
    QString TailCacheFile() const { return m_tailCache; }

private:
    std::unique_ptr<SaveLock> m_lock;
    QString m_id3v2Cache;
    QString m_id3v1Cache;
    QString m_tailCache;
};

// Finishes or undoes saves cut short in the folder of the file, before the file is read.
QStringList RecoverInterruptedSavesBeside(const QString& file);

// At start: finishes or undoes saves cut short whose records lie in the cache folder, and removes
// the cache files of saves whose process is gone. Cache files of edits never committed stay.
// Returns the messages of what could not be recovered.
QStringList RecoverInterruptedTagSaves(const QString& cacheFolder);
