/*
 * Moves ID3 tags prepared in cache files into their audio file. CommitCachedTags locks the file
 * when a cache folder is given, checks that the target exists and may be changed, lets a
 * CommitPlan do the writing and then clears up the cache files. TagSaveSession takes a lock for
 * one audio file, works out its cache file names and removes what an interrupted save left. The
 * recovery functions do the same for a whole folder and depend on the name pattern made by
 * TagCacheFileName.
 */
#include "app/services/tag_commit.h"

#include "app/program_folder.h"
#include "app/services/local_path.h"
#include "app/settings/reg_object.h"
#include "tags/file/file_access.h"
#include "tags/file/path_key.h"
#include "tags/file/save_intent.h"
#include "tags/file/save_lock.h"

#include <QDir>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kMinimumPadding = 2048;
// Room for the key and extension within the 255 bytes a name may have.
constexpr int kMaxCacheNameBytes = 200;

const char* const kWriteProtected =
    "Couldn't save file:\r\r%1\r\rThe file is write protected, and Orvane couldn't override "
    "that.\r\rPossible reasons for this is that the file might be placed on an CD-ROM.";
const char* const kMissing =
    "Couldn't save file:\r\r%1\r\rThe file no longer exists; its tags were not written.";
const char* const kInUse =
    "Orvane was unable to write the tag for file: \r\r%1 \r\rA possible reason is that the file "
    "is either playing\ror that the file is in use outside Orvane.";

bool isFile(const QString& path)
{
    return !path.isEmpty() && fileExists(LocalPath(path));
}

void removeFile(const QString& path)
{
    if (!path.isEmpty())
        ::unlink(LocalPath(path).c_str());
}

} // namespace

TagCommitOptions ReadTagCommitOptions(const TRegObject& settings)
{
    TagCommitOptions options;
    options.padding = std::max(settings.GetPadding(), kMinimumPadding);
    options.overrideReadOnly = settings.GetOverrideReadonly() != 0;
    options.version =
        settings.GetCompatibleMode() ? tagcache::WriteVersion::V3 : tagcache::WriteVersion::V4;
    options.cacheFolder = GetTagCacheFolder(settings);
    return options;
}

// Tries to open the file for reading and writing and closes it again, which neither creates nor
// truncates it. An empty result means that the open succeeded.
QString WriteProblem(const QString& fileName)
{
    const std::string path = LocalPath(fileName);
    if (isReadOnly(path))
        return QStringLiteral("the file is write protected");
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    // The error text has to be fetched right after the failed open, before another system call can
    // replace it.
    if (fd < 0)
        return QString::fromStdString(systemErrorText());
    ::close(fd);
    return {};
}

bool IsWritable(const QString& fileName)
{
    return WriteProblem(fileName).isEmpty();
}

TagCommitResult CommitCachedTags(const QString& fileName, const QString& id3v2CacheFile,
                                 const QString& id3v1CacheFile, const TagCommitOptions& given,
                                 const WritabilityCheck& writable)
{
    TagCommitResult result;
    const std::string target = LocalPath(fileName);
    // Held until the function returns, so it also covers removing the cache files and restoring
    // the mode. When the lock is not obtained, the audio file and both cache files stay untouched.
    std::unique_ptr<SaveLock> lock;
    if (!given.cacheFolder.isEmpty()) {
        lock = std::make_unique<SaveLock>(LocalPath(given.cacheFolder), target);
        if (!lock->held()) {
            result.ok = false;
            result.messages.append(QString::fromStdString(lock->status().message()));
            return result;
        }
    }
    const bool hasV2 = isFile(id3v2CacheFile);
    const bool hasV1 = isFile(id3v1CacheFile);
    bool keepCaches = false;
    auto fail = [&](const QString& message) {
        result.ok = false;
        result.messages.append(message);
    };

    unsigned previousMode = 0;
    bool clearedReadOnly = false;
    // A file removed or renamed since it was edited must not come back holding only tags.
    if (!fileExists(target)) {
        fail(QString(kMissing).arg(fileName));
    } else if (isReadOnly(target) &&
               !(given.overrideReadOnly && (clearedReadOnly = clearReadOnly(target, previousMode)))) {
        // Reached when overriding is switched off or when clearing the mark failed. clearReadOnly
        // is tried only if the option allows it, and clearedReadOnly remembers its success for the
        // end of the function.
        fail(QString(kWriteProtected).arg(fileName));
    } else {
        tagcache::CommitRequest request;
        request.target = target;
        request.id3v2Cache = hasV2 ? LocalPath(id3v2CacheFile) : std::string();
        request.id3v1Cache = hasV1 ? LocalPath(id3v1CacheFile) : std::string();
        request.version = given.version;
        // The minimum is applied again because the options need not come from
        // ReadTagCommitOptions: a padding of 0 becomes 2048, while 4096 stays.
        request.padding = std::max(given.padding, kMinimumPadding);
        request.replaceBrokenTag = given.replaceBrokenTag;
        request.journalFolder = LocalPath(given.cacheFolder);
        const auto plan = tagcache::CommitPlan::Make(request);
        if (plan.refusedBrokenTag()) {
            // A refusal keeps the cache files, so the caller can commit them again with
            // replaceBrokenTag set.
            result.refusedBrokenTag = true;
            keepCaches = true;
            fail(QString::fromStdString(plan.status().message()));
        } else if (plan.status() && plan.rewritesFile() && !writable(fileName)) {
            // The writability check said no to a whole-file rewrite. If WriteProblem finds a
            // reason, the message names it; if the file can be opened after all, the text about a
            // file in use is shown.
            const QString why = WriteProblem(fileName);
            fail(why.isEmpty() ? QString(kInUse).arg(fileName)
                               : QString("Cannot write %1: %2.").arg(fileName, why));
        } else if (Status done = plan.Perform(); !done) {
            // A plan that failed for a reason other than a broken tag also gets as far as Perform,
            // without the writability question, and the status returned there is what the user
            // sees.
            fail(QString::fromStdString(done.message()));
        }
    }
    // Apart from a refused broken tag, failures from here on delete the cache files as well, so
    // such a commit cannot be repeated from them.
    if (!keepCaches) {
        removeFile(hasV2 ? id3v2CacheFile : QString());
        removeFile(hasV1 ? id3v1CacheFile : QString());
    }
    // Comes after the writing, on success and failure alike, and only if this call cleared the
    // mark itself.
    if (clearedReadOnly)
        restoreMode(target, previousMode);
    return result;
}

QString GetTagCacheFolder(const TRegObject& settings)
{
    QString folder = AddTrailingBackslash(settings.GetCacheDir());
    QDir().mkpath(folder);
    return folder;
}

QString TagCacheFileName(const QString& cacheFolder, const QString& audioFile,
                         const QString& extension)
{
    QString name = audioFile.mid(audioFile.lastIndexOf('/') + 1);
    // The limit counts bytes, not characters: a name of 150 characters at two bytes each takes 300
    // bytes and is cut to 100 characters. A surrogate pair at the end is removed as a whole, since
    // half of it would not be a valid character.
    while (LocalPath(name).size() > static_cast<std::size_t>(kMaxCacheNameBytes))
        name.chop(name.size() > 1 && name.back().isLowSurrogate() ? 2 : 1);
    // The key comes from the whole path, so files with the same name in different folders, or with
    // names that became equal by shortening, can be told apart.
    const QString key = QString::fromStdString(PathKey(LocalPath(audioFile)));
    return AddTrailingBackslash(cacheFolder) + name + "." + key + extension;
}

// Without the lock the constructor stops at once, because the cache files may belong to the save
// that holds it. Callers have to ask locked() before going on; error() gives the reason.
TagSaveSession::TagSaveSession(const QString& cacheFolder, const QString& audioFile)
    : m_lock(std::make_unique<SaveLock>(LocalPath(cacheFolder), LocalPath(audioFile))),
      m_id3v2Cache(TagCacheFileName(cacheFolder, audioFile, ".ID32")),
      m_id3v1Cache(TagCacheFileName(cacheFolder, audioFile, ".ID31"))
{
    if (!m_lock->held())
        return;
    // A save of this file that was cut short left its cache files: they are not this save's.
    if (m_lock->foundStale()) {
        removeFile(m_id3v2Cache);
        removeFile(m_id3v1Cache);
    }
    RecoverInterruptedSavesBeside(audioFile);
}

TagSaveSession::~TagSaveSession() = default;

bool TagSaveSession::locked() const
{
    return m_lock->held();
}

QString TagSaveSession::error() const
{
    return QString::fromStdString(m_lock->status().message());
}

QStringList RecoverInterruptedSavesBeside(const QString& file)
{
    QStringList problems;
    // The folder is taken from the canonical path, so for a link it is the real file's folder that
    // is searched.
    for (const std::string& text : RecoverInterruptedSaves(folderOf(canonicalPath(LocalPath(file)))))
        problems.append(QString::fromStdString(text));
    return problems;
}

QStringList RecoverInterruptedTagSaves(const QString& cacheFolder)
{
    QStringList problems;
    const std::string folder = LocalPath(cacheFolder);
    for (const std::string& text : RecoverInterruptedSaves(folder))
        problems.append(QString::fromStdString(text));
    // The callback gets the key of a stale lock and deletes the cache files that carry this key in
    // their names.
    RemoveStaleSaveLocks(folder, [&](const std::string& key) {
        const std::string marker = "." + key + ".ID3";
        DIR* dir = ::opendir(folder.c_str());
        if (!dir)
            return;
        // The names are collected first and deleted after the folder is closed, so that it does
        // not change while it is being read.
        std::vector<std::string> stale;
        while (dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            const auto at = name.rfind(marker);
            // The marker plus one digit must end the name. For the key "ab12",
            // "song.mp3.ab12.ID32" has the marker at 8 with 9 characters, and 8 + 9 + 1 is its
            // length of 18; anything after the digit rules a name out.
            if (at != std::string::npos && at + marker.size() + 1 == name.size() &&
                (name.back() == '1' || name.back() == '2'))
                stale.push_back(folder + "/" + name);
        }
        ::closedir(dir);
        for (const std::string& path : stale)
            ::unlink(path.c_str());
    });
    return problems;
}
